// The main window as data: its settings, its 25 controls and its menu.
#pragma once

#include "platform/form.h"

// The main window's class and title: it is created with them, and a second copy of the
// program finds the first by them.
constexpr wchar_t kMainWindowClass[] = L"TovrinForm";
constexpr char kMainWindowTitle[] = "Tovrin-Quessel";  // GBK

FormSpec MainWindowSpec();
