#include "core/elevation.h"

#include <utility>

#include "platform/win_handles.h"

namespace {

IntegrityQuery integrityQuery = IntegrityLevelOf;
// This process's level, once asked: a token's integrity level never changes.
bool selfAsked = false;
DWORD selfLevel = kIntegrityUnknown;

DWORD SelfLevel() {
  if (!selfAsked) {
    selfLevel = integrityQuery(GetCurrentProcessId());
    selfAsked = true;
  }
  return selfLevel;
}

// The answers for the last few processes whose windows the actions met, each with the
// process held open: while it is, its id names no other process, so the answer stays
// true without being asked again on the hotkey's path. GUI thread only.
struct KnownProcess {
  DWORD id = 0;
  UniqueHandle process;
  DWORD level = kIntegrityUnknown;
};
constexpr int kKnownProcesses = 4;
KnownProcess knownProcesses[kKnownProcesses];
int nextKnown = 0;

DWORD LevelRemembered(DWORD processId) {
  for (const KnownProcess& known : knownProcesses)
    if (known.id == processId) return known.level;
  // Held first, so that the answer is of the process held.
  UniqueHandle process{OpenProcess(SYNCHRONIZE, FALSE, processId)};
  const DWORD level = integrityQuery(processId);
  if (!process) return level;  // not held, so asked again next time
  KnownProcess& known = knownProcesses[nextKnown];
  nextKnown = (nextKnown + 1) % kKnownProcesses;
  known.level = level;
  known.process = std::move(process);
  known.id = processId;
  return known.level;
}

void ForgetKnownProcesses() {
  for (KnownProcess& known : knownProcesses) {
    known.id = 0;
    known.process.reset();
  }
}

}  // namespace

DWORD IntegrityLevelOf(DWORD processId) {
  UniqueHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
  if (!process) return kIntegrityUnknown;
  HANDLE tokenHandle = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY, &tokenHandle)) return kIntegrityUnknown;
  UniqueHandle token{tokenHandle};
  // A label is a SID with one last part, the level: room for it on the stack.
  union {
    TOKEN_MANDATORY_LABEL label;
    BYTE room[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
  } answer{};
  DWORD length = 0;
  if (!GetTokenInformation(token.get(), TokenIntegrityLevel, &answer, sizeof answer, &length)) return kIntegrityUnknown;
  PSID sid = answer.label.Label.Sid;
  if (!sid || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return kIntegrityUnknown;
  return *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
}

void LearnOwnIntegrityLevel() { SelfLevel(); }

bool BeyondOurRights(HWND window) {
  if (!window) return false;
  // Elevated, or not knowing its own level, this program leaves the rare window above it
  // (a program run as the system) to refuse its record: whose this one is need not be
  // asked, which on the hotkey's path would be a round trip to the window server.
  const DWORD self = SelfLevel();
  if (self == kIntegrityUnknown || self >= SECURITY_MANDATORY_HIGH_RID) return false;
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(window, &processId) || !processId) return false;
  if (processId == GetCurrentProcessId()) return false;
  const DWORD theirs = LevelRemembered(processId);
  return theirs != kIntegrityUnknown && theirs > self;
}

IntegrityQuery SetIntegrityQuery(IntegrityQuery query) {
  selfAsked = false;
  ForgetKnownProcesses();
  return std::exchange(integrityQuery, std::move(query));
}
