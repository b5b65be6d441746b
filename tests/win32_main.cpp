// Runs the Win32 tests. No error dialog may ever wait for a click: a failing test must
// end, not hang. Tests that build the program's main window in this process end the
// program there when the window goes; every test starts with the program not ending.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"

namespace {

class StartsAsTheProgramDoes : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ForgetTheEndingForTests(); }
};

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new StartsAsTheProgramDoes);
  return RUN_ALL_TESTS();
}
