// The program's life: the events of the main window bound to their handlers, the
// creation sequence, closing to the tray, the tray icon and its menu, and the exit.
#pragma once

#include "platform/form.h"

// Binds every event of the main window to the handler that answers it.
void BindMainWindowEvents(Form& form);

// The main window of a running instance that is not ending, or nullptr.
HWND FindRunningMainWindow();

// From the first step of this instance's ending on, whatever ends it, a new start no
// longer takes its main window for a running instance's.
void MarkTheEndingOn(HWND mainWindow);

// A start whose main window could not be made: a message box names what failed, with
// the system's own text for its error; the exit code for the process, never 0.
int ReportFailedStart(const CreationFailure& failure);
