#include "swin/wrun.h"

#include "common/report.h"
#include "swin/dialog.h"
#include "swin/sbar.h"
#include "swin/wgd.h"
#include "swin2/scr1.h"
#include "swin2/ucc_titl.h"
#include "swin2/umain.h"

namespace {

// Fault reports of the runner keep the path they had when it was one module with the context.
constexpr char kModule[] = "..\\swin\\wgd";

struct runner {
    main_window* main = nullptr;
    HACCEL accelerators = nullptr;
    bool running = false;
};

runner app;
main_window_factory make_main_window = nullptr;

// Where a message is offered before it is dispatched: the loop offers it to the modeless dialog
// and the top child's keys, the pump to the modal dialogs.
enum class loop_kind { main_loop, pump };

// Non-zero when the message was consumed and must not be dispatched.
bool pre_translate(MSG* msg, loop_kind kind)
{
    main_window* main = app.main;
    if (app.accelerators && main && main->handle() && TranslateAcceleratorA(main->handle(), app.accelerators, msg))
        return true;
    if (kind == loop_kind::pump) return dialog_translate_modal(msg) != 0;
    if (dialog_translate_modeless(msg)) return true;
    return main && main->active() && main->pre_translate_key(msg);
}

int message_loop()
{
    MSG msg{};
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) {
            REPORT_FAULT(kModule);
            return 0;
        }
        if (pre_translate(&msg, loop_kind::main_loop)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void shut_down()
{
    if (app.main) app.main->destroy();
    app.main = nullptr;
    app.accelerators = nullptr;
    app.running = false;
    app_context_close();
}

// Classes of the controls this program never shows; they keep their names registered.
constexpr const char* plain_classes[] = {
    "UCC_KEY_CLASS_NAME",   "TABLE_CLASS_NAME",         "TABLE_TOOLTIP_CLASS_NAME", "BMP_WINDOW_CLASS_NAME",
    "HTRACK_WINDOW_CLASS_NAME", "ROT_WINDOW_CLASS_NAME", "VTRACK_WINDOW_CLASS_NAME",
};

}  // namespace

main_window* app_main_window() { return app.main; }

int16_t app_status_text(int field, const char* text)
{
    main_window* main = app_main_window();
    if (!main || !text) return 0;
    return main->status_text(field, text);
}

int16_t app_status_share(int field, int percent)
{
    main_window* main = app_main_window();
    return main ? main->status_share(field, percent) : 0;
}

void app_set_accelerators(HACCEL table)
{
    if (app.running) app.accelerators = table;
}

void app_set_main_window_factory(main_window_factory factory) { make_main_window = factory; }

int16_t app_register_classes(HINSTANCE instance)
{
    for (const char* name : plain_classes)
        if (!register_library_class(instance, name, DefWindowProcA, CS_DBLCLKS | CS_GLOBALCLASS, COLOR_WINDOW + 1))
            return 0;
    return title_register_class(instance);
}

int run_app(HINSTANCE instance)
{
    if (!app_context_open(instance)) return 0;
    app.running = true;
    if (!app_register_classes(instance)) {
        shut_down();
        return 0;
    }
    app.main = make_main_window ? make_main_window() : new main_window;
    if (!app.main || !app.main->open()) {
        shut_down();
        return 0;
    }
    int code = message_loop();
    shut_down();
    return code;
}

void app_store_defaults()
{
    app_colour_entry colours[app_colour_count];
    HPALETTE palette = nullptr;
    app_build_colour_table(colours, &palette);
    if (palette) DeleteObject(palette);
    // Their constructors read the settings, putting the defaults of those that are missing.
    { status_line widths; }
    { form_window font; }
    char face[LF_FACESIZE];
    title_config_face(face);
}

int16_t message_pump()
{
    int16_t taken = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        taken = 1;
        if (msg.message == WM_QUIT) {
            // The main loop must still see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (pre_translate(&msg, loop_kind::pump)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return taken;
}
