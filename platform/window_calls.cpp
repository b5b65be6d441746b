#include "platform/window_calls.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <new>

#include "platform/events.h"
#include "platform/win_handles.h"

namespace {

// A switch makes its calls 10 ms apart: one helper thread serves them all, then goes.
constexpr DWORD kLingerMilliseconds = 200;
constexpr SIZE_T kHelperStack = 64 * 1024;

// What is on its way to each window, for those who must know it without a lock or
// memory: a crash, the endings. A slot is taken when a window's lane is made and let go
// when the lane goes, both on the GUI thread; the count changes on any thread.
struct InFlight {
  std::atomic<HWND> window{nullptr};
  std::atomic<LONG> calls{0};
  std::atomic<DWORD> servingThread{0};  // the helper thread making its calls
};

// The slots come in blocks, as many as windows have calls on their way at once. A block
// is added on the GUI thread when all are taken, linked in once made, and never freed,
// so that any thread may walk the chain at any time.
struct SlotBlock {
  InFlight slots[64];
  std::atomic<SlotBlock*> next{nullptr};
};
SlotBlock firstSlots;

// A slot for the window, or none when no block can be had: then no call of it is made.
InFlight* TakeSlot(HWND window) {
  SlotBlock* last = nullptr;
  for (SlotBlock* block = &firstSlots; block; block = block->next) {
    for (InFlight& slot : block->slots) {
      HWND none = nullptr;
      if (slot.calls == 0 && slot.window.compare_exchange_strong(none, window)) return &slot;
    }
    last = block;
  }
  // Not new (std::nothrow): the library's would bring its exception runtime along.
  void* memory = std::calloc(1, sizeof(SlotBlock));
  if (!memory) return nullptr;
  auto* added = new (memory) SlotBlock;
  added->slots[0].window = window;
  last->next = added;
  return &added->slots[0];
}

// Whether any slot is such, walking the chain as it stands.
template <typename Condition>
bool AnySlot(Condition condition) {
  for (const SlotBlock* block = &firstSlots; block; block = block->next)
    for (const InFlight& slot : block->slots)
      if (condition(slot)) return true;
  return false;
}

class Lock {
 public:
  explicit Lock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~Lock() { ReleaseSRWLockExclusive(&lock_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SRWLOCK& lock_;
};

struct Call {
  std::function<void()> run;
  UniqueHandle done;  // set once run has returned; none when nobody waits for it
};

// One window's calls, in the order they were made, served by at most one helper thread
// at a time.
struct Lane {
  SRWLOCK lock = SRWLOCK_INIT;
  std::deque<std::shared_ptr<Call>> queued;  // under lock
  int inFlight = 0;                          // queued or running; under lock
  bool served = false;                       // a helper thread serves the queue; under lock
  UniqueHandle wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::atomic<bool> unanswered{false};  // a wait ran out and no call has ended since
  InFlight* slot = nullptr;             // none when no block of slots could be had
};

// GUI thread only. Never destroyed: a helper thread may still wait for a hung program
// while the process ends.
auto* const laneMap = new std::map<HWND, std::shared_ptr<Lane>>;
std::map<HWND, std::shared_ptr<Lane>>& Lanes() { return *laneMap; }

bool NothingInFlight(Lane& lane) {
  Lock held(lane.lock);
  return lane.inFlight == 0;
}

bool Idle(Lane& lane) {
  Lock held(lane.lock);
  return !lane.served && lane.inFlight == 0;
}

std::shared_ptr<Lane> FindLane(HWND window) {
  auto found = Lanes().find(window);
  return found == Lanes().end() ? nullptr : found->second;
}

std::shared_ptr<Lane> LaneOf(HWND window) {
  auto& lanes = Lanes();
  for (auto it = lanes.begin(); it != lanes.end();) {
    if (it->first == window || !Idle(*it->second)) {
      ++it;
      continue;
    }
    if (it->second->slot) it->second->slot->window = nullptr;
    it = lanes.erase(it);
  }
  auto& lane = lanes[window];
  if (!lane) lane = std::make_shared<Lane>();
  // A lane without a slot has made no call: it may get one now.
  if (!lane->slot) lane->slot = TakeSlot(window);
  return lane;
}

void Finish(Lane& lane, Call& call) {
  {
    Lock held(lane.lock);
    --lane.inFlight;
    --lane.slot->calls;
  }
  // The event before the flag: a waiter that gave up just now finds one or the other.
  if (call.done) SetEvent(call.done.get());
  lane.unanswered = false;
}

// The next call, or none once the queue has stayed empty for the linger time.
std::shared_ptr<Call> Next(Lane& lane) {
  for (bool lingered = false;;) {
    {
      Lock held(lane.lock);
      if (!lane.queued.empty()) {
        std::shared_ptr<Call> call = std::move(lane.queued.front());
        lane.queued.pop_front();
        return call;
      }
      if (lingered) {
        lane.served = false;
        return nullptr;
      }
    }
    lingered = WaitForSingleObject(lane.wake.get(), kLingerMilliseconds) != WAIT_OBJECT_0;
  }
}

DWORD WINAPI Serve(void* parameter) {
  const std::unique_ptr<std::shared_ptr<Lane>> hold(static_cast<std::shared_ptr<Lane>*>(parameter));
  Lane& lane = **hold;
  lane.slot->servingThread = GetCurrentThreadId();
  while (std::shared_ptr<Call> call = Next(lane)) {
    call->run();
    Finish(lane, *call);
  }
  // Unless the slot went to another window's lane meanwhile, with a thread of its own.
  DWORD self = GetCurrentThreadId();
  lane.slot->servingThread.compare_exchange_strong(self, 0);
  return 0;
}

bool threadCreationFails = false;  // for tests

// Queues the call for the lane's helper thread, starting one when none serves it. False
// when no thread can be had: the call is then taken back and not made at all. Made here
// instead, a call that waits for a hung program would freeze the GUI thread, and every
// hotkey with it.
bool Enqueue(const std::shared_ptr<Lane>& lane, std::shared_ptr<Call> call) {
  // A call no one could know to be on its way is not made either.
  if (!lane->slot) return false;
  bool start = false;
  {
    Lock held(lane->lock);
    lane->queued.push_back(std::move(call));
    ++lane->inFlight;
    ++lane->slot->calls;
    if (!lane->served) lane->served = start = true;
  }
  if (!start) {
    SetEvent(lane->wake.get());
    return true;
  }
  auto* hold = new std::shared_ptr<Lane>(lane);
  HANDLE thread = threadCreationFails ? nullptr
                                      : CreateThread(nullptr, kHelperStack, Serve, hold,
                                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread) {
    CloseHandle(thread);
    return true;
  }
  delete hold;
  // A lane no thread served had nothing queued: the call taken back leaves it as it was.
  Lock held(lane->lock);
  lane->queued.pop_back();
  --lane->inFlight;
  --lane->slot->calls;
  lane->served = false;
  return false;
}

// A window of this thread answers as soon as we call; a window that is gone makes
// every call fail at once.
bool CannotWait(HWND window) {
  const DWORD thread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
  return thread == 0 || thread == GetCurrentThreadId();
}

// The call in the window's lane, waited for that long. A lane whose earlier call ran out
// of time gets the new one queued without a wait, unless the caller waits for it anyway.
bool CallWaiting(HWND window, std::function<void()> call, DWORD milliseconds, bool evenBehindUnanswered) {
  const std::shared_ptr<Lane> lane = LaneOf(window);
  auto queued = std::make_shared<Call>();
  queued->run = std::move(call);
  const bool wait = evenBehindUnanswered || !lane->unanswered;
  if (wait) queued->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const std::shared_ptr<Call> mine = queued;
  if (!Enqueue(lane, std::move(queued)) || !wait || !mine->done) return false;
  if (WaitDispatching(mine->done.get(), milliseconds)) return true;
  lane->unanswered = true;
  if (WaitForSingleObject(mine->done.get(), 0) != WAIT_OBJECT_0) return false;
  lane->unanswered = false;  // it ended just as the wait ran out
  return true;
}

}  // namespace

bool CallWithin(HWND window, std::function<void()> call, DWORD milliseconds) {
  if (CannotWait(window)) {
    call();
    return true;
  }
  return CallWaiting(window, std::move(call), milliseconds, false);
}

bool CallInTurn(HWND window, std::function<void()> call) {
  // Only windows of other threads have lanes.
  const std::shared_ptr<Lane> lane = FindLane(window);
  if (!lane || NothingInFlight(*lane)) {
    call();
    return true;
  }
  auto queued = std::make_shared<Call>();
  queued->run = std::move(call);
  const std::shared_ptr<Call> mine = queued;
  if (Enqueue(lane, std::move(queued))) return false;
  // No thread served the lane, so what was on its way has landed: nothing to keep in
  // turn with, and this call never waits.
  mine->run();
  return true;
}

bool CallWithoutWaiting(HWND window, std::function<void()> call) {
  if (CannotWait(window)) {
    call();
    return true;
  }
  auto queued = std::make_shared<Call>();
  queued->run = std::move(call);
  return Enqueue(LaneOf(window), std::move(queued));
}

namespace {

// A WM_NULL round trip made on the window's helper thread, behind the calls queued there.
bool AnswersThroughLane(HWND window, DWORD milliseconds, bool evenBehindUnanswered) {
  auto answered = std::make_shared<std::atomic<bool>>(false);
  const bool inTime = CallWaiting(
      window,
      [window, answered, milliseconds] {
        DWORD_PTR result = 0;
        *answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, milliseconds, &result) != 0;
      },
      milliseconds, evenBehindUnanswered);
  return inTime && *answered;
}

}  // namespace

bool WindowAnswers(HWND window) {
  if (CannotWait(window)) return true;
  if (const std::shared_ptr<Lane> lane = FindLane(window); lane && lane->unanswered) return false;
  if (IsHungAppWindow(window)) return false;
  return AnswersThroughLane(window, kAnswerDeadlineMilliseconds, false);
}

bool WindowAnswersWithin(HWND window, DWORD milliseconds) {
  if (CannotWait(window)) return true;
  if (IsHungAppWindow(window)) return false;
  return AnswersThroughLane(window, milliseconds, true);
}

namespace {

// The calls of the slot's window not yet returned, but for the one this thread makes.
bool OthersOnTheirWay(const InFlight& slot) {
  return slot.calls - (slot.servingThread == GetCurrentThreadId() ? 1 : 0) > 0;
}

}  // namespace

bool CallsOnTheirWay(HWND window) {
  return AnySlot([window](const InFlight& slot) { return slot.window == window && OthersOnTheirWay(slot); });
}

bool WaitForCallsToLand(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (!AnySlot(OthersOnTheirWay)) return true;
    if (GetTickCount() - start >= milliseconds) return false;
    Sleep(5);
  }
}

void FailThreadCreationForTests(bool fail) { threadCreationFails = fail; }
