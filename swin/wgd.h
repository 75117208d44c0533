// Application context of the window library: the program's instance, the colour table and the
// palette. The windows read it; the runner (swin/wrun.h) opens it at start-up and closes it at the end.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int app_colour_count = 65;        // indices 0..64
constexpr int app_config_colour_count = 64;  // indices kept in the configuration
constexpr int app_colour_name_max = 40;

struct app_colour_entry {
    uint8_t red, green, blue;
    uint8_t index;
    COLORREF value;  // resolved for the display: nearest colour, or palette-relative
    char name[app_colour_name_max + 1];
};

// Records the instance and builds the colour table and palette; 0 after the low-memory report.
int16_t app_context_open(HINSTANCE instance);
// Deletes the palette and forgets the context.
void app_context_close();

// The program's instance (GetModuleHandle(nullptr) while no context is open).
HINSTANCE app_instance();
// Resolved colour of the table (the defaults while no context is open); outside 0..64: internal
// fault, 0.
COLORREF app_colour(int index);
// Null unless the display is a 256-colour palette device.
HPALETTE app_palette();

// The colour table as start-up builds it: the defaults, then each configured entry of section
// "CO_color_table" (missing keys are added with their defaults), resolved for the display. The
// palette of a 256-colour palette display is returned in *palette (null otherwise).
void app_build_colour_table(app_colour_entry table[app_colour_count], HPALETTE* palette);
