// Raises one of the program's queries, notices or error dialogs over a plain main window, as
// often as its second argument says (once by default), and exits with 100 + the last answer. Each
// answer is appended to the main window's field 200, so that a test driving it from outside sees
// what every answer of the user gave.
// While a dialog is open, messages posted to the main window raise an error report (WM_APP + 1) or
// a run of a dialog whose template does not exist (WM_APP + 2); the second writes "result before
// after" (its result and the number of open modal dialogs around it) into field 200.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "swin/dialog.h"
#include "swin/owner.h"
#include "win/dw_wm.h"
#include "win/startup.h"

namespace {

constexpr UINT msg_start = WM_APP;
constexpr UINT msg_report = WM_APP + 1;
constexpr UINT msg_missing_template = WM_APP + 2;
constexpr int id_result = 200;
constexpr int missing_template_id = 999;
constexpr char probe_class[] = "VEL_DIALOG_PROBE";

struct action {
    const char* name;
    int (*run)(HWND main);
};

const action actions[] = {
    {"yesno", [](HWND) -> int { return ask_yes_no("Pokračovat v instalaci?"); }},
    {"yesno-f", [](HWND) -> int { return ask_yes_no_f("Soubor %s nenalezen, vynechat", "A:\\DATA\\LIB.D32"); }},
    {"yesno-owned", [](HWND main) -> int { return ask_yes_no_owned(main, "Pokračovat v instalaci?"); }},
    {"notice", [](HWND) -> int { return show_notice("Vlož DISK2"); }},
    {"three", [](HWND) -> int { return ask_yes_no_cancel("Uložit změny?"); }},
    {"four", [](HWND) -> int { return ask_yes_no_all("Přepsat soubor?"); }},
    {"error", [](HWND main) -> int { return error_dialog(main, "Chyba při kopírování souboru A:\\X.DAT"); }},
    {"fault", [](HWND main) -> int { return error_dialog_fault(main, "..\\inst\\inst", 321); }},
    {"switch", [](HWND main) -> int { return error_dialog_switch(main, "..\\inst\\ifl", 77); }},
};

const action* chosen = nullptr;
int repeats = 1;
HWND result_field = nullptr;

void append_answer(int answer)
{
    char text[512];
    const int used = GetWindowTextA(result_field, text, sizeof text);
    std::snprintf(text + used, sizeof text - used, used ? " %d" : "%d", answer);
    SetWindowTextA(result_field, text);
}

void run_missing_template()
{
    const int before = dialog_modal_count();
    dialog_box missing(missing_template_id);
    const int result = missing.run_modal();
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d", result, before, dialog_modal_count());
    SetWindowTextA(result_field, text);
}

LRESULT CALLBACK probe_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case msg_start: {
        int answer = 0;
        for (int i = 0; i < repeats; ++i) append_answer(answer = chosen->run(window));
        DestroyWindow(window);
        PostQuitMessage(100 + answer);
        return 0;
    }
    case msg_report:
        report_error("Zkušební hlášení");
        return 0;
    case msg_missing_template:
        run_missing_template();
        return 0;
    case WM_DESTROY:
        owner_set_main_window(nullptr);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    app_startup startup(__argc, __argv);
    if (__argc != 2 && __argc != 3) return 1;
    for (const action& a : actions)
        if (std::strcmp(a.name, __argv[1]) == 0) chosen = &a;
    if (__argc == 3) repeats = std::atoi(__argv[2]);
    if (!chosen || repeats < 1) return 1;

    WNDCLASSA wc{};
    wc.lpfnWndProc = probe_procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = probe_class;
    if (!RegisterClassA(&wc)) return 1;
    // Top left, so that centring over it differs from centring in the work area; wider than the
    // dialogs, so that centring over it needs no clamping.
    HWND main = CreateWindowA(probe_class, "Zkouška dialogů", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 400,
                              nullptr, nullptr, instance, nullptr);
    if (!main) return 1;
    result_field = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, main,
                                 reinterpret_cast<HMENU>(id_result), instance, nullptr);
    owner_set_main_window(main);
    PostMessageA(main, msg_start, 0, 0);

    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        if (dialog_translate_modeless(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
