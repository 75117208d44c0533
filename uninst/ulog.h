// The uninstaller's log: one text of lines, each ending CR LF, shown whole after every append.
#pragma once
#include <cstdint>

constexpr long ulog_size = 128000;     // bytes of the buffer, terminator included
constexpr int ulog_line_size = 1028;   // a formatted line, terminator included

// Receives the whole log after each append (the window sets it as the control's text).
using ulog_show = void (*)(void* context, const char* text);

struct ulog {
    char* buffer;  // allocated zero-filled at the first append
    long length;
    ulog_show show;
    void* context;
};

ulog ulog_make(ulog_show show, void* context);
// 1 when the text was added. A text that would leave fewer than 3 bytes free is dropped
// silently, as is every text when the buffer cannot be allocated.
int16_t ulog_append(ulog* log, const char* text);
// printf-style into a line of ulog_line_size bytes (a longer line is cut), then appended.
int16_t ulog_line(ulog* log, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void ulog_release(ulog* log);
