// The due time of a pause as a waitable timer takes it. Kept apart from Win32 so that
// the 32-bit program and the native tests compute exactly the same values.
#pragma once

#include <cstdint>

// A pause as a waitable-timer due time: 100-ns units, negative for "relative".
int64_t DueTimeFor(int32_t milliseconds);
