#include "core/ending.h"

namespace {

// Read by whatever thread ends the program, a crashing one included.
volatile LONG ending = 0;
void (*volatile endingHook)() = nullptr;
volatile LONG changing = 0;
volatile DWORD changingThread = 0;

}  // namespace

bool ProgramEnding() { return ending != 0; }

void BeginEnding() {
  if (InterlockedExchange(&ending, 1) == 0 && endingHook) endingHook();
}

void WhenTheEndingBegins(void (*hook)()) { endingHook = hook; }

void ForgetTheEndingForTests() { InterlockedExchange(&ending, 0); }

ChangingWindows::ChangingWindows() {
  changingThread = GetCurrentThreadId();
  InterlockedIncrement(&changing);
}
ChangingWindows::~ChangingWindows() { InterlockedDecrement(&changing); }

void WaitForChangesToStop(DWORD milliseconds) {
  if (GetCurrentThreadId() == changingThread) return;  // it is this thread, and it has stopped
  for (DWORD waited = 0; changing && waited < milliseconds; waited += 10) Sleep(10);
}
