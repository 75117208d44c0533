// Queries, notices, status texts and error dialogs through which the program talks to the user.
#pragma once
#include <windows.h>

#include <cstdint>

// Yes/no query: 1 only when the user answered "&Ano"; "&Ne", Esc, the close box and every failure give 0.
int16_t ask_yes_no(const char* text);
int16_t ask_yes_no_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Notification with one "&O.K." button, centred over its owner; 1 when it was shown.
int16_t show_notice(const char* text);

// Field 0 of the main window's status line, shown as it is; nothing happens without a main window.
void show_status(const char* text);
void show_status_f(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Three-answer query: 1 "&Ano", 0 "&Ne", -1 anything else.
int16_t ask_yes_no_cancel(const char* text);
// Four-answer query: 1 "&Ano", 2 "&Vše", -1 "&Storno" or Esc, 0 otherwise.
int16_t ask_yes_no_all(const char* text);
// The same queries owned by the given window and centred over it.
int16_t ask_yes_no_owned(HWND owner, const char* text);
int16_t ask_yes_no_cancel_owned(HWND owner, const char* text);
int16_t ask_yes_no_all_owned(HWND owner, const char* text);

// The error dialog owned by the given window: a plain text, or the module-and-line text of an
// internal or a switch fault. 1 when it was shown.
int16_t error_dialog(HWND owner, const char* text);
int16_t error_dialog_fault(HWND owner, const char* module, int line);
int16_t error_dialog_switch(HWND owner, const char* module, int line);

// Answers of the queries from a dialog result (1, 2, 6, 7; 0 not started; 3 not created).
int16_t yes_no_answer(int result);
int16_t yes_no_cancel_answer(int result);
int16_t yes_no_all_answer(int result);

// Longest formatted text of the _f forms, in characters.
constexpr int dw_format_limit = 199;
