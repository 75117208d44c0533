// Runner of the window library: start-up, the message loop and the message pump.
#pragma once
#include <windows.h>

#include <cstdint>

class main_window;

// The main window, or null before it opens and after it is gone.
main_window* app_main_window();
// Sets the text of field 0..3 of the main window's status line as it is; 0 when there is none.
int16_t app_status_text(int field, const char* text);
// A share (0..100, negative for none) of the field drawn as a bar behind its text.
int16_t app_status_share(int field, int percent);

// The message loop and the pump offer each message to this table first (none by default).
void app_set_accelerators(HACCEL table);

// Makes the program's main window object; run_app opens it. Without one a plain main_window opens.
using main_window_factory = main_window* (*)();
void app_set_main_window_factory(main_window_factory factory);

// Opens the application context, registers the classes, opens the main window, runs the message
// loop and shuts down: the wParam of the final WM_QUIT, 0 when start-up fails.
int run_app(HINSTANCE instance);
// Puts into the configuration store what the library's windows put there as they are made (the
// colour table, the status line's field widths, the form font, the title face), for a run that
// opens no window and must still write the configuration a windowed run writes.
void app_store_defaults();
// Handles every waiting message; a WM_QUIT is posted again so that the main loop ends. 1 when at
// least one message was taken.
int16_t message_pump();

// Registers the library's window classes; 0 when one fails.
int16_t app_register_classes(HINSTANCE instance);
