#include "platform/diagnostics.h"

#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win_handles.h"

namespace {

// Wine has GetGuiResources only as a stub that answers 0 with this error.
bool CountedBySystem(DWORD count) { return count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED; }

template <typename Function>
Function NtdllFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// A slot of the GDI handle table as Windows lays it out and Wine copies it; Wine gives
// every process a table of its own, pointed to by the PEB, where a free slot has no type.
struct GdiHandleEntry {
  uint64_t object;
  uint32_t owner;
  uint16_t unique;
  uint8_t type;
  uint8_t flags;
  uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the table's layout");
constexpr int kGdiHandleSlots = 0x10000;

template <typename T>
T Field(uintptr_t base, size_t offset) {
  T value;
  memcpy(&value, reinterpret_cast<const void*>(base + offset), sizeof value);
  return value;
}

// A 32-bit process in a 64-bit prefix has a 64-bit TEB and PEB beside its own, and Wine
// points only the 64-bit PEB at the table. The 32-bit TEB's GdiBatchCount holds the
// 64-bit TEB's address; that TEB names itself at 0x30 (NT_TIB.Self) and its PEB at 0x60.
struct ThreadBasicInformation {
  NTSTATUS exitStatus;
  void* tebBaseAddress;
  CLIENT_ID clientId;
  ULONG_PTR affinityMask;
  LONG priority;
  LONG basePriority;
};

uintptr_t TableOfWow64Process() {
  if (sizeof(void*) != 4) return 0;
  using Query = NTSTATUS(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
  const auto query = NtdllFunction<Query>("NtQueryInformationThread");
  ThreadBasicInformation thread{};
  constexpr ULONG kThreadBasicInformation = 0;
  if (!query || query(GetCurrentThread(), kThreadBasicInformation, &thread, sizeof thread, nullptr) != 0) return 0;
  const auto teb = reinterpret_cast<uintptr_t>(thread.tebBaseAddress);
  if (!teb) return 0;
  const auto teb64 = static_cast<uintptr_t>(Field<uint32_t>(teb, 0xF70));
  if (!teb64 || Field<uint64_t>(teb64, 0x30) != teb64) return 0;
  const uint64_t peb64 = Field<uint64_t>(teb64, 0x60);
  if (!peb64 || peb64 > UINTPTR_MAX) return 0;
  const uint64_t table = Field<uint64_t>(static_cast<uintptr_t>(peb64), 0xF8);
  return table <= UINTPTR_MAX ? static_cast<uintptr_t>(table) : 0;
}

long GdiSlotsInUse() {
  using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  const auto query = NtdllFunction<Query>("NtQueryInformationProcess");
  PROCESS_BASIC_INFORMATION info{};
  if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0) return -1;
  const auto peb = reinterpret_cast<uintptr_t>(info.PebBaseAddress);
  const size_t tableField = sizeof(void*) == 8 ? 0xF8 : 0x94;  // PEB.GdiSharedHandleTable
  uintptr_t tableAddress = Field<uintptr_t>(peb, tableField);
  if (!tableAddress) tableAddress = TableOfWow64Process();
  if (!tableAddress) return -1;
  const auto* table = reinterpret_cast<const GdiHandleEntry*>(tableAddress);
  long inUse = 0;
  for (int i = 0; i < kGdiHandleSlots; ++i) inUse += table[i].type != 0;
  return inUse;
}

long GdiObjects() {
  SetLastError(ERROR_SUCCESS);
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  return CountedBySystem(counted) ? static_cast<long>(counted) : GdiSlotsInUse();
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  return TRUE;
}

// A window of this process counts with all its descendants.
BOOL CALLBACK CountOwnWindowTree(HWND top, LPARAM count) {
  DWORD owner = 0;
  GetWindowThreadProcessId(top, &owner);
  if (owner == GetCurrentProcessId()) {
    CountWindow(top, count);
    EnumChildWindows(top, CountWindow, count);
  }
  return TRUE;
}

// The top-level and message-only windows of this process and all their descendants.
long WindowsOfThisProcess() {
  long windows = 0;
  EnumWindows(CountOwnWindowTree, reinterpret_cast<LPARAM>(&windows));
  for (HWND only = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); only;
       only = FindWindowExW(HWND_MESSAGE, only, nullptr, nullptr))
    CountOwnWindowTree(only, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

long UserObjects() {
  SetLastError(ERROR_SUCCESS);
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (CountedBySystem(counted)) return static_cast<long>(counted);
  // The system keeps no count: the windows, and the icons, cursors and menus that the
  // platform layer's owners hold.
  return WindowsOfThisProcess() + UniqueIcon::Live() + UniqueMenu::Live();
}

// The system's table of every open handle, as SystemExtendedHandleInformation lists it.
struct HandleEntry {
  void* object;
  ULONG_PTR processId;
  ULONG_PTR handle;
  ULONG access;
  USHORT creatorBackTrace;
  USHORT objectType;
  ULONG attributes;
  ULONG reserved;
};
struct HandleTable {
  ULONG_PTR count;
  ULONG_PTR reserved;
  HandleEntry entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

long HandlesInSystemTable() {
  using Query = NTSTATUS(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = NtdllFunction<Query>("NtQuerySystemInformation");
  if (!query) return -1;
  // A request may come as often as any program likes: it never takes more than a few
  // MiB. A system with more handles than that holds is not counted.
  constexpr size_t kMostBytes = size_t{4} << 20;
  std::vector<unsigned char> buffer(size_t{1} << 16);
  NTSTATUS status;
  while ((status = query(kSystemExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         nullptr)) == kInfoLengthMismatch && buffer.size() < kMostBytes)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  long ours = 0;
  for (ULONG_PTR i = 0; i < table->count; ++i) ours += table->entries[i].processId == GetCurrentProcessId();
  return ours;
}

long KernelHandles() {
  // Wine's GetProcessHandleCount succeeds with 0; a living process always holds some.
  DWORD counted = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted) return static_cast<long>(counted);
  return HandlesInSystemTable();
}

}  // namespace

long ResourceCount(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::GdiObjects: return GdiObjects();
    case ResourceKind::UserObjects: return UserObjects();
    case ResourceKind::KernelHandles: return KernelHandles();
  }
  return -1;
}

namespace {
const UINT resourceCounts = RegisterWindowMessageW(kResourceCountsMessageName);
}  // namespace

bool AnswerResourceCounts(UINT message, WPARAM wParam, LRESULT& answer) {
  if (message != resourceCounts || !resourceCounts) return false;
  answer = ResourceCount(static_cast<ResourceKind>(wParam));
  return true;
}
