// VELREMOV: removes an installation by its uninstall list, then leaves a batch file to remove
// its own executable and the directories that held it. One dialog window of its own class.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/pm.h"
#include "uninst/remove.h"
#include "uninst/ulog.h"
#include "uninst/velremov_ids.h"
#include "uninst/win_system.h"

namespace {

const char caption[] = "Odinstalování VELKAD";
const char warning[] =
    " Tento program VYMAŽE všechny soubory a adresáře vytvořené systémem VELKAD\n"
    " při instalaci. Pokud byla struktura adresářů změněna, odinstalace\n"
    " nemusí být úspěšná. Soubory vytvořené po instalaci uživatelem nebudou dotčeny.";
const char running[] = "Probíhá odinstalování VELKAD ...";
const char success[] = "Návrhový systém pro elektroniku VELKAD byl úspěšně odinstalován¨.";

// The program's state: one window, one log, one removal at a time.
struct program {
    HWND window = nullptr;
    bool automatic = false;
    bool removed = false;  // the last removal succeeded: the exit code says so
    ulog log{};
    win_system system;
    char own_exe[MAX_PATH] = {};
};
program app;

// Each change goes into the control as it is: putting the whole log there again for every
// line costs in proportion to its length, over a removal of thousands of files its square.
void show_log(void*, long dropped, const char* appended)
{
    const HWND control = GetDlgItem(app.window, VELREMOV_LOG);
    if (dropped) {
        SendMessageA(control, EM_SETSEL, 0, dropped);
        SendMessageA(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    }
    const LRESULT end = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(control, EM_SETSEL, end, end);
    SendMessageA(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(appended));
    SendMessageA(control, EM_LINESCROLL, 0, 5000);
}

// The long form of the executable's path, so that a start through a short name still finds
// the program's own record; GetLongPathNameA is looked up, Windows 95 has none.
void find_own_exe()
{
    const DWORD length = GetModuleFileNameA(nullptr, app.own_exe, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        app.own_exe[0] = '\0';
        return;
    }
    using long_path_fn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto long_path = kernel ? reinterpret_cast<long_path_fn>(GetProcAddress(kernel, "GetLongPathNameA")) : nullptr;
    char full[MAX_PATH];
    if (long_path) {
        const DWORD n = long_path(app.own_exe, full, MAX_PATH);
        if (n > 0 && n < MAX_PATH) strcpy(app.own_exe, full);
    }
}

// Low memory reported by the plain allocation becomes a log line.
void log_line(const char* line) { ulog_append(&app.log, line); }

// The drive and directory of the program's own executable become current.
void enter_own_directory()
{
    char directory[MAX_PATH];
    strcpy(directory, app.own_exe);
    char* slash = strrchr(directory, '\\');
    if (!slash) return;
    slash[slash == directory + 2 && directory[1] == ':' ? 1 : 0] = '\0';  // "X:\" keeps its backslash
    SetCurrentDirectoryA(directory);
}

void run_removal()
{
    SetDlgItemTextA(app.window, VELREMOV_STATUS, running);
    EnableWindow(GetDlgItem(app.window, VELREMOV_OK), FALSE);
    EnableWindow(GetDlgItem(app.window, VELREMOV_END), FALSE);
    enter_own_directory();
    uninst_state state;
    uninst_begin(&state, &app.system, &app.log, app.own_exe);
    app.removed = uninst_remove(&state) != 0;
    uninst_end(&state);
    if (app.removed) {
        SetDlgItemTextA(app.window, VELREMOV_STATUS, success);
        if (app.automatic) {
            PostMessageA(app.window, WM_COMMAND, VELREMOV_END, 0);
            return;
        }
    } else {
        SetDlgItemTextA(app.window, VELREMOV_STATUS, warning);
        EnableWindow(GetDlgItem(app.window, VELREMOV_OK), TRUE);
    }
    EnableWindow(GetDlgItem(app.window, VELREMOV_END), TRUE);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) != 0) return 0;
        if (LOWORD(wparam) == VELREMOV_OK) {
            run_removal();
            return 0;
        }
        if (LOWORD(wparam) == VELREMOV_END) {
            PostQuitMessage(0);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefDlgProcA(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance)
{
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = window_procedure;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hInstance = instance;
    cls.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(VELREMOV_ICON_LARGE));
    cls.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(VELREMOV_ICON_SMALL), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = VELREMOV_CLASS;
    return RegisterClassExA(&cls) != 0;
}

// Centred in the work area, its size kept.
void place_window()
{
    RECT area, frame;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(app.window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = (area.right - area.left) / 2 - width / 2;
    const int y = (area.bottom - area.top) / 2 - height / 2;
    SetWindowPos(app.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    // Automatic: exactly one argument, and it begins with "-r".
    app.automatic = __argc == 2 && __argv[1][0] == '-' && __argv[1][1] == 'r';
    find_own_exe();
    app.log = ulog_make(show_log, nullptr);
    pm_set_log(log_line);

    if (!register_class(instance)) {
        MessageBoxA(nullptr, "Chyba při registraci okna", VELREMOV_CLASS, MB_OK | MB_ICONERROR);
        return 1;
    }
    app.window = CreateDialogA(instance, MAKEINTRESOURCEA(VELREMOV_DIALOG), nullptr, nullptr);
    if (!app.window) {
        MessageBoxA(nullptr, "Chyba při registraci okna", VELREMOV_CLASS, MB_OK | MB_ICONERROR);
        return 1;
    }
    SetWindowTextA(app.window, caption);
    SetDlgItemTextA(app.window, VELREMOV_STATUS, warning);
    SendDlgItemMessageA(app.window, VELREMOV_LOG, EM_SETLIMITTEXT, ulog_size, 0);
    SetDlgItemTextA(app.window, VELREMOV_LOG, "");
    ulog_line(&app.log, "UNINSTALL program - VELKAD");
    place_window();
    ShowWindow(app.window, show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(app.window);
    if (app.automatic) PostMessageA(app.window, WM_COMMAND, VELREMOV_OK, 0);

    MSG message;
    int result;
    while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ulog_release(&app.log);
    // 0 only after a removal that succeeded: an installer waiting on us must not go on over
    // an installation that is still there.
    return result == 0 && app.removed ? 0 : 1;
}
