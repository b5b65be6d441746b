// A window's layering as its own program left it, read before a switch fades the window
// in and given back once the fade is over, so that the switch leaves nothing of its own
// behind: no WS_EX_LAYERED on a window that had none, and its own opacity and colour key
// on a window that had them. A window stays layered only as long as it must: windows
// drawn by DirectX swap chains can turn black or stop updating while layered.
#pragma once

#include <windows.h>

struct Layering {
  bool layered = false;   // WS_EX_LAYERED was set
  bool readable = false;  // and its attributes could be read: not so for a window
                          // that draws itself with UpdateLayeredWindow
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
};

Layering LayeringOf(HWND window);

// A layered window whose attributes cannot be read draws itself with
// UpdateLayeredWindow, which stops working for good once SetLayeredWindowAttributes has
// been called on it: such a window is not faded.
inline bool DrawsItsOwnLayers(const Layering& layering) { return layering.layered && !layering.readable; }

// WS_EX_LAYERED cannot be used on a window whose class has CS_OWNDC or CS_CLASSDC
// (OpenGL, many game and SDL windows), as the documentation of the extended styles says:
// such a window is not faded, and its opacity is left alone.
bool CannotBeLayered(HWND window);

// Whether a window with layering now is as one with layering before: the same style bit
// and, where they can be read, the same attributes.
bool SameLayering(const Layering& now, const Layering& before);

// Gives the window that layering at once: may wait for its program. Allocates nothing.
void ApplyLayering(HWND window, const Layering& layering);

// Takes WS_EX_LAYERED off, every other bit of the extended style kept as it is now:
// waits for the window's program.
void DropLayered(HWND window);
