/*
 * Shared helpers for the benchmark: a high-resolution clock in ms, a polling wait built on it, a
 * median and range summary, a child process started from the test program folder, memory and CPU
 * readings of a process, and the grave-accent hotkey pressed, probed and awaited. Every wait goes
 * through PollUntil on NowMs. The hotkey probe registers the key itself, so it reports the key
 * free only once no other registration holds it. SendWithin bounds each message to 5 s.
 */
#include "bench/bench_support.h"

#include <psapi.h>

#include <algorithm>

#include "platform/handle_value.h"
#include "tests/test_support.h"

double NowMs() {
  // Computed once per process, because the counter frequency does not change while the system
  // runs; at 10,000,000 Hz this is 10,000 ticks per ms.
  static const double ticksPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticksPerMs;
}

// Between checks it spins on SwitchToThread rather than sleeping, so intervals finer than the
// scheduler tick, such as 0.1 ms, are kept.
bool PollUntil(const std::function<bool()>& condition, double intervalMs, double timeoutMs) {
  const double deadline = NowMs() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    const double next = NowMs() + intervalMs;
    // When the next pause would pass the deadline, the condition gets one last check instead of a
    // wait beyond the timeout.
    if (next > deadline) return condition();
    while (NowMs() < next) SwitchToThread();
  }
}

// Takes the values by value, so sorting leaves the caller's vector as it was; {3,1,2,4} sorts to
// 1,2,3,4, giving median (2+3)/2 = 2.5, low 1, high 4.
Spread SpreadOf(std::vector<double> values) {
  Spread spread;
  spread.runs = values.size();
  // On no values only runs is set, to 0.
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  spread.median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  spread.low = values.front();
  spread.high = values.back();
  return spread;
}

Process::Process(const std::wstring& program, const std::wstring& arguments) {
  // The path is quoted so that a folder with spaces stays one argument.
  std::wstring commandLine = L"\"" + TestProgramFolder() + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Taken before CreateProcessW, so start figures include creating the process.
  startedAt_ = NowMs();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return;
  // The thread handle is held only to be closed at the end of scope.
  UniqueHandle thread{info.hThread};
  process_.reset(info.hProcess);
  id_ = info.dwProcessId;
}

void Process::Terminate() {
  if (!process_) return;
  TerminateProcess(process_.get(), 0);
  // Bounded at 10 s, so that the process has ended before its handle is dropped.
  WaitForSingleObject(process_.get(), 10000);
  process_.reset();
}

Memory MemoryOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // Both figures are -1 when the counters cannot be read.
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return {-1, -1};
  return {static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0), PrivateMiB(process)};
}

double CpuMsOf(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  auto ms = [](FILETIME t) {
    // FILETIME counts 100 ns units, 10,000 per ms: 25,000,000 units read as 2,500 ms.
    return static_cast<double>(static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

void PressSwitchHotkey() {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_OEM_3;
    key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_OEM_3, MAPVK_VK_TO_VSC));
  }
  // Both entries press the same key with its scan code; only the second releases it, and one
  // SendInput call sends them in order.
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

bool SwitchHotkeyHeld() {
  constexpr int kProbe = 0xBEEF;
  // Registration fails while any other registration holds the key, so failure reads as held; a
  // success is undone at once.
  if (!RegisterHotKey(nullptr, kProbe, MOD_NOREPEAT, VK_OEM_3)) return true;
  UnregisterHotKey(nullptr, kProbe);
  return false;
}

bool WaitSwitchHotkeyFree() { return PollUntil([] { return !SwitchHotkeyHeld(); }, 5, 10000); }

std::wstring SlotText(HWND window) { return std::to_wstring(HandleValue(window)); }

LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // On a timeout or a hung window the result stays 0.
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}

void SetControlText(HWND control, const std::wstring& text) {
  SendWithin(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
