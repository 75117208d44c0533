// Shows the program's reports as message boxes over a main window. Each press of "&Další" raises
// the next one: a formatted error longer than its limit, an internal fault, low memory, a switch
// fault, and last a modal dialog that raises an error over itself. Field 100 of the main window
// (and of the dialog) tells how many reports have returned; the exit code is their number. A
// second, modeless window stands for the other windows of the program.
#include <windows.h>

#include <string>

#include "common/report.h"
#include "swin/owner.h"
#include "win/startup.h"

namespace {

constexpr UINT msg_start = WM_APP;
constexpr int id_progress = 100;
constexpr int id_next = 101;
constexpr int dialog_template = 300;

int reports_done = 0;
HWND open_dialog = nullptr;

void report_returned(HWND field_owner)
{
    ++reports_done;
    SetDlgItemTextA(field_owner, id_progress, ("po hlášení " + std::to_string(reports_done)).c_str());
}

HWND current_dialog() { return open_dialog; }

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        open_dialog = dialog;
        SetWindowTextA(dialog, "Otevřený dialog");
        SetDlgItemTextA(dialog, id_progress, "Dialog je otevřen");
        PostMessageA(dialog, msg_start, 0, 0);
        return TRUE;
    case msg_start:
        report_error("Hlášení nad otevřeným dialogem");
        report_returned(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            open_dialog = nullptr;
            EndDialog(dialog, LOWORD(wparam));
        }
        return TRUE;
    }
    return FALSE;
}

void raise_next(HWND main)
{
    static int step = 0;
    switch (++step) {
    case 1: {
        std::string path = "C:\\";
        for (int i = 0; i < 40; ++i) path += "ďábel\\";
        report_error_f("Soubor %s nelze otevřít", path.c_str());
        break;
    }
    case 2: report_internal_fault("..\\win\\we", 142); break;
    case 3: report_out_of_memory(); break;
    case 4: report_switch_fault("..\\inst\\inst", 310); break;
    case 5:
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog_template), main,
                        dialog_procedure, 0);
        return;
    default: return;
    }
    report_returned(main);
}

LRESULT CALLBACK main_procedure(HWND main, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == id_next) raise_next(main);
        return 0;
    case WM_DESTROY:
        if (main != owner_main_window()) return 0;
        owner_set_main_window(nullptr);
        PostQuitMessage(reports_done);
        return 0;
    }
    return DefWindowProcA(main, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    app_startup startup(__argc, __argv);
    WNDCLASSA wc{};
    wc.lpfnWndProc = main_procedure;
    wc.hInstance = instance;
    wc.lpszClassName = "REPORTDEMO_MAIN";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    HWND main = CreateWindowA("REPORTDEMO_MAIN", "Ukázka hlášení", WS_OVERLAPPEDWINDOW, 40, 40, 500,
                              200, nullptr, nullptr, instance, nullptr);
    CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 400, 24, main,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_progress)), instance, nullptr);
    CreateWindowA("REPORTDEMO_MAIN", "Pomocné okno", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 560,
                  40, 300, 120, main, nullptr, instance, nullptr);
    CreateWindowA("BUTTON", "&Další", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 50, 100, 24, main,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_next)), instance, nullptr);
    owner_set_main_window(main);
    owner_set_dialog_source(current_dialog);
    ShowWindow(main, SW_SHOW);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
