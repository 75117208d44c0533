#include "swin/wgd.h"

#include <cstdio>
#include <cstdlib>

#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/dialog.h"
#include "swin/wco.h"
#include "swin2/gdi.h"
#include "swin2/ucc_titl.h"
#include "swin2/umain.h"
#include "win/pfu.h"
#include "win/we.h"

namespace {

constexpr char kModule[] = "..\\swin\\wgd";

struct default_colour {
    const char* name;
    uint8_t red, green, blue;
};

constexpr default_colour default_colours[16] = {
    {"černá", 0, 0, 0},          {"modrá", 0, 0, 128},          {"zelená", 0, 128, 0},
    {"modrozelená", 0, 128, 128}, {"červená", 128, 0, 0},        {"fialová", 128, 0, 128},
    {"hnědá", 192, 128, 0},       {"světle šedá", 192, 192, 192}, {"tmavě šedá", 128, 128, 128},
    {"světle modrá", 0, 0, 255},  {"světle zelená", 0, 255, 0},  {"světle modrozelená", 0, 255, 255},
    {"světle červená", 255, 0, 0}, {"světle fialová", 255, 0, 255}, {"žlutá", 255, 255, 0},
    {"bílá", 255, 255, 255},
};

// Indices 15..64 are all white.
const default_colour& default_of(int index) { return default_colours[index < 15 ? index : 15]; }

struct window_app {
    HINSTANCE instance;
    main_window* main;
    HACCEL accelerators;
    app_colour_entry colours[app_colour_count];
    HPALETTE palette;
};

window_app* app = nullptr;
main_window_factory make_main_window = nullptr;

// Sets up what every program of the library needs before its entry runs, and takes it down after.
struct library_startup {
    library_startup()
    {
        mm_start(__argc, __argv);
        we_install();
        system_config = wco_create();
        function_tables = pfu_create();
    }
    ~library_startup()
    {
        if (function_tables) pfu_destroy(&function_tables);
        if (system_config) wco_destroy(&system_config);
        mm_end();
    }
};
library_startup startup;

void shut_down()
{
    if (!app) return;
    if (app->main) app->main->destroy();
    if (app->palette) DeleteObject(app->palette);
    MM_FREE(app);
    app = nullptr;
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
        main_window* main = app->main;
        if (app->accelerators && main->handle() &&
            TranslateAcceleratorA(main->handle(), app->accelerators, &msg))
            continue;
        if (dialog_translate_modeless(&msg)) continue;
        if (main->active() && main->pre_translate_key(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// Classes of the controls this program never shows; they keep their names registered.
constexpr const char* plain_classes[] = {
    "UCC_KEY_CLASS_NAME",   "TABLE_CLASS_NAME",         "TABLE_TOOLTIP_CLASS_NAME", "BMP_WINDOW_CLASS_NAME",
    "HTRACK_WINDOW_CLASS_NAME", "ROT_WINDOW_CLASS_NAME", "VTRACK_WINDOW_CLASS_NAME",
};

}  // namespace

HINSTANCE app_instance() { return app ? app->instance : GetModuleHandleA(nullptr); }

main_window* app_main_window() { return app ? app->main : nullptr; }

int16_t app_status_text(int field, const char* text)
{
    main_window* main = app_main_window();
    if (!main || !text) return 0;
    return main->status_text(field, text);
}

COLORREF app_colour(int index)
{
    if (index < 0 || index >= app_colour_count) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (app) return app->colours[index].value;
    const default_colour& c = default_of(index);
    return RGB(c.red, c.green, c.blue);
}

HPALETTE app_palette() { return app ? app->palette : nullptr; }

void app_set_accelerators(HACCEL table)
{
    if (app) app->accelerators = table;
}

void app_set_main_window_factory(main_window_factory factory) { make_main_window = factory; }

void app_build_colour_table(app_colour_entry table[app_colour_count], HPALETTE* palette)
{
    *palette = nullptr;
    for (int i = 0; i < app_colour_count; ++i) {
        const default_colour& c = default_of(i);
        table[i] = {c.red, c.green, c.blue, static_cast<uint8_t>(i), RGB(c.red, c.green, c.blue), {}};
        st_copy(table[i].name, c.name, app_colour_name_max);
    }
    if (system_config) {
        wco_select(system_config, "CO_color_table");
        for (int i = 0; i < app_config_colour_count; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "color_table_item_%02d", i);
            wco_colour_entry entry{};
            if (wco_get_colour_entry(system_config, key, &entry)) {
                table[i].red = entry.red;
                table[i].green = entry.green;
                table[i].blue = entry.blue;
                st_copy(table[i].name, entry.name, app_colour_name_max);
            } else {
                entry = {table[i].red, table[i].green, table[i].blue, {}};
                st_copy(entry.name, table[i].name, app_colour_name_max);
                wco_put_colour_entry(system_config, key, entry);
            }
        }
        wco_select(system_config, nullptr);
    }

    window_dc screen(nullptr);
    HDC dc = screen.get();
    if (dc && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, SIZEPALETTE) == 256) {
        long size = sizeof(LOGPALETTE) + (app_config_colour_count - 1) * sizeof(PALETTEENTRY);
        auto* block = static_cast<LOGPALETTE*>(MM_ALLOC(size));
        if (block) {  // without the block the program goes on without a palette
            block->palVersion = 0x300;
            block->palNumEntries = app_config_colour_count;
            for (int i = 0; i < app_config_colour_count; ++i)
                block->palPalEntry[i] = {table[i].red, table[i].green, table[i].blue, 0};
            *palette = CreatePalette(block);
            MM_FREE(block);
        }
    }
    for (int i = 0; i < app_colour_count; ++i) {
        COLORREF rgb = RGB(table[i].red, table[i].green, table[i].blue);
        if (*palette)
            table[i].value = rgb | 0x02000000;
        else
            table[i].value = dc ? GetNearestColor(dc, rgb) : rgb;
    }
}

int16_t app_register_classes(HINSTANCE instance)
{
    for (const char* name : plain_classes)
        if (!register_library_class(instance, name, DefWindowProcA, CS_DBLCLKS | CS_GLOBALCLASS, COLOR_WINDOW + 1))
            return 0;
    return title_register_class(instance);
}

int run_app(HINSTANCE instance)
{
    app = static_cast<window_app*>(MM_CALLOC(1, sizeof(window_app)));
    if (!app) {
        report_out_of_memory();
        return 0;
    }
    app->instance = instance;
    app_build_colour_table(app->colours, &app->palette);
    if (!app_register_classes(instance)) {
        shut_down();
        return 0;
    }
    app->main = make_main_window ? make_main_window() : new main_window;
    if (!app->main || !app->main->open()) {
        shut_down();
        return 0;
    }
    int code = message_loop();
    shut_down();
    return code;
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
        main_window* main = app_main_window();
        if (app && app->accelerators && main && main->handle() &&
            TranslateAcceleratorA(main->handle(), app->accelerators, &msg))
            continue;
        if (dialog_translate_modal(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return taken;
}
