/*
 * Checks that milliseconds become negative counts of 100-ns units, INT_MAX included.
 */
#include "platform/pause_time.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DueTimeFor, IsRelativeInHundredNanoseconds) {
  EXPECT_EQ(DueTimeFor(10), -100000);
  EXPECT_EQ(DueTimeFor(1), -10000);
  EXPECT_EQ(DueTimeFor(0), 0);
  // Far beyond 32 bits, yet exact.
  EXPECT_EQ(DueTimeFor(INT_MAX), -21474836470000LL);
}

}  // namespace
