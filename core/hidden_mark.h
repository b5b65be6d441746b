// The mark on a window that a switch hid: a window property holding the id of the
// process that hid it, kept on the window itself, where every process sees it. Whatever
// ends that process, the mark tells that the window is hidden by us and must be shown
// again: the program gives its own marked windows back when it ends in order, on a
// crash and when the session ends, and at start-up it gives back the windows of an
// instance that ended without doing so (killed, say). No file, no registry.
#pragma once

#include <windows.h>

constexpr wchar_t kHiddenMark[] = L"Tovrin.HiddenBy";

// Hides the top-level window. One that was visible is marked first, so that there is no moment
// when it is hidden without its mark; one that its own program had hidden stays
// unmarked, and so is never shown by a give-back.
void HideAndMark(HWND window);

// The window is shown again: the mark goes.
void Unmark(HWND window);

// Which process's mark the window carries; 0 for none.
DWORD MarkOf(HWND window);

// Shows again, without activating them, the hidden windows that this process marked,
// and removes their marks.
void GiveBackOwnHiddenWindows();

// At start-up: shows again, without activating them, the hidden windows whose mark
// names a process that is not a running instance of the program, and removes their
// marks. Those of a running instance are left to it.
void GiveBackWindowsOfEndedInstances();

// Gives this process's hidden windows back when an exception ends it.
void GiveBackOnCrash();
