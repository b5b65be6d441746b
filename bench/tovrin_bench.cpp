// make bench: figures of the running tovrin.exe, measured from outside as a user's
// keyboard and mouse drive it, beside reference_hotkey.exe, which does only what the
// platform needs for the same hotkey, and, for the start, reference_window.exe, which
// builds the same main window directly on Win32. Prints one table. Nothing here passes
// or fails.
//
//   tovrin_bench.exe [path of another tovrin.exe whose size to show, e.g. the 32-bit one]
//   tovrin_bench.exe --hotkey N     figure 1 alone, over N rounds
//   tovrin_bench.exe --requests N   figure 1b alone, over N rounds: marks in Wine's server
//                                   trace, which scripts/bench-requests.sh turns on and counts
//   tovrin_bench.exe --endings N    figure 8 alone, over N rounds
//   tovrin_bench.exe --start N      figure 3 alone, over N rounds
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "core/controls.h"
#include "platform/diagnostics.h"
#include "platform/handle_value.h"
#include "platform/pause.h"
#include "shell/main_window.h"
#include "tests/support/picker_test_support.h"
#include "tests/test_support.h"

namespace {

// tovrin.exe and the reference take turns, a round each, so that whatever else the
// machine does at the time weighs on both alike. A round starts its program once.
constexpr int kRounds = 10;
constexpr int kHideRunsPerRound = 3;
constexpr int kFadeRunsPerRound = 1;
constexpr int kFadeSteps = 30;
constexpr double kIdealFadeMs = (kFadeSteps + 6) * 10.0;  // 36 pauses of 10 ms

// One long-lived tovrin.exe: readings after start, after the first switches and the
// first ticks (what they set up once), and after all of them.
constexpr int kSwitches = 1000;
constexpr int kFirstSwitches = 10;
constexpr int kTicks = 10000;
constexpr int kFirstTicks = 100;
constexpr int kTicksPerBatch = 100;
constexpr int kPauses = 100;
constexpr int kIdleSlices = 3;
constexpr DWORD kIdleSliceMs = 10000;

// Start-up and ending on a desktop with that many top-level windows of another program,
// in turn with one without them, a round each.
constexpr int kEndingRounds = 5;
constexpr int kCrowdWindows = 500;
constexpr wchar_t kCrowdWindowClass[] = L"TovrinBenchManyWindows";  // see many_windows.cpp
constexpr wchar_t kCrowdReadyTitle[] = L"all windows made";
constexpr int kSeeThroughAlpha = 128;

// Poll intervals: fine where the figure is a few ms, coarser where a finer one would
// only load the system the programs need.
constexpr double kHidePollMs = 0.1;
constexpr double kFadePollMs = 0.2;
constexpr double kStartPollMs = 2;

// 1b: each press is counted over the second after the hide; before it, window 2 shown
// again stays so long that tovrin.exe's watch on it has let it go (it looks every 250 ms).
constexpr DWORD kCountedAfterHideMs = 1000;
constexpr DWORD kQuietBeforePressMs = 600;
constexpr double kCountPollMs = 1;

constexpr wchar_t kTakenNotice[] = L"热键已被占用";
constexpr UINT kReferenceSetFadeSteps = WM_APP;  // see reference_hotkey.cpp
constexpr wchar_t kReferenceReadyTitle[] = L"holds the hotkey";
constexpr wchar_t kReferenceWindowClass[] = L"TovrinBenchReferenceWindow";  // see reference_window.cpp

struct Counts {
  long gdi = -1, user = -1, handles = -1;
};

// Memory and resource counts of tovrin.exe at the end of a stage.
struct Reading {
  std::string after;
  Memory memory;
  Counts counts;
};

// Figure 8 on one kind of desktop: starts, and endings with nothing to give back and
// with windows to give back.
struct DesktopFigures {
  std::vector<double> startMs, endingMs, changedEndingMs;
  std::vector<double> windowReferenceStartMs;  // reference_window.exe's start on the same desktop
};

struct Results {
  std::vector<double> startMs, referenceStartMs, windowReferenceStartMs;
  std::vector<double> hideMs, referenceHideMs;
  std::vector<double> fadeMs, referenceFadeMs;
  std::vector<double> switchMs, tickUs;
  std::vector<Reading> readings;
  std::vector<double> idleCpuMs;
  std::vector<double> pauseMs;
  DesktopFigures crowded, bare;  // figure 8: with the other program's windows, and without
  std::vector<std::string> leftOut;  // runs that timed out or went wrong
};

// What runs now, on the error stream, so that the table stays alone on the output.
void Stage(const char* what) { std::fprintf(stderr, "bench: %s\n", what); }

void LeaveOut(Results& results, const std::string& what) { results.leftOut.push_back(what); }

std::wstring ControlTextOf(HWND main, int id) { return ControlText(GetDlgItem(main, id)); }

HWND FindWindowOf(const Process& process, const wchar_t* className) {
  HWND found = FindWindowW(className, nullptr);
  DWORD owner = 0;
  GetWindowThreadProcessId(found, &owner);
  return owner == process.id() ? found : nullptr;
}

// From CreateProcess until the program's window of that class is shown and the switch
// hotkey is held: ms, or -1. The hotkeys are registered before the window is shown, so
// probing the hotkey only once the window is visible cannot take it away from the
// program.
double WaitUntilShownWithHotkey(const Process& process, const wchar_t* className, HWND& main) {
  main = nullptr;
  const bool ready = PollUntil(
      [&] {
        if (!main) main = FindWindowOf(process, className);
        return main && IsWindowVisible(main) && SwitchHotkeyHeld();
      },
      kStartPollMs, 20000);
  return ready ? NowMs() - process.startedAtMs() : -1;
}

// The same for tovrin.exe, whose status line says when it could not take a hotkey.
double WaitUntilTovrinReady(const Process& tovrin, HWND& main) {
  const double elapsed = WaitUntilShownWithHotkey(tovrin, kMainWindowClass, main);
  if (elapsed < 0 || ControlTextOf(main, 标签10).rfind(kTakenNotice, 0) == 0) return -1;
  return elapsed;
}

// From CreateProcess until the reference holds the hotkey: ms, or -1. Its title tells
// when it registered the hotkey, and only then is the hotkey probed: a probe of ours at
// the moment it registers would take the key from it.
double WaitUntilReferenceReady(const Process& reference) {
  HWND window = nullptr;
  const bool ready = PollUntil(
      [&] {
        if (!window) window = FindWindowOf(reference, L"TovrinBenchReference");
        wchar_t title[32] = {};
        return window && GetWindowTextW(window, title, 32) && std::wstring(title) == kReferenceReadyTitle &&
               SwitchHotkeyHeld();
      },
      kStartPollMs, 20000);
  return ready ? NowMs() - reference.startedAtMs() : -1;
}

Counts CountsOf(HWND main) {
  const UINT message = RegisterWindowMessageW(kResourceCountsMessageName);
  auto count = [&](ResourceKind kind) {
    DWORD_PTR answer = static_cast<DWORD_PTR>(-1);
    SendMessageTimeoutW(main, message, static_cast<WPARAM>(kind), 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<long>(static_cast<LRESULT>(answer));
  };
  return {count(ResourceKind::GdiObjects), count(ResourceKind::UserObjects), count(ResourceKind::KernelHandles)};
}

void Read(const Process& tovrin, HWND main, const std::string& after, Results& results) {
  Sleep(500);  // what the last run set going (repaints, the host's hiding) has settled
  SendWithin(main, WM_NULL, 0, 0);
  results.readings.push_back({after, MemoryOf(tovrin.handle()), CountsOf(main)});
}

// The windows a switch works on, as the pickers would designate them.
void Designate(HWND main, HWND windowOne, HWND windowTwo) {
  SetControlText(GetDlgItem(main, 编辑框1), SlotText(windowOne));
  SetControlText(GetDlgItem(main, 编辑框4), SlotText(windowTwo));
}

void SetChecked(HWND main, int id, bool checked) {
  SendWithin(GetDlgItem(main, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetFadeSteps(HWND main, int steps) { SendWithin(GetDlgItem(main, 滑块条1), TBM_SETPOS, TRUE, steps); }

int LayeredAlphaOf(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
  return alpha;
}

bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
bool Layered(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

bool ShowAgain(HWND window) {
  ShowWindow(window, SW_SHOWNOACTIVATE);  // also brings a maximised window back to its size
  return PollUntil([&] { return IsWindowVisible(window) && !IsZoomed(window); }, 1, 5000);
}

// 1. From the key press to window 2 no longer visible; window 2 is shown again before
// each run. done() returns once whoever switched is idle again.
void HideLatencies(HWND windowTwo, const std::function<void()>& done, std::vector<double>& latencies,
                   Results& results) {
  for (int run = 0; run < kHideRunsPerRound; ++run) {
    if (!ShowAgain(windowTwo)) {
      LeaveOut(results, "window 2 did not show again");
      continue;
    }
    Sleep(30);
    const double pressed = NowMs();
    PressSwitchHotkey();
    if (PollUntil([&] { return !IsWindowVisible(windowTwo); }, kHidePollMs, 2000))
      latencies.push_back(NowMs() - pressed);
    else
      LeaveOut(results, "a press did not hide window 2");
    done();
  }
}

// 2. From the key press to window 1 at full opacity and out of the topmost band; window
// 1 starts each run restored to its size and opaque. tovrin.exe gives window 1 its own
// layering back at the end (here: none), the reference leaves it layered at 255.
void FadeDurations(HWND windowOne, HWND windowTwo, std::vector<double>& durations, Results& results) {
  for (int run = 0; run < kFadeRunsPerRound; ++run) {
    if (!ShowAgain(windowTwo) || !ShowAgain(windowOne)) {
      LeaveOut(results, "the windows did not show again");
      continue;
    }
    Sleep(100);
    const double pressed = NowMs();
    PressSwitchHotkey();
    const bool started = PollUntil(
        [&] { return Topmost(windowOne) || (Layered(windowOne) && LayeredAlphaOf(windowOne) != 255); }, kFadePollMs,
        2000);
    const bool ended = started && PollUntil(
        [&] { return !Topmost(windowOne) && (!Layered(windowOne) || LayeredAlphaOf(windowOne) == 255); }, kFadePollMs,
        10000);
    if (ended)
      durations.push_back(NowMs() - pressed);
    else
      LeaveOut(results, started ? "a fade did not end" : "a press started no fade");
  }
}

// Figure 1 alone needs no fade: window 1 is left unchecked, and only window 2 is hidden.
void TovrinHides(HWND main, const WindowHost& host, Results& results) {
  Designate(main, host.main, host.second);
  SetChecked(main, 选择框1, false);
  HideLatencies(host.second, [&] { SendWithin(main, WM_NULL, 0, 0); }, results.hideMs, results);
}

void TovrinRound(const WindowHost& host, Results& results) {
  Process tovrin(L"tovrin.exe", L"");
  HWND main = nullptr;
  const double ms = WaitUntilTovrinReady(tovrin, main);
  if (ms < 0) return LeaveOut(results, "tovrin.exe did not start with its hotkeys");
  results.startMs.push_back(ms);

  // A switch hides window 2 before anything else; without the fade it ends there.
  TovrinHides(main, host, results);

  SetChecked(main, 选择框1, true);
  SetFadeSteps(main, kFadeSteps);
  FadeDurations(host.main, host.second, results.fadeMs, results);
}

void ReferenceRound(const WindowHost& host, Results& results, bool fade = true) {
  Process reference(L"reference_hotkey.exe", SlotText(host.main) + L" " + SlotText(host.second));
  const double ms = WaitUntilReferenceReady(reference);
  DWORD exitCode = 0;
  GetExitCodeProcess(reference.handle(), &exitCode);
  if (ms < 0) return LeaveOut(results, "reference_hotkey.exe did not take the hotkey, exit code " + std::to_string(exitCode));
  results.referenceStartMs.push_back(ms);
  HWND window = FindWindowOf(reference, L"TovrinBenchReference");

  HideLatencies(host.second, [&] { SendWithin(window, WM_NULL, 0, 0); }, results.referenceHideMs, results);
  if (!fade) return;
  SendWithin(window, kReferenceSetFadeSteps, kFadeSteps, 0);
  FadeDurations(host.main, host.second, results.referenceFadeMs, results);
}

// Only the start: reference_window.exe has the window and the hotkeys, not the switch.
void WindowReferenceRound(Results& results) {
  Process reference(L"reference_window.exe", L"");
  HWND window = nullptr;
  const double ms = WaitUntilShownWithHotkey(reference, kReferenceWindowClass, window);
  if (ms < 0) return LeaveOut(results, "reference_window.exe did not show its window with the hotkeys");
  results.windowReferenceStartMs.push_back(ms);
}

// 1,000 switches by the hotkey, one fade step each, window 1 and window 2 trading places
// every time, so each switch brings up the window the one before hid. The switch clears
// the status line as its last step.
void SwitchMany(HWND main, const WindowHost& host, int switches, Results& results) {
  SetChecked(main, 选择框1, true);
  SetFadeSteps(main, 1);
  HWND status = GetDlgItem(main, 标签10);
  for (int i = 0; i < switches; ++i) {
    HWND one = i % 2 ? host.second : host.main, two = i % 2 ? host.main : host.second;
    Designate(main, one, two);
    SetControlText(status, L"switching");
    const double pressed = NowMs();
    PressSwitchHotkey();
    if (PollUntil([&] { return ControlText(status).empty(); }, 0.5, 5000))
      results.switchMs.push_back(NowMs() - pressed);
    else
      LeaveOut(results, "a switch of the 1,000 did not end");
  }
}

// The main window over the others, its picker box under the point where the user grips
// it. Into the topmost band and out again leaves it at the top of the ordinary windows,
// also where the system does not let another process take the foreground.
bool BringToFront(HWND main, HWND box) {
  return PollUntil(
      [&] {
        SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return WindowFromPoint(CentreOf(box)) == box;
      },
      50, 5000);
}

// Poll ticks of picker 1 during one drag. The drag is started by the real mouse and held
// over the host's edit control; the ticks are WM_TIMER messages for 时钟1 posted to the
// main window, which runs them as it runs the timer's own (those go on every 100 ms
// meanwhile). Behind each batch goes a position for 滑块条1, posted to the same thread:
// once the slider shows it, the batch before it has run.
void DragWithTicks(HWND main, const WindowHost& host, int ticks, Results& results) {
  HWND box = GetDlgItem(main, 图片框1), slider = GetDlgItem(main, 滑块条1);
  ShowAgain(host.main);
  ShowAgain(host.second);
  if (!BringToFront(main, box)) return LeaveOut(results, "the picker box could not be brought under the pointer");
  LeftButton button;
  const POINT onto = CentreOf(host.child);
  if (!button.Press(CentreOf(box)) || !PollUntil([&] { return CaptureOfThreadOf(box) == box; }, 1, 5000) ||
      !MovePointerTo(onto) ||
      !PollUntil([&] { return ControlTextOf(main, 编辑框1) == SlotText(host.child); }, 1, 5000))
    return LeaveOut(results, "a drag did not start");

  for (int batch = 0; batch < ticks / kTicksPerBatch; ++batch) {
    const int marker = SendWithin(slider, TBM_GETPOS, 0, 0) == 100 ? 101 : 100;
    const double posted = NowMs();
    for (int tick = 0; tick < kTicksPerBatch; ++tick) PostMessageW(main, WM_TIMER, 时钟1, 0);
    PostMessageW(slider, TBM_SETPOS, TRUE, marker);
    if (PollUntil([&] { return SendWithin(slider, TBM_GETPOS, 0, 0) == marker; }, 0.5, 30000))
      results.tickUs.push_back((NowMs() - posted) * 1000.0 / kTicksPerBatch);
    else
      LeaveOut(results, "a batch of poll ticks did not run");
  }
  button.Release(onto);
  if (!PollUntil([&] { return CaptureOfThreadOf(box) == nullptr; }, 1, 5000)) LeaveOut(results, "a drag did not end");
}

// CPU time used in the tray, the main window closed to it, in slices of 10 s.
void IdleCpu(const Process& tovrin, HWND main, Results& results) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  PollUntil([&] { return !IsWindowVisible(main); }, 1, 5000);
  Sleep(2000);
  for (int slice = 0; slice < kIdleSlices; ++slice) {
    const double before = CpuMsOf(tovrin.handle());
    Sleep(kIdleSliceMs);
    results.idleCpuMs.push_back(CpuMsOf(tovrin.handle()) - before);
  }
}

// A 10 ms pause as the switch waits it (the program's own PumpedDelay, with the timer
// it chooses), here in the bench's own thread: how fine the platform's timers are,
// apart from what a fade step does.
void PauseLengths(Results& results) {
  for (int run = 0; run < kPauses; ++run) {
    const double began = NowMs();
    PumpedDelay(10);
    results.pauseMs.push_back(NowMs() - began);
  }
}

void CompareWithReference(const WindowHost& host, Results& results) {
  Stage("1-3: tovrin.exe, reference_hotkey.exe and reference_window.exe, a round each in turn");
  for (int round = 0; round < kRounds; ++round) {
    TovrinRound(host, results);
    WaitSwitchHotkeyFree();
    ReferenceRound(host, results);
    WaitSwitchHotkeyFree();
    WindowReferenceRound(results);
    WaitSwitchHotkeyFree();
  }
}

void RunLong(const WindowHost& host, Results& results, bool timings) {
  Process tovrin(L"tovrin.exe", L"");
  HWND main = nullptr;
  if (WaitUntilTovrinReady(tovrin, main) < 0) return LeaveOut(results, "tovrin.exe did not start for the long run");
  Read(tovrin, main, "start", results);

  Stage("4, 5: 1,000 switches");
  SwitchMany(main, host, kFirstSwitches, results);
  Read(tovrin, main, std::to_string(kFirstSwitches) + " switches", results);
  SwitchMany(main, host, kSwitches - kFirstSwitches, results);
  Read(tovrin, main, "1,000 switches (fade steps 1)", results);

  Stage("4, 5: 10,000 poll ticks");
  DragWithTicks(main, host, kFirstTicks, results);
  Read(tovrin, main, "a drag of 100 poll ticks", results);
  DragWithTicks(main, host, kTicks - kFirstTicks, results);
  Read(tovrin, main, "10,000 poll ticks (a second drag of 9,900)", results);

  if (!timings) return;
  Stage("6: idle in the tray");
  IdleCpu(tovrin, main, results);
}

// 8. The other program's windows made, all of them: true once its ready window is there.
// An ended one's windows may linger a moment: only this process's count.
bool CrowdReady(const Process& crowd) {
  return PollUntil(
      [&] {
        for (HWND ready = FindWindowExW(nullptr, nullptr, kCrowdWindowClass, kCrowdReadyTitle); ready;
             ready = FindWindowExW(nullptr, ready, kCrowdWindowClass, kCrowdReadyTitle)) {
          DWORD owner = 0;
          GetWindowThreadProcessId(ready, &owner);
          if (owner == crowd.id()) return true;
        }
        return WaitForSingleObject(crowd.handle(), 0) != WAIT_TIMEOUT;  // it has ended: no use waiting
      },
      5, 30000) &&
         WaitForSingleObject(crowd.handle(), 0) == WAIT_TIMEOUT;
}

// Work for the ending: window 2 hidden by a switch (选择框1 unchecked, so it only hides),
// then the host's main window made see-through as the slider 滑块条2 does it.
bool ChangeTwoWindows(HWND main, const WindowHost& host) {
  if (!ShowAgain(host.second)) return false;
  Designate(main, host.main, host.second);
  SetChecked(main, 选择框1, false);
  SendWithin(GetDlgItem(main, 按钮1), BM_CLICK, 0, 0);
  if (!PollUntil([&] { return !IsWindowVisible(host.second); }, 1, 5000)) return false;
  SetControlText(GetDlgItem(main, 编辑框4), SlotText(host.main));
  HWND slider = GetDlgItem(main, 滑块条2);
  SendWithin(slider, TBM_SETPOS, TRUE, kSeeThroughAlpha + 1);
  SendWithin(slider, WM_KEYDOWN, VK_LEFT, 0);  // one step down, as a user moves it
  return PollUntil([&] { return LayeredAlphaOf(host.main) == kSeeThroughAlpha; }, 1, 5000);
}

bool GivenBack(const WindowHost& host) {
  return PollUntil([&] { return IsWindowVisible(host.second) && !Layered(host.main); }, 1, 5000);
}

// One start of tovrin.exe, measured as in figure 3, and its ending: WM_ENDSESSION sent as
// the system sends it, until the process has gone. With changes, the ending gives back
// the two windows changed first.
void StartAndEnd(const WindowHost& host, bool change, DesktopFigures& figures, Results& results) {
  Process tovrin(L"tovrin.exe", L"");
  HWND main = nullptr;
  const double startMs = WaitUntilTovrinReady(tovrin, main);
  if (startMs < 0) return LeaveOut(results, "tovrin.exe did not start with its hotkeys");
  figures.startMs.push_back(startMs);
  if (change && !ChangeTwoWindows(main, host)) return LeaveOut(results, "tovrin.exe did not change the two windows");
  Sleep(200);  // what the changes set going has settled
  const double sent = NowMs();
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 20000, &answer);
  if (WaitForSingleObject(tovrin.handle(), 20000) != WAIT_OBJECT_0)
    return LeaveOut(results, "tovrin.exe did not end on WM_ENDSESSION");
  const double endingMs = NowMs() - sent;
  if (change && !GivenBack(host)) {
    LeaveOut(results, "the ending did not give the two windows back");
    ShowAgain(host.second);
    SetWindowLongPtrW(host.main, GWL_EXSTYLE, GetWindowLongPtrW(host.main, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    return;
  }
  (change ? figures.changedEndingMs : figures.endingMs).push_back(endingMs);
}

// A round of figure 8: the bare desktop, then the crowded one, each with a start that
// changes nothing and one that changes two windows.
void EndingsRound(const WindowHost& host, Results& results) {
  for (const bool crowded : {false, true}) {
    std::unique_ptr<Process> crowd;
    if (crowded) {
      crowd = std::make_unique<Process>(L"many_windows.exe", std::to_wstring(kCrowdWindows));
      if (!CrowdReady(*crowd)) {
        DWORD exitCode = 0;
        GetExitCodeProcess(crowd->handle(), &exitCode);
        LeaveOut(results, "many_windows.exe did not make its windows, exit code " + std::to_string(exitCode));
        continue;
      }
    }
    DesktopFigures& figures = crowded ? results.crowded : results.bare;
    for (const bool change : {false, true}) {
      StartAndEnd(host, change, figures, results);
      WaitSwitchHotkeyFree();
    }
    // What the desktop costs any start, the plain window's.
    {
      Process reference(L"reference_window.exe", L"");
      HWND window = nullptr;
      const double ms = WaitUntilShownWithHotkey(reference, kReferenceWindowClass, window);
      if (ms < 0) LeaveOut(results, "reference_window.exe did not show its window with the hotkeys");
      else figures.windowReferenceStartMs.push_back(ms);
    }
    WaitSwitchHotkeyFree();
  }
}

void MeasureEndings(const WindowHost& host, int rounds, Results& results) {
  Stage("8: start-up and ending, a desktop without and with 500 windows of another program in turn");
  for (int round = 0; round < rounds; ++round) EndingsRound(host, results);
}

// --- The table -------------------------------------------------------------------

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string SpreadText(const std::vector<double>& values, const char* format = "%.2f (%.2f-%.2f)") {
  if (values.empty()) return "n/a";
  const Spread s = SpreadOf(values);
  return Format(format, s.median, s.low, s.high);
}

std::string RatioText(const std::vector<double>& durations) {
  if (durations.empty()) return "n/a";
  const Spread s = SpreadOf(durations);
  return Format("%.3f (%.3f-%.3f), %.0f ms", s.median / kIdealFadeMs, s.low / kIdealFadeMs, s.high / kIdealFadeMs,
                s.median);
}

std::string ReadingText(const Reading& r) {
  return Format("%.1f / %.1f; %ld / %ld / %ld", r.memory.workingSet, r.memory.privateBytes, r.counts.gdi,
                r.counts.user, r.counts.handles);
}

std::string Runs(const std::vector<double>& a, const std::vector<double>& b) {
  return std::to_string(a.size()) + " / " + std::to_string(b.size());
}

long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

std::string PlatformName() {
  using WineVersion = const char*(CDECL*)();
  const auto wineVersion = reinterpret_cast<WineVersion>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  std::string name = wineVersion ? std::string("Wine ") + wineVersion() : std::string("Windows");
  return name + (sizeof(void*) == 8 ? ", 64-bit build" : ", 32-bit build");
}

void Row(const std::string& figure, const std::string& tovrin, const std::string& reference, const std::string& runs) {
  std::printf("| %s | %s | %s | %s |\n", figure.c_str(), tovrin.c_str(), reference.c_str(), runs.c_str());
}

// Figure 8: the crowded desktop in the tovrin.exe column, the bare one in the reference
// column.
void EndingRows(const Results& r) {
  const DesktopFigures &crowded = r.crowded, &bare = r.bare;
  Row("8. start-up as in 3, ms, with 500 top-level windows of another program on the desktop; the same with none",
      SpreadText(crowded.startMs, "%.0f (%.0f-%.0f)"), SpreadText(bare.startMs, "%.0f (%.0f-%.0f)"),
      Runs(crowded.startMs, bare.startMs));
  Row("... reference_window.exe's start-up as in 3, on the same desktops: with the 500 windows; with none",
      SpreadText(crowded.windowReferenceStartMs, "%.0f (%.0f-%.0f)"),
      SpreadText(bare.windowReferenceStartMs, "%.0f (%.0f-%.0f)"),
      Runs(crowded.windowReferenceStartMs, bare.windowReferenceStartMs));
  Row("... ending, ms: WM_ENDSESSION sent until the process has gone, nothing to give back, with the 500 windows; "
      "with none",
      SpreadText(crowded.endingMs, "%.1f (%.1f-%.1f)"), SpreadText(bare.endingMs, "%.1f (%.1f-%.1f)"),
      Runs(crowded.endingMs, bare.endingMs));
  Row("... the same ending, giving back window 2 hidden and another window at opacity 128, with the 500 windows; "
      "with none",
      SpreadText(crowded.changedEndingMs, "%.1f (%.1f-%.1f)"), SpreadText(bare.changedEndingMs, "%.1f (%.1f-%.1f)"),
      Runs(crowded.changedEndingMs, bare.changedEndingMs));
}

// Memory, resource counts and size only: the figures that emulation leaves as they are.
void PrintResourceTable(const Results& r) {
  std::printf("tovrin.exe under %s: memory, resources and size only (no timings)\n\n", PlatformName().c_str());
  Row("figure", "tovrin.exe", "", "");
  Row("---", "---", "", "");
  Row("4, 5. working set / private bytes, MiB; GDI objects / USER objects / kernel handles", "", "", "");
  for (const Reading& reading : r.readings) Row("... after " + reading.after, ReadingText(reading), "", "");
  Row("7. size of tovrin.exe, bytes", Format("%lld", FileSize(TestProgramFolder() + L"tovrin.exe")), "", "");
}

void PrintTable(const Results& r, const std::wstring& otherExe) {
  std::printf("tovrin.exe under %s; timings as median (min-max) over the runs\n\n", PlatformName().c_str());
  Row("figure", "tovrin.exe", "reference", "runs");
  Row("---", "---", "---", "---");
  Row("1. hotkey to window 2 hidden, ms; reference_hotkey.exe", SpreadText(r.hideMs), SpreadText(r.referenceHideMs),
      Runs(r.hideMs, r.referenceHideMs));
  Row("2. switch with 30 fade steps, ratio to (30 + 6) x 10 ms; reference_hotkey.exe", RatioText(r.fadeMs),
      RatioText(r.referenceFadeMs), Runs(r.fadeMs, r.referenceFadeMs));
  const char* const kStartFormat = "%.0f (%.0f-%.0f)";
  Row("3. start-up, ms: CreateProcess to main window shown and hotkeys held; reference_window.exe, the same window "
      "built directly on Win32",
      SpreadText(r.startMs, kStartFormat), SpreadText(r.windowReferenceStartMs, kStartFormat),
      Runs(r.startMs, r.windowReferenceStartMs));
  Row("... the same start-up; reference_hotkey.exe, one hidden window, to hotkey held",
      SpreadText(r.startMs, kStartFormat), SpreadText(r.referenceStartMs, kStartFormat),
      Runs(r.startMs, r.referenceStartMs));
  Row("4, 5. working set / private bytes, MiB; GDI objects / USER objects / kernel handles", "", "", "");
  for (const Reading& reading : r.readings) Row("... after " + reading.after, ReadingText(reading), "", "");
  double idleTotal = 0;
  for (double slice : r.idleCpuMs) idleTotal += slice;
  Row("6. CPU time idle in the tray for 30 s, ms (per 10 s slice)",
      r.idleCpuMs.empty() ? "n/a" : Format("%.0f (%s)", idleTotal, SpreadText(r.idleCpuMs, "%.0f: %.0f-%.0f").c_str()),
      "", std::to_string(r.idleCpuMs.size()) + " slices");
  const long long otherSize = otherExe.empty() ? -1 : FileSize(otherExe);
  Row("7. size of tovrin.exe, bytes: measured / 32-bit",
      Format("%lld / ", FileSize(TestProgramFolder() + L"tovrin.exe")) +
          (otherSize < 0 ? std::string("n/a") : Format("%lld", otherSize)),
      "", "");
  EndingRows(r);
  Row("a switch with fade steps 1, ms (ideal 7 x 10 ms)", SpreadText(r.switchMs), "", std::to_string(r.switchMs.size()));
  Row("a poll tick, us (per batch of 100)", SpreadText(r.tickUs, "%.0f (%.0f-%.0f)"), "",
      std::to_string(r.tickUs.size()) + " batches");
  Row(PausesUseHighResolutionTimers() ? "a 10 ms pause, ms (high-resolution waitable timer)"
                                      : "a 10 ms pause, ms (ordinary waitable timer: the system refused high resolution)",
      SpreadText(r.pauseMs), "", std::to_string(r.pauseMs.size()));
  if (!r.leftOut.empty()) {
    std::printf("\nLeft out of the figures:\n");
    for (const std::string& what : r.leftOut) std::printf("  %s\n", what.c_str());
  }
}

// Figure 1 alone, over as many rounds as asked: the figure is a fraction of a
// millisecond, and a machine's noise weighs on it more than on the others.
void HotkeyOnly(const WindowHost& host, int rounds, Results& results) {
  Stage("1: tovrin.exe and reference_hotkey.exe, a round each in turn");
  for (int round = 0; round < rounds; ++round) {
    {
      Process tovrin(L"tovrin.exe", L"");
      HWND main = nullptr;
      if (WaitUntilTovrinReady(tovrin, main) < 0) LeaveOut(results, "tovrin.exe did not start with its hotkeys");
      else TovrinHides(main, host, results);
    }
    WaitSwitchHotkeyFree();
    ReferenceRound(host, results, false);
    WaitSwitchHotkeyFree();
  }
  std::printf("tovrin.exe under %s; median (min-max) over the runs\n\n", PlatformName().c_str());
  Row("figure", "tovrin.exe", "reference", "runs");
  Row("---", "---", "---", "---");
  Row("1. hotkey to window 2 hidden, ms; reference_hotkey.exe", SpreadText(results.hideMs),
      SpreadText(results.referenceHideMs), Runs(results.hideMs, results.referenceHideMs));
  const Spread tovrin = SpreadOf(results.hideMs), reference = SpreadOf(results.referenceHideMs);
  if (reference.median > 0) std::printf("\nratio of the medians: %.2f\n", tovrin.median / reference.median);
  for (const std::string& what : results.leftOut) std::printf("left out: %s\n", what.c_str());
}

// 1b. The requests to Wine's server a press costs, counted by scripts/bench-requests.sh
// in the server's trace between marks the bench makes: a lookup of an atom by a name
// nobody uses is one cheap request of the bench's own, and the trace prints the name.
// The press's mark names the program's process and window 2 as the trace writes them;
// from there the script counts the program's requests from the one that hands it
// WM_HOTKEY to the one that asks window 2's hide, and after that until the end mark,
// made a second after the bench sees window 2 hidden. Nothing else of the bench's
// reaches the program meanwhile.
void MarkTrace(const std::wstring& text) { GlobalFindAtomW(text.c_str()); }

std::wstring TraceHex(uint32_t value, int digits) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%0*x", digits, value);
  return text;
}

int MarkedPresses(const std::string& program, const Process& process, HWND windowTwo, Results& results) {
  const std::wstring press = L"tovrin-bench 1b press: " + std::wstring(program.begin(), program.end()) + L" pid=" +
                             TraceHex(process.id(), 4) + L" window2=" +
                             TraceHex(static_cast<uint32_t>(HandleValue(windowTwo)), 8);
  int marked = 0;
  for (int run = 0; run < kHideRunsPerRound; ++run) {
    if (!ShowAgain(windowTwo)) {
      LeaveOut(results, "window 2 did not show again");
      continue;
    }
    Sleep(kQuietBeforePressMs);
    MarkTrace(press);
    PressSwitchHotkey();
    if (!PollUntil([&] { return !IsWindowVisible(windowTwo); }, kCountPollMs, 2000)) {
      MarkTrace(L"tovrin-bench 1b void");
      LeaveOut(results, "a press of " + program + "'s did not hide window 2");
      continue;
    }
    Sleep(kCountedAfterHideMs);
    MarkTrace(L"tovrin-bench 1b end");
    ++marked;
  }
  return marked;
}

// Window 2 only, as in figure 1: 选择框1 unchecked, so the switch ends with the hide.
void RequestsOnly(const WindowHost& host, int rounds, Results& results) {
  Stage("1b: tovrin.exe and reference_hotkey.exe, a round each in turn, marked in the server's trace");
  int tovrinPresses = 0, referencePresses = 0;
  for (int round = 0; round < rounds; ++round) {
    {
      Process tovrin(L"tovrin.exe", L"");
      HWND main = nullptr;
      if (WaitUntilTovrinReady(tovrin, main) < 0) {
        LeaveOut(results, "tovrin.exe did not start with its hotkeys");
      } else {
        Designate(main, host.main, host.second);
        SetChecked(main, 选择框1, false);
        tovrinPresses += MarkedPresses("tovrin.exe", tovrin, host.second, results);
      }
    }
    WaitSwitchHotkeyFree();
    {
      Process reference(L"reference_hotkey.exe", SlotText(host.main) + L" " + SlotText(host.second));
      if (WaitUntilReferenceReady(reference) < 0) LeaveOut(results, "reference_hotkey.exe did not take the hotkey");
      else referencePresses += MarkedPresses("reference_hotkey.exe", reference, host.second, results);
    }
    WaitSwitchHotkeyFree();
  }
  std::printf("presses marked in the server's trace: tovrin.exe %d, reference_hotkey.exe %d\n", tovrinPresses,
              referencePresses);
  for (const std::string& what : results.leftOut) std::printf("left out: %s\n", what.c_str());
}

// Figure 3 alone, over as many rounds as asked: tovrin.exe and reference_window.exe in turn.
void StartsOnly(int rounds, Results& results) {
  Stage("3: start-up");
  for (int round = 0; round < rounds; ++round) {
    {
      Process tovrin(L"tovrin.exe", L"");
      HWND main = nullptr;
      const double ms = WaitUntilTovrinReady(tovrin, main);
      if (ms < 0) LeaveOut(results, "tovrin.exe did not start with its hotkeys");
      else results.startMs.push_back(ms);
    }
    WaitSwitchHotkeyFree();
    WindowReferenceRound(results);
    WaitSwitchHotkeyFree();
  }
  std::printf("tovrin.exe under %s; median (min-max) over the runs\n\n", PlatformName().c_str());
  Row("figure", "tovrin.exe", "reference", "runs");
  Row("---", "---", "---", "---");
  Row("3. start-up, ms: CreateProcess to main window shown and hotkeys held; reference_window.exe",
      SpreadText(results.startMs, "%.0f (%.0f-%.0f)"), SpreadText(results.windowReferenceStartMs, "%.0f (%.0f-%.0f)"),
      Runs(results.startMs, results.windowReferenceStartMs));
  for (const std::string& what : results.leftOut) std::printf("left out: %s\n", what.c_str());
}

// Figure 8 alone, over as many rounds as asked.
void EndingsOnly(const WindowHost& host, int rounds, Results& results) {
  MeasureEndings(host, rounds, results);
  std::printf("tovrin.exe under %s; median (min-max) over the runs\n\n", PlatformName().c_str());
  Row("figure", "tovrin.exe", "reference", "runs");
  Row("---", "---", "---", "---");
  EndingRows(results);
  for (const std::string& what : results.leftOut) std::printf("left out: %s\n", what.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  // --resources: only what emulation does not distort (a 32-bit build under qemu-i386);
  // --hotkey N: only figure 1, over N rounds; --requests N: only figure 1b's marks, over N
  // rounds; --endings N: only figure 8, over N rounds; --start N: only figure 3, over N rounds;
  // otherwise every figure, and the size of the other build's tovrin.exe if named.
  const bool timings = !(argc > 1 && std::wstring(argv[1]) == L"--resources");
  const int hotkeyRounds = argc > 2 && std::wstring(argv[1]) == L"--hotkey" ? _wtoi(argv[2]) : 0;
  const int requestRounds = argc > 2 && std::wstring(argv[1]) == L"--requests" ? _wtoi(argv[2]) : 0;
  const int endingRounds = argc > 2 && std::wstring(argv[1]) == L"--endings" ? _wtoi(argv[2]) : 0;
  const int startRounds = argc > 2 && std::wstring(argv[1]) == L"--start" ? _wtoi(argv[2]) : 0;
  const std::wstring otherExe = timings && argc > 1 ? argv[1] : L"";
  if (SwitchHotkeyHeld()) {
    std::printf("another program holds the grave accent: no figures\n");
    return 1;
  }
  WindowHost host(L"bench target");
  if (!host.main) {
    std::printf("window_host.exe did not start\n");
    return 1;
  }
  // Only the host's main and second windows take part. Its owned pop-up would follow the
  // main window into the topmost band on every switch (Wine leaves it there afterwards)
  // and cover the picker box.
  ShowWindow(host.owned, SW_HIDE);
  ShowWindow(host.tool, SW_HIDE);
  MovePointerTo({GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});

  Results results;
  const double began = NowMs();
  if (hotkeyRounds > 0) {
    HotkeyOnly(host, hotkeyRounds, results);
    std::printf("\n(%.0f s)\n", (NowMs() - began) / 1000);
    return 0;
  }
  if (requestRounds > 0) {
    RequestsOnly(host, requestRounds, results);
    std::printf("\n(%.0f s)\n", (NowMs() - began) / 1000);
    return 0;
  }
  if (startRounds > 0) {
    StartsOnly(startRounds, results);
    std::printf("\n(%.0f s)\n", (NowMs() - began) / 1000);
    return 0;
  }
  if (endingRounds > 0) {
    EndingsOnly(host, endingRounds, results);
    std::printf("\n(%.0f s)\n", (NowMs() - began) / 1000);
    return 0;
  }
  if (timings) {
    PauseLengths(results);
    CompareWithReference(host, results);
    MeasureEndings(host, kEndingRounds, results);
  }
  RunLong(host, results, timings);
  if (timings) PrintTable(results, otherExe);
  else PrintResourceTable(results);
  std::printf("\n(%.0f s)\n", (NowMs() - began) / 1000);
  return 0;
}
