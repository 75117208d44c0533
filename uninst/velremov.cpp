// VELREMOV: removes an installation by its uninstall list, then leaves a batch file to remove
// its own executable and the directories that held it. One dialog window of its own class.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/pm.h"
#include "common/runlog.h"
#include "common/version.h"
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

// The program's state: one window (none when silent), one log, one removal at a time.
struct program {
    HWND window = nullptr;
    bool automatic = false;
    bool silent = false;     // /S: no window at all, the log goes to a file
    runlog file_log;         // /S, or /LOG= in any mode
    bool removed = false;  // the last removal succeeded: the exit code says so
    ulog log{};
    win_system system;
    char own_exe[MAX_PATH] = {};
};
program app;

// The log shown at a steady pace: the changes of the log wait here and go into the control
// together at most every log_pace_ms, and all of them when the removal ends. A change of the
// control scrolls and paints through the display, which for every line of a removal of
// thousands of files is most of its time. Each change is applied to what the control shows, not
// by putting the whole log there again, which over many lines costs the square of their number.
// The log is always the control's text and the pending lines, less the pending drop from the front.
constexpr DWORD log_pace_ms = 50;
struct log_view {
    char pending[ulog_size];
    long pending_length = 0;
    long dropped = 0;
    DWORD shown_at = 0;
};
log_view view;

void show_pending()
{
    view.shown_at = GetTickCount();
    if (!app.window || (!view.pending_length && !view.dropped)) return;
    const HWND control = GetDlgItem(app.window, VELREMOV_LOG);
    const long shown = static_cast<long>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    long skip = 0;  // a drop that reaches past the control's text into the pending lines
    if (view.dropped) {
        const long cut = view.dropped < shown ? view.dropped : shown;
        SendMessageA(control, EM_SETSEL, 0, cut);
        SendMessageA(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
        skip = view.dropped - cut;
    }
    view.pending[view.pending_length] = '\0';
    const LRESULT end = SendMessageA(control, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(control, EM_SETSEL, end, end);
    SendMessageA(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(view.pending + skip));
    SendMessageA(control, EM_LINESCROLL, 0, 5000);
    view.pending_length = 0;
    view.dropped = 0;
}

void show_log(void*, long dropped, const char* appended)
{
    runlog_line(&app.file_log, runlog_now().text, appended);
    if (!app.window) return;
    const long n = static_cast<long>(strlen(appended));
    if (view.pending_length + n >= ulog_size) show_pending();
    view.dropped += dropped;
    memcpy(view.pending + view.pending_length, appended, static_cast<size_t>(n));
    view.pending_length += n;
    if (GetTickCount() - view.shown_at >= log_pace_ms) show_pending();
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
    show_pending();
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

bool switch_is(const char* argument, const char* name, size_t length)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, argument, static_cast<int>(length), name,
                          static_cast<int>(length)) == CSTR_EQUAL;
}

// The switches of an unattended removal, apart from the arguments of the window's modes.
struct command_line {
    const char* log_path = nullptr;
    const char* bad = nullptr;  // what a silent run cannot take
    int rest = 0;               // arguments that are neither /S nor /LOG=
    const char* first_rest = nullptr;
};

command_line scan(int argc, char** argv)
{
    command_line c;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (strlen(a) == 2 && switch_is(a, "/S", 2)) {
            app.silent = true;
        } else if (strlen(a) > 5 && switch_is(a, "/LOG=", 5)) {
            c.log_path = a + 5;
        } else {
            if (!c.rest++) c.first_rest = a;
            if (!c.bad) c.bad = a;
        }
    }
    // Automatic: exactly one argument, and it begins with "-r".
    app.automatic = c.rest == 1 && c.first_rest[0] == '-' && c.first_rest[1] == 'r';
    return c;
}

// /S: the removal at once, without a window, every line to the log file; the exit code is the
// outcome, 2 for a command line it cannot take.
int run_silent(const command_line& c)
{
    ulog_line(&app.log, "VELREMOV %d.%03d-%03d: %s", product_major, product_minor, product_build, GetCommandLineA());
    int code;
    if (c.bad && !app.automatic) {
        ulog_line(&app.log, "Neznámý přepínač %s", c.bad);
        code = 2;
    } else {
        enter_own_directory();
        uninst_state state;
        uninst_begin(&state, &app.system, &app.log, app.own_exe);
        app.removed = uninst_remove(&state) != 0;
        uninst_end(&state);
        code = app.removed ? 0 : 1;
    }
    ulog_line(&app.log, "Návratový kód %d", code);
    ulog_release(&app.log);
    runlog_close(&app.file_log);
    return code;
}

// The log file named by /LOG=, else in silent mode VELREMOV.log in the temporary folder.
void open_file_log(const command_line& c)
{
    char path[MAX_PATH];
    if (c.log_path) {
        snprintf(path, sizeof path, "%s", c.log_path);
    } else {
        if (!app.silent) return;
        const DWORD n = GetTempPathA(MAX_PATH, path);
        if (n == 0 || n + sizeof "VELREMOV.log" > MAX_PATH) return;
        strcat(path, "VELREMOV.log");
    }
    runlog_open(&app.file_log, path, runlog_now().text);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const command_line c = scan(__argc, __argv);
    find_own_exe();
    app.log = ulog_make(show_log, nullptr);
    pm_set_log(log_line);
    open_file_log(c);
    if (app.silent) return run_silent(c);

    if (register_class(instance)) app.window = CreateDialogA(instance, MAKEINTRESOURCEA(VELREMOV_DIALOG), nullptr, nullptr);
    if (!app.window) {
        // No desktop to show a window on (a deployment service, say): the automatic mode
        // removes as /S does, so that the installer that started it is not left waiting.
        if (app.automatic) {
            app.silent = true;
            if (!app.file_log.file) open_file_log(c);
            return run_silent(c);
        }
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
    runlog_close(&app.file_log);
    // 0 only after a removal that succeeded: an installer waiting on us must not go on over
    // an installation that is still there.
    return result == 0 && app.removed ? 0 : 1;
}
