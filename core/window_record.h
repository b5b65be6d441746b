// The record that Tovrin keeps on every window of another program that it changes.
// Before it hides a window, makes it layered or changes its opacity, or moves it into or
// out of the topmost band, it writes on that window, in window properties that every
// process can read, which process changed it and how the window was: visible or not, its
// layering (none, its own opacity and colour key, or layers it draws itself), in the
// topmost band or not. Nothing goes to disk. Each part comes and goes by itself; when
// a part may go is the one way's to say (core/window_changes.h), and how a window is
// given back from its record is core/give_back.h's.
//
// The windows this process wrote a record on are also kept in a table that the endings
// read without memory to be had and without a walk of the desktop.
#pragma once

#include <windows.h>

#include "core/layering.h"
#include "core/topmost_band.h"

// The process that answers for the window's record, from its two marks: the process that
// changed it (changedBy) or, where a hide is all there is, the one that hid it
// (hiddenBy). 0 for none. ReadRecordMarks reads one property of a window that has no
// record.
inline DWORD RecordOwner(DWORD changedBy, DWORD hiddenBy) { return changedBy ? changedBy : hiddenBy; }
DWORD RecordOwnerOf(HWND window);
void ReadRecordMarks(HWND window, DWORD& changedBy, DWORD& hiddenBy);

// Whether the window is hidden by Tovrin: its record says which instance hid it.
bool HiddenByTovrin(HWND window);

// Each part is written before the change it records is asked. A window may refuse the
// write: one of a program of a higher integrity level (User Interface Privilege
// Isolation), one destroyed meanwhile. Then the change is not to be asked: each Record
// function below says whether the part is on the window, written now or there already.

// Before a hide: a window that is visible gets in its record that this process hid it;
// one that its own program has hidden is not recorded, and so is never shown by a
// give-back. Kept: the window carries a record of a hide by Tovrin, written now, or left
// by an earlier hide whose show may still be on its way. visible: as just read.
enum class HideRecord { NotHiddenByTovrin, Kept, Refused };
HideRecord RecordHide(HWND window, bool visible);

// Before the switch shows window 1: whether it was visible.
bool RecordVisibility(HWND window);
// Before its layering or opacity changes.
bool RecordLayering(HWND window);
// Before it is moved into or out of the topmost band; whether it is in it now, where that
// was just read. A window out of the band records with it the windows it owns that are in
// it: Windows takes them out with their owner when it leaves the band again.
bool RecordTopmost(HWND window);
bool RecordTopmost(HWND window, bool topmost);

// How a part is written on a window: SetPropW. For tests, which stand in for a window
// that refuses it, as one of a higher integrity level does on Windows and none does under
// Wine. Returns the one it replaces.
using RecordWrite = BOOL(WINAPI*)(HWND window, const wchar_t* name, HANDLE value);
RecordWrite SetRecordWrite(RecordWrite write);

// The parts as recorded. A part that is not there reads as NoRecord, or false.
enum class WasShown { NoRecord, Visible, Hidden };
WasShown VisibilityRecorded(HWND window);
bool LayeringRecorded(HWND window, Layering& before);
enum class WasTopmost { NoRecord, No, Yes };
WasTopmost TopmostRecorded(HWND window);

// A part goes; the record's owner with the last of them. Whether it may is the caller's
// to know.
void DropVisibilityPart(HWND window);
void DropHidePart(HWND window);  // only the hide, where another process answers for the rest
void DropLayeringPart(HWND window);
// The topmost part goes once the window is as it says, or as last asked; the windows it
// owned on top go from the record with it.
void DropTopmostPart(HWND window);

// The windows a window out of the band owned on top when its topmost part was written,
// those still its own: its move out of the band again takes them out with it, and they
// are to be put back after it. None where it was in the band, or has no topmost part.
int OwnedOnTopRecorded(HWND window, HWND (&owned)[kMostOwnedOnTop]);

// At start-up, a record an ended instance left becomes this process's, all of it, so
// that it is given back from here as if this process had written it.
void TakeOverRecord(HWND window);

// How many reads of record properties this process has made, for tests.
long RecordReads();

// The windows this process wrote a record on, for the endings, readable on any thread
// with nothing allocated. Overflowed: there were too many to keep, or no room could be
// had for them, and an ending must walk the desktop instead.
int KnownWindowCount();
HWND KnownWindow(int index);
bool KnownWindowsOverflowed();
// Makes the table; at start-up, off the hotkey's path.
void PrepareKnownWindows();
