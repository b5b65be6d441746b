#include "core/elevation.h"

#include <utility>

#include "platform/win_handles.h"

namespace {

ElevationQuery elevationQuery = ProcessElevated;
// Whether this process runs elevated, once asked: a token's elevation never changes.
int selfElevated = -1;

bool SelfElevated() {
  if (selfElevated < 0) selfElevated = elevationQuery(GetCurrentProcessId()) ? 1 : 0;
  return selfElevated == 1;
}

// The answers for the last few processes whose windows the actions met, each with the
// process held open: while it is, its id names no other process, so the answer stays
// true without being asked again on the hotkey's path. GUI thread only.
struct KnownProcess {
  DWORD id = 0;
  UniqueHandle process;
  bool elevated = false;
};
constexpr int kKnownProcesses = 4;
KnownProcess knownProcesses[kKnownProcesses];
int nextKnown = 0;

bool ElevatedRemembered(DWORD processId) {
  for (const KnownProcess& known : knownProcesses)
    if (known.id == processId) return known.elevated;
  // Held first, so that the answer is of the process held.
  UniqueHandle process{OpenProcess(SYNCHRONIZE, FALSE, processId)};
  const bool elevated = elevationQuery(processId);
  if (!process) return elevated;  // not held, so asked again next time
  KnownProcess& known = knownProcesses[nextKnown];
  nextKnown = (nextKnown + 1) % kKnownProcesses;
  known.elevated = elevated;
  known.process = std::move(process);
  known.id = processId;
  return known.elevated;
}

void ForgetKnownProcesses() {
  for (KnownProcess& known : knownProcesses) {
    known.id = 0;
    known.process.reset();
  }
}

}  // namespace

bool ProcessElevated(DWORD processId) {
  UniqueHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
  if (!process) return true;
  HANDLE tokenHandle = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY, &tokenHandle)) return true;
  UniqueHandle token{tokenHandle};
  TOKEN_ELEVATION elevation{};
  DWORD length = 0;
  if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &length)) return true;
  return elevation.TokenIsElevated != 0;
}

void LearnOwnElevation() { SelfElevated(); }

bool BeyondOurRights(HWND window) {
  // An elevated program may change every window: whose this one is need not be asked,
  // which on the hotkey's path would be a round trip to the window's program's server.
  if (!window || SelfElevated()) return false;
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(window, &processId) || !processId) return false;
  if (processId == GetCurrentProcessId()) return false;
  return ElevatedRemembered(processId);
}

ElevationQuery SetElevationQuery(ElevationQuery query) {
  selfElevated = -1;
  ForgetKnownProcesses();
  return std::exchange(elevationQuery, std::move(query));
}
