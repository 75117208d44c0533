/*
 * Picks an owner window from two registered sources, the dialog callback first and then the stored
 * main window, returning each only while IsWindow still accepts the handle.
 */
#include "swin/owner.h"

namespace {
HWND main_window = nullptr;
owner_dialog_source dialog_source = nullptr;
}  // namespace

void owner_set_main_window(HWND main) { main_window = main; }

HWND owner_main_window()
{
    return main_window && IsWindow(main_window) ? main_window : nullptr;
}

void owner_set_dialog_source(owner_dialog_source source) { dialog_source = source; }

HWND owner_window()
{
    if (dialog_source) {
        HWND dialog = dialog_source();
        if (dialog && IsWindow(dialog)) return dialog;
    }
    return owner_main_window();
}
