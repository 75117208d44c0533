// Which window owns a report or a dialog: the topmost open modal dialog, else the main window, else none.
#pragma once
#include <windows.h>

// The window library tells who the main window is (null when it is gone).
void owner_set_main_window(HWND main);
HWND owner_main_window();
// The dialog manager supplies its topmost open modal dialog (null when none is open).
using owner_dialog_source = HWND (*)();
void owner_set_dialog_source(owner_dialog_source source);
HWND owner_window();
