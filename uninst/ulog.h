// The uninstaller's log: one text of lines, each ending CR LF. When it is full the oldest lines
// give way, so that the newest ones (every failure and the verdict) are always there.
#pragma once
#include <cstdint>

constexpr long ulog_size = 128000;     // bytes of the buffer, terminator included
constexpr int ulog_line_size = 1028;   // a formatted line, terminator included

// Receives each change of the log: how many bytes went from its front, then the appended line
// with its CR LF. The window applies them to its control instead of setting the whole text.
using ulog_show = void (*)(void* context, long dropped, const char* appended);

struct ulog {
    char* buffer;  // allocated zero-filled at the first append
    long length;
    ulog_show show;
    void* context;
};

ulog ulog_make(ulog_show show, void* context);
// 1 when the text was added; 0 for a text longer than the whole log, or when the buffer cannot
// be allocated. Room is made by dropping the oldest lines, a quarter of the log at a time.
int16_t ulog_append(ulog* log, const char* text);
// printf-style into a line of ulog_line_size bytes (a longer line is cut), then appended.
int16_t ulog_line(ulog* log, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void ulog_release(ulog* log);
