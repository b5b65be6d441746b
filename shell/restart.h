// Started again by Windows: after a crash or a hang (Windows Error Reporting), and when
// an update or a restart of the system closed it (Restart Manager). The new start comes
// up in the tray as the program was, with its hotkeys and its icon and without showing
// its window, and gives back what the ended instance left changed, as every start does.
#pragma once

#include <windows.h>

#include <functional>

// The switch on the command line that starts the program in the tray, its window
// hidden until the tray icon brings it up.
constexpr wchar_t kStartInTraySwitch[] = L"/tray";

// Whether the command line (without the program's name, as wWinMain gets it) has the
// switch, in any case, among the words it gives.
bool StartsInTray(const wchar_t* commandLine);

// Asks Windows to start the program again, in the tray, after a crash, a hang, an
// update or a restart of the system: none of RESTART_NO_CRASH, _HANG, _PATCH, _REBOOT.
// Windows starts again only a program that ran a minute before it crashed, so that one
// that crashes at once does not start over and over.
void RegisterForRestart();

// Replaces the call that RegisterForRestart makes (RegisterApplicationRestart); returns
// the one it replaces. For tests: Wine accepts the registration and ignores it.
using RestartRegistration = std::function<HRESULT(const wchar_t* commandLine, DWORD flags)>;
RestartRegistration SetRestartRegistration(RestartRegistration registration);
