// Reports to the user: errors, internal faults and low memory, in the system's own words.
// The texts are made here; a sink decides where they appear (message box, log window, console).
#pragma once
#include <cstdint>

enum class report_icon { warning, error };

// A sink shows one report and returns when the user has seen it.
using report_sink = void (*)(const char* title, const char* text, report_icon icon);

// Installs a sink (null restores the console sink); returns the previous one.
report_sink report_set_sink(report_sink sink);

// Limits of the formatted texts, in characters.
constexpr int report_error_limit = 199;
constexpr int report_fault_limit = 99;

void report_error(const char* text);
void report_error_f(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_out_of_memory();
void report_internal_fault(const char* module, int line);
void report_switch_fault(const char* module, int line);
// The text of a fault report, for reports shown some other way (the error dialog).
void report_fault_text(char (&text)[report_fault_limit + 1], const char* module, int line);

// Texts and titles, shared with the sinks and the tests that compare them.
extern const char report_title_error[];          // " Chyba "
extern const char report_title_internal[];       // " Interní chyba, informujte dodavatele "
extern const char report_title_switch[];         // " Chyba switch, informujte dodavatele "
extern const char report_text_out_of_memory[];   // " Málo paměti"

// The calling module passes its own path; the line is the report's own.
#define REPORT_FAULT(module) report_internal_fault((module), __LINE__)
#define REPORT_SWITCH(module) report_switch_fault((module), __LINE__)
