// The one way Tovrin changes a window of another program. Every change an action asks
// (hide, show, opacity and layering, topmost, foreground) comes through here, and here
// alone it is made sure that:
// - nothing changes once the program has begun to end: the ending gives windows back, and
//   a change that landed after it would stay;
// - the part of the window's record that the change touches is written first, so that
//   whatever ends the program, the window can be given back (core/window_record.h);
// - the call goes in the window's turn, behind every call of ours still on its way to it,
//   and counts as on its way until it has returned (platform/window_calls.h);
// - a part of the record goes only once nothing of ours is on its way to the window and
//   the window is as the record says or as the user asked, on the GUI thread
//   (core/record_watch.h).
// The actions say what the user wants of a window, and when a switch is over with it;
// this file says how that reaches the window, and when its record may go.
#pragma once

#include <windows.h>

#include <functional>

// The part of the window's record a change touches, written before the change is asked.
enum class Touches { Nothing, Visibility, Layering, Topmost };

// Whether the last change asked of the window was not made because the window refused its
// record (one of a program of a higher integrity level): what an action tells the user
// when a change returned false. A window destroyed meanwhile refuses nothing: there is
// nothing left of it to change.
bool RecordRefused(HWND window);

// How long an action waits for a program that is busy for a moment, messages dispatched
// meanwhile, before it counts as not answering.
constexpr DWORD kBusyProgramMilliseconds = 1000;

// A change whose call never waits for the window's program (ShowWindowAsync,
// SetLayeredWindowAttributes, SetForegroundWindow, SetWindowPos with SWP_ASYNCWINDOWPOS).
// False when it was refused, or queued behind calls of ours still on their way.
bool ChangeInTurn(HWND window, Touches part, std::function<void()> call);

// A change whose call may wait for the window's program (SetWindowLong, ShowWindow): made
// on the window's helper thread and waited for that long at most, messages dispatched
// meanwhile; a program the system counts hung is not waited for. False when it was
// refused or did not return in time; it lands when the program answers all the same.
bool ChangeWithin(HWND window, Touches part, std::function<void()> call, DWORD milliseconds);

// A change queued behind the window's other calls and not waited for at all. Once it has
// landed, what of the record the window then matches goes.
bool ChangeLater(HWND window, Touches part, std::function<void()> call);

// Into the topmost band or out of it, by a call that never waits for the program. Where
// that is how the window was before Tovrin touched it, the topmost part of its record goes
// once the move is on its way. False when refused, or queued behind calls still on their
// way.
bool ChangeTopmost(HWND window, bool topmost, std::function<void()> call);

// Hides window 2. One that is visible gets in its record, first, that Tovrin hid it; one
// its own program has hidden is neither recorded, and so never shown by a give-back, nor
// asked to hide: its program may be just showing it, and the hide would land after that
// show, leaving the window hidden with no record.
// visible: as just read, so that the hotkey's path does not ask again. False when the
// window refused the record (and so was not asked to hide), or when the window's program
// answered and kept its window shown. Where the hide comes in turn with what was sent
// after it (Wine), that program refused it, and no record of a hide stays.
// Where it is an event that the program may take later (Windows: a program inside its own
// SendMessage or a COM wait answers sent messages first), the record stays while the hide
// may still land: until the window is seen hidden and then shown by any hand, or the
// ending, whose show of a window still visible changes nothing. One that did not answer
// yet keeps its record, for the hide still reaches it when it does, and is watched for a
// show by another hand.
bool HideWatched(HWND window, bool visible);

// How the hide reaches the window's program: ShowWindowAsync(SW_HIDE). For tests, which
// stand in for what Windows does and Wine cannot show: a call that posts the hide to a
// program that takes it only after answering the round trips. Returns the one replaced.
using HideDelivery = void (*)(HWND window);
HideDelivery SetHideDelivery(HideDelivery delivery);

// Shows the window as the user asked (Ctrl+1). Its record of a hide goes once the show has
// landed: until then a hide asked meanwhile, and every ending, still know that Tovrin hid it.
void ShowAsAsked(HWND window, int command);

// A switch is over with window 1: shown, as the user asked (showAsked), it stays shown,
// and its visibility is no longer Tovrin's to give back; not asked to show, it stays as it
// is, and a hide of Tovrin's keeps its record. Its topmost state and layering go from the
// record once what is on its way has landed and the window matches them.
void SwitchOverWith(HWND window, bool showAsked);
