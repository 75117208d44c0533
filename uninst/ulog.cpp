/*
 * Keeps the log as one fixed-size text, allocated zero-filled at the first append, with each line
 * ending CR LF. When a line would not fit, drop_oldest removes whole lines from the front. The
 * show callback then learns how many bytes went and which line was added. ulog_release frees the
 * buffer, and the next append allocates it again.
 */
#include "uninst/ulog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/pm.h"

namespace {

// Whole lines from the front until at least need bytes are free; the bytes dropped.
long drop_oldest(ulog* log, long need)
{
    long cut = 0;
    // Cuts whole lines until enough bytes are free; a last line without a newline goes whole.
    while (cut < log->length && ulog_size - (log->length - cut) < need) {
        const char* end = static_cast<const char*>(std::memchr(log->buffer + cut, '\n', static_cast<size_t>(log->length - cut)));
        cut = end ? static_cast<long>(end - log->buffer) + 1 : log->length;
    }
    std::memmove(log->buffer, log->buffer + cut, static_cast<size_t>(log->length - cut));
    log->length -= cut;
    log->buffer[log->length] = '\0';
    return cut;
}

}  // namespace

ulog ulog_make(ulog_show show, void* context)
{
    return ulog{nullptr, 0, show, context};
}

int16_t ulog_append(ulog* log, const char* text)
{
    if (!log->buffer) {
        log->buffer = static_cast<char*>(pm_calloc(ulog_size, 1));
        log->length = 0;
        if (!log->buffer) return 0;
    }
    const long n = static_cast<long>(std::strlen(text));
    // Room for CR LF and the terminator.
    if (n + 3 >= ulog_size) return 0;
    long dropped = 0;
    // With length 127000 and a 2000-character text, the log drops lines until at least 34003 bytes
    // are free, leaving at most 93997.
    if (n + log->length + 3 >= ulog_size) dropped = drop_oldest(log, n + 3 + ulog_size / 4);
    char* line = log->buffer + log->length;
    std::memcpy(line, text, static_cast<size_t>(n));
    log->length += n;
    log->buffer[log->length++] = '\r';
    log->buffer[log->length++] = '\n';
    log->buffer[log->length] = '\0';
    // The line points into the buffer and stays valid only until the next append.
    if (log->show) log->show(log->context, dropped, line);
    return 1;
}

int16_t ulog_line(ulog* log, const char* format, ...)
{
    char line[ulog_line_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return ulog_append(log, line);
}

void ulog_release(ulog* log)
{
    pm_free(log->buffer);
    // The buffer is set to null so that a later append allocates it again.
    log->buffer = nullptr;
    log->length = 0;
}
