// Small operations on other programs' windows, shared by the switch, the lookup and
// the picker: the top-level owner of a handle, a title, opacity and pinning on top.
// The changes go the one way of core/window_changes.h: recorded first, in the window's
// turn, never once the program ends; none holds the GUI thread longer than it is asked to
// wait for the window's program, messages dispatched meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/layering.h"
#include "core/window_record.h"
#include "platform/window_calls.h"

// The top-level window reached through parents and owners, short of an owner that is
// not visible (one that Tovrin hid counts as visible); 0 for 0 and for a handle that
// names no window.
HWND RootOwnerOf(HWND window);

// The same, and whether that window is visible, as the walk found it.
struct TopLevel {
  HWND window = nullptr;
  bool visible = false;
};
TopLevel RootOwnerAndVisibilityOf(HWND window);

// The title as GBK; empty for 0 and for a window without one.
std::string WindowTitleOf(HWND window);

// Makes the window layered, keeping every other bit of its extended style, and sets the
// low 8 bits of alpha as its opacity. False when the window refused its record (nothing
// is asked then), or when its program did not take the style within that many
// milliseconds; the opacity then follows the style as soon as it does.
bool SetWindowAlpha(HWND window, int32_t alpha, DWORD milliseconds = kAnswerDeadlineMilliseconds);

// pin: foreground, then topmost. Not pin: out of the topmost band, nothing else. Both
// are asked of the window's thread without waiting for it. True when asked at once,
// false when queued behind calls that still wait for the window's program.
bool PinWindow(HWND window, bool pin);

// Gives the window its layering back, waiting that long at most for its program. False
// when it did not answer in time; the layering is given back all the same as soon as it
// answers.
bool RestoreLayering(HWND window, const Layering& before, DWORD milliseconds);

// ShowWindow, waited for that long at most; false when the window's program did not
// answer in time (the window is shown when it does).
bool ShowWindowWithin(HWND window, int command, DWORD milliseconds = kAnswerDeadlineMilliseconds);

BOOL ShowWindowAsyncForward(HWND window, int command);
BOOL SetForegroundWindowForward(HWND window);
BOOL OpenIconForward(HWND window);
