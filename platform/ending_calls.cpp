#include "platform/ending_calls.h"

namespace {

// Made at start-up, for a crash that may leave no room to make any; an ending that finds
// them all held by programs that do not answer makes more as it needs them, as long as
// the system gives them.
constexpr int kThreads = 4;
constexpr LONG kMostThreads = 64;
constexpr SIZE_T kThreadStack = 64 * 1024;
// Every call ever asked keeps its entry: a thread that comes back late from an earlier
// ending's call marks only that call's entry, never one of a later ending's. The entries
// are taken from the system with the threads, not kept in the program file.
constexpr int kEntries = 1024;

struct Entry {
  HWND window;
  void (*call)(HWND window);
  volatile LONG ready;  // window and call filled in
  volatile LONG taken;
  volatile LONG returned;
};
Entry* entries = nullptr;
volatile LONG entryCount = 0;  // entries handed out to callers
HANDLE work = nullptr;         // a semaphore: released once per entry ready
volatile LONG threads = 0;     // made so far
volatile LONG waiting = 0;     // of them, free for the next call

DWORD WINAPI Serve(void*) {
  for (;;) {
    InterlockedIncrement(&waiting);
    WaitForSingleObject(work, INFINITE);
    InterlockedDecrement(&waiting);
    const LONG count = entryCount < kEntries ? entryCount : kEntries;
    for (LONG i = 0; i < count; ++i) {
      Entry& entry = entries[i];
      if (!entry.ready || entry.taken || InterlockedExchange(&entry.taken, 1) != 0) continue;
      entry.call(entry.window);
      InterlockedExchange(&entry.returned, 1);
      break;
    }
  }
}

bool AllReturned(LONG first, int count) {
  for (int i = 0; i < count; ++i)
    if (!entries[first + i].returned) return false;
  return true;
}

int NotTaken(LONG first, int count) {
  int left = 0;
  for (int i = 0; i < count; ++i) left += entries[first + i].taken ? 0 : 1;
  return left;
}

void MakeThread() {
  if (HANDLE thread = CreateThread(nullptr, kThreadStack, Serve, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)) {
    InterlockedIncrement(&threads);
    CloseHandle(thread);
  }
}

// One stuck program costs one thread, however many are stuck: calls still waiting for a
// thread while none is free get one more, until the system gives no more. A free thread
// takes its call within a moment; only a call left waiting longer means none is free.
constexpr DWORD kFreeThreadTakesWithin = 50;
void MakeThreadsFor(LONG first, int count) {
  if (waiting) return;
  int wanted = NotTaken(first, count);
  while (wanted-- > 0 && threads < kMostThreads) {
    const LONG before = threads;
    MakeThread();
    if (threads == before) return;
  }
}

}  // namespace

void PrepareEndingCalls() {
  if (work) return;
  entries = static_cast<Entry*>(VirtualAlloc(nullptr, sizeof(Entry) * kEntries, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!entries) return;
  work = CreateSemaphoreW(nullptr, 0, kEntries, nullptr);
  if (!work) return;
  for (int i = 0; i < kThreads; ++i) MakeThread();
}

void CallEachUntil(const HWND* windows, bool* returned, int count, void (*call)(HWND window), DWORD deadline) {
  for (int i = 0; i < count; ++i) returned[i] = false;
  if (!work || count <= 0) return;
  // Two endings at once (a crash during quit) each get entries of their own.
  const LONG first = InterlockedExchangeAdd(&entryCount, count);
  if (first + count > kEntries) return;
  for (int i = 0; i < count; ++i) {
    entries[first + i].window = windows[i];
    entries[first + i].call = call;
    InterlockedExchange(&entries[first + i].ready, 1);
  }
  ReleaseSemaphore(work, count, nullptr);
  const DWORD released = GetTickCount();
  while (!AllReturned(first, count) && static_cast<LONG>(deadline - GetTickCount()) > 0) {
    Sleep(5);
    if (GetTickCount() - released >= kFreeThreadTakesWithin) MakeThreadsFor(first, count);
  }
  for (int i = 0; i < count; ++i) returned[i] = entries[first + i].returned != 0;
}
