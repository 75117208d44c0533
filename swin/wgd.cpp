/*
 * Keeps one process-wide application context holding the instance, a 65-entry colour table and an
 * optional palette. app_context_open closes any earlier context, allocates a zeroed one and fills
 * it through app_build_colour_table, and app_context_close deletes the palette and frees the
 * block. While no context is open, the readers fall back to GetModuleHandleA, the built-in
 * defaults or a null palette. The table starts from sixteen named defaults, takes entries 0..63
 * from the configuration section "CO_color_table", and then resolves each colour for the screen.
 */
#include "swin/wgd.h"

#include <cstdio>
#include <cstdlib>

#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wco.h"
#include "swin2/gdi.h"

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

// The version a LOGPALETTE of the Win32 API carries.
constexpr WORD logical_palette_version = 0x300;

struct app_context {
    HINSTANCE instance;
    app_colour_entry colours[app_colour_count];
    HPALETTE palette;
};

app_context* context = nullptr;

static_assert(PALETTERGB(1, 2, 3) == (0x02000000 | RGB(1, 2, 3)), "palette-relative colour");

}  // namespace

int16_t app_context_open(HINSTANCE instance)
{
    // Closing first means a repeated open frees the earlier block and palette instead of dropping
    // them.
    app_context_close();
    context = static_cast<app_context*>(MM_CALLOC(1, sizeof(app_context)));
    if (!context) {
        report_out_of_memory();
        return 0;
    }
    context->instance = instance;
    app_build_colour_table(context->colours, &context->palette);
    return 1;
}

void app_context_close()
{
    if (!context) return;
    if (context->palette) DeleteObject(context->palette);
    MM_FREE(context);
    context = nullptr;
}

HINSTANCE app_instance() { return context ? context->instance : GetModuleHandleA(nullptr); }

COLORREF app_colour(int index)
{
    if (index < 0 || index >= app_colour_count) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // An open context returns the display-resolved value, while the fallback below gives the plain
    // RGB of the default.
    if (context) return context->colours[index].value;
    const default_colour& c = default_of(index);
    return RGB(c.red, c.green, c.blue);
}

HPALETTE app_palette() { return context ? context->palette : nullptr; }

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
        // Only indices 0..63 are configured, so entry 64 keeps its default white.
        for (int i = 0; i < app_config_colour_count; ++i) {
            char key[32];
            // Index 7, for example, gives the key "color_table_item_07".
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
                // A missing key is written back with the default, so the section becomes complete
                // after one start.
                wco_put_colour_entry(system_config, key, entry);
            }
        }
        // Clears the section selection made above.
        wco_select(system_config, nullptr);
    }

    window_dc screen(nullptr);
    HDC dc = screen.get();
    // Only a display with a 256-entry hardware palette gets a logical palette.
    if (dc && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, SIZEPALETTE) == 256) {
        // LOGPALETTE already contains one PALETTEENTRY, so 64 entries need the header plus 63
        // more.
        long size = sizeof(LOGPALETTE) + (app_config_colour_count - 1) * sizeof(PALETTEENTRY);
        auto* block = static_cast<LOGPALETTE*>(MM_ALLOC(size));
        if (block) {  // without the block the program goes on without a palette
            block->palVersion = logical_palette_version;
            block->palNumEntries = app_config_colour_count;
            for (int i = 0; i < app_config_colour_count; ++i)
                block->palPalEntry[i] = {table[i].red, table[i].green, table[i].blue, 0};
            *palette = CreatePalette(block);
            MM_FREE(block);
        }
    }
    // With a palette, PALETTERGB lets GDI match against it. Without one, the nearest colour of the
    // screen DC is used, or the raw RGB when no DC was obtained.
    for (int i = 0; i < app_colour_count; ++i) {
        COLORREF rgb = RGB(table[i].red, table[i].green, table[i].blue);
        if (*palette)
            table[i].value = PALETTERGB(table[i].red, table[i].green, table[i].blue);
        else
            table[i].value = dc ? GetNearestColor(dc, rgb) : rgb;
    }
}
