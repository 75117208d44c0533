// Application object of the window library: start-up, colour table, message loop and message pump.
#pragma once
#include <windows.h>

#include <cstdint>

class main_window;

constexpr int app_colour_count = 65;        // indices 0..64
constexpr int app_config_colour_count = 64;  // indices kept in the configuration
constexpr int app_colour_name_max = 40;

struct app_colour_entry {
    uint8_t red, green, blue;
    uint8_t index;
    COLORREF value;  // resolved for the display: nearest colour, or palette-relative
    char name[app_colour_name_max + 1];
};

// The program's instance (GetModuleHandle(nullptr) before run_app).
HINSTANCE app_instance();
// The main window, or null before it opens and after it is gone.
main_window* app_main_window();
// Sets the text of field 0..3 of the main window's status line as it is; 0 when there is none.
int16_t app_status_text(int field, const char* text);
// Resolved colour of the table; outside 0..64: internal fault, 0.
COLORREF app_colour(int index);
// Null unless the display is a 256-colour palette device.
HPALETTE app_palette();

// The message loop and the pump offer each message to this table first (none by default).
void app_set_accelerators(HACCEL table);

// Makes the program's main window object; run_app opens it. Without one a plain main_window opens.
using main_window_factory = main_window* (*)();
void app_set_main_window_factory(main_window_factory factory);

// Starts the application, runs the message loop and shuts down: the wParam of the final WM_QUIT,
// 0 when start-up fails.
int run_app(HINSTANCE instance);
// Handles every waiting message; a WM_QUIT is posted again so that the main loop ends. 1 when at
// least one message was taken.
int16_t message_pump();

// The colour table as start-up builds it: the defaults, then each configured entry of section
// "CO_color_table" (missing keys are added with their defaults), resolved for the display. The
// palette of a 256-colour palette display is returned in *palette (null otherwise).
void app_build_colour_table(app_colour_entry table[app_colour_count], HPALETTE* palette);
// Registers the library's window classes; 0 when one fails.
int16_t app_register_classes(HINSTANCE instance);
