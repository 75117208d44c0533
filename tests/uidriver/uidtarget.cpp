// A small program for the UI driver's own tests: a main window, a modal dialog and message boxes.
// Arguments: "box" shows a box before the main window; "quit" ends at once with code 5; "child"
// starts a copy of itself without arguments and shows "potomek <process id>" as the result.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Must match the test's ids; dialog_template is the resource id of the query dialog, and id_no
// equals IDNO.
enum : int {
    id_args = 10, id_dir = 11, id_edit = 12, id_option = 13, id_query = 14, id_message = 15,
    id_disabled = 16, id_result = 17, id_two = 19, id_hang = 20,
    dialog_template = 200, id_question = 100, id_answer = 101, id_remember = 102, id_no = 7,
};

// Set in WinMain before the message loop runs; query_proc writes its answer line here.
HWND result_text;

INT_PTR CALLBACK query_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowTextA(dialog, "Dotaz");
        SetDlgItemTextA(dialog, id_question, "Opravdu pokračovat?");
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // Only the three ending buttons close the dialog; the edit and check box also send
        // WM_COMMAND and fall through with FALSE to the dialog's default handling.
        if (id != IDOK && id != IDCANCEL && id != id_no) return FALSE;
        // GetDlgItemTextA stops at 99 characters plus the terminator; snprintf below likewise cuts
        // the line at 199.
        char answer[100];
        GetDlgItemTextA(dialog, id_answer, answer, sizeof answer);
        char line[200];
        std::snprintf(line, sizeof line, "výsledek %d, text '%s', zaškrtnuto %d", id, answer,
                      static_cast<int>(IsDlgButtonChecked(dialog, id_remember)));
        SetWindowTextA(result_text, line);
        EndDialog(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

// atoi gives 0 for empty or non-numeric text, so a window closed without touching the edit exits
// with 0, as the child test expects.
int exit_code(HWND main)
{
    char text[20];
    GetDlgItemTextA(main, id_edit, text, sizeof text);
    return std::atoi(text);
}

LRESULT CALLBACK main_proc(HWND main, UINT msg, WPARAM wp, LPARAM lp)
{
    const UINT box_style = MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND;
    switch (msg) {
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case id_query:
            // DialogBoxParamA runs its own message loop and returns only after EndDialog.
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog_template), main,
                            query_proc, 0);
            return 0;
        case id_message: {
            char text[200];
            GetDlgItemTextA(main, id_edit, text, sizeof text);
            MessageBoxA(main, text, "Zpráva", box_style);
            return 0;
        }
        case id_two:
            MessageBoxA(main, "jedna", "První", MB_OK | MB_ICONERROR);
            // Shown only after the first MessageBoxA returns, so the two boxes never stand
            // together.
            MessageBoxA(main, "dvě", "Druhá", box_style);
            return 0;
        case id_hang:
            // Blocks the only thread, so no message is served afterwards.
            Sleep(INFINITE);
            return 0;
        }
        break;
    // The children still exist during WM_DESTROY, so the edit can be read; the posted value comes
    // back as msg.wParam and WinMain returns it.
    case WM_DESTROY:
        PostQuitMessage(exit_code(main));
        return 0;
    }
    return DefWindowProcA(main, msg, wp, lp);
}

HWND child(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int w)
{
    // A child window's id is passed in the HMENU argument; every control here is 24 pixels high.
    return CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                         nullptr);
}

// A copy of this program, as an installer starts another program; returns its process id or 0.
DWORD start_copy()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // The command line holds only the quoted path, so the copy gets no arguments and starts no
    // copy of its own.
    std::wstring command = L"\"" + std::wstring(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 0;
    // Closing both handles leaves the copy running; only its id is kept.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring args;
    // argv[0] is skipped; arguments are joined with '|', so an empty argument still adds a bar.
    for (int i = 1; i < argc; ++i) args += (i > 1 ? L"|" : L"") + std::wstring(argv[i]);
    // Matches only when "quit" is the sole argument.
    if (args == L"quit") return 5;
    // The box has no owner and blocks here; the main window is made only after it is closed.
    if (args == L"box") MessageBoxA(nullptr, "Nečekaná zpráva", "Pozor", MB_OK | MB_ICONWARNING);

    WNDCLASSA wc{};
    wc.lpfnWndProc = main_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "UIDTARGET_MAIN";
    // A system colour index plus one is the brush value that class backgrounds take.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    HWND main = CreateWindowA("UIDTARGET_MAIN", "Zkušební okno – řízení", WS_OVERLAPPEDWINDOW, 50, 50,
                              520, 300, nullptr, nullptr, instance, nullptr);
    HWND args_text = child(main, "STATIC", "", 0, id_args, 10, 10, 480);
    SetWindowTextW(args_text, args.c_str());
    wchar_t dir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, dir);
    SetWindowTextW(child(main, "STATIC", "", 0, id_dir, 10, 40, 480), dir);
    child(main, "EDIT", "", WS_BORDER | WS_TABSTOP, id_edit, 10, 70, 200);
    child(main, "BUTTON", "&Volba", BS_AUTOCHECKBOX | WS_TABSTOP, id_option, 220, 70, 100);
    child(main, "BUTTON", "&Dotaz", WS_TABSTOP, id_query, 10, 100, 100);
    child(main, "BUTTON", "&Zpráva", WS_TABSTOP, id_message, 120, 100, 100);
    child(main, "BUTTON", "Zakázáno", WS_TABSTOP | WS_DISABLED, id_disabled, 230, 100, 100);
    child(main, "BUTTON", "D&vě", WS_TABSTOP, id_two, 340, 100, 100);
    child(main, "BUTTON", "Zaseknout", WS_TABSTOP, id_hang, 10, 130, 100);
    result_text = child(main, "STATIC", "", 0, id_result, 10, 160, 480);
    if (args == L"child") {
        char line[40];
        std::snprintf(line, sizeof line, "potomek %lu", static_cast<unsigned long>(start_copy()));
        SetWindowTextA(result_text, line);
    }
    ShowWindow(main, SW_SHOW);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // IsDialogMessageA gives the main window dialog-style keys: Tab between controls and Alt
        // with a marked letter.
        if (IsDialogMessageA(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
