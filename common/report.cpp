/*
 * Builds the texts of error, fault and low-memory reports and passes each one to the current sink,
 * which starts as a console sink writing to standard error. Faults carry the error icon; errors
 * and low memory carry the warning icon.
 */
#include "report.h"

#include <cstdarg>
#include <cstdio>

const char report_title_error[] = " Chyba ";
const char report_title_internal[] = " Interní chyba, informujte dodavatele ";
const char report_title_switch[] = " Chyba switch, informujte dodavatele ";
const char report_text_out_of_memory[] = " Málo paměti";

namespace {

void console_sink(const char* title, const char* text, report_icon)
{
    std::fprintf(stderr, "[%s] %s\n", title, text);
    std::fflush(stderr);
}

report_sink current_sink = console_sink;

void fault(const char* title, const char* module, int line)
{
    // Holds report_fault_limit characters plus the terminator; a longer text is cut.
    char text[report_fault_limit + 1];
    report_fault_text(text, module, line);
    current_sink(title, text, report_icon::error);
}

}  // namespace

void report_fault_text(char (&text)[report_fault_limit + 1], const char* module, int line)
{
    // The line travels as a 16-bit signed value.
    std::snprintf(text, sizeof text, "Chyba v souboru %s řádek %d", module ? module : "?",
                  static_cast<int>(static_cast<int16_t>(line)));
}

report_sink report_set_sink(report_sink sink)
{
    report_sink old = current_sink;
    // Never left null, so each report function calls the sink without a check.
    current_sink = sink ? sink : console_sink;
    return old;
}

void report_error(const char* text)
{
    current_sink(report_title_error, text ? text : "", report_icon::warning);
}

void report_error_f(const char* format, ...)
{
    char text[report_error_limit + 1];
    va_list args;
    va_start(args, format);
    // A longer text is cut at report_error_limit characters.
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    current_sink(report_title_error, text, report_icon::warning);
}

void report_out_of_memory()
{
    current_sink(report_title_error, report_text_out_of_memory, report_icon::warning);
}

void report_internal_fault(const char* module, int line)
{
    fault(report_title_internal, module, line);
}

void report_switch_fault(const char* module, int line)
{
    fault(report_title_switch, module, line);
}
