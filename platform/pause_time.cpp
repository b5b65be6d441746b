/*
 * Turns milliseconds into a relative waitable-timer due time.
 */
#include "platform/pause_time.h"

// Multiplying in double keeps INT_MAX from overflowing 32 bits.
int64_t DueTimeFor(int32_t milliseconds) { return static_cast<int64_t>(milliseconds * -10000.0); }
