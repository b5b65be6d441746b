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

bool BeyondOurRights(HWND window) {
  DWORD processId = 0;
  if (!window || !GetWindowThreadProcessId(window, &processId) || !processId) return false;
  if (processId == GetCurrentProcessId() || SelfElevated()) return false;
  return elevationQuery(processId);
}

ElevationQuery SetElevationQuery(ElevationQuery query) {
  selfElevated = -1;
  return std::exchange(elevationQuery, std::move(query));
}
