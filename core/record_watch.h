// Watching the windows whose record waits for something before a part of it may go: part
// of the one way (core/window_changes.cpp), which alone includes it, but for the start and
// the give-back, which lets a topmost part go as the one way does. A part goes only
// once nothing of ours is on its way to the window and the window is as the record says
// or as the user asked; where that cannot be known at once, the window is watched from the
// GUI thread, and its part goes there, never on a helper thread, where it could go under
// a change the GUI thread is just asking.
//
// A hide by Tovrin is watched until the user's show (Ctrl+1) is seen landed, or another
// hand shows the window (its own program, from its tray icon, say; the user; another
// tool): from then on whether it is shown is its program's business again, and no
// give-back shows a window its program has since hidden itself. On Windows a WinEvent hook
// on the window's process reports every show at once, even one its program undoes a moment
// later; Wine raises no such event, so the watched windows are also looked at four times a
// second, and, where shows go unreported, asked a round trip that tells when every hide
// and show of ours has landed. A show of ours on its way is never taken for another hand's: while one may
// still land, the record stays (a window shown at the ending that its program had hidden
// meanwhile is a lesser fault than one hidden with no record). Likewise a hide that its
// program answered round trips without taking, where shows are reported (Windows): it
// may still land, and is watched until the window is seen hidden and shown again. While a
// call of ours is on its way to the window, a hide of ours may be queued behind it, not yet
// asked: what the window does or answers meanwhile, a hide and a show by another hand
// included, says nothing of that hide.
#pragma once

#include <windows.h>

// Before the program's own main window is first shown: whether this system reports
// shows as WinEvents is learnt from it (see record_watch.cpp).
void LearnWhetherShowsAreReported();

// Whether a round trip to a window's program, answered, tells that every hide and show
// asked of it before has landed: so where shows go unreported (Wine hands them over in
// turn with the messages sent after them), never where they are reported (Windows queues
// them as events that a program inside its own SendMessage takes after answering).
bool RoundTripsTellHidesLanded();

// For tests: from now on, until called again with false, this system counts as one that
// reports every show, as Windows does and Wine does not. Returns the last setting.
bool CountShowsAsReportedForTests(bool reported);

// The window was just asked to hide: a watch already on it counts shows from now on. It
// asks nothing of the window's program, and so comes before anything that dispatches a
// report of a show from before the hide.
void HideAsked(HWND window);

// The user asked for the window to be shown (Ctrl+1): its record of a hide goes once it is
// seen shown with no call of ours still on its way to it and no hide asked since.
void ShowAsked(HWND window);

// Watches a window that was hidden at tick count hiddenAt and recorded, until it is shown
// by any hand or its record goes; seenHidden: the hide was seen to land. Made once the
// hide has landed or its program is busy, so that the calls that set up the watch do not
// compete with the hide itself.
void WatchForShow(HWND window, DWORD hiddenAt, bool seenHidden);

// Once no call of ours is on its way to the window any more, its topmost and layering
// parts go where it matches them: as the record says, or, for the topmost state, as last
// asked (a move asked without waiting lands whenever its program takes it, in order).
// Now where nothing is on its way, else at a look once it has landed.
enum class Asked { Nothing, NotTopmost, Topmost };
void SettleOnceLanded(HWND window, Asked topmost = Asked::Nothing);

// A move into or out of the band was asked that does not bring the window back to its
// record (a pin). Parts already waiting to settle keep the topmost part until a move
// back is asked: the pin may land after what they wait for.
void TopmostAsked(HWND window, Asked topmost);

// The topmost part goes, once the window's move back to where it was has been asked.
// Taking a window out of the topmost band takes the windows it owns out with it: those
// that were on top before Tovrin touched it go back on top, without waiting for their
// program, and so after the owner's own move where that was asked the same way. Nothing
// is allocated: the crash path calls it.
void LetTopmostPartGo(HWND window);
