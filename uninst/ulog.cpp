#include "uninst/ulog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/pm.h"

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
    // Room for CR LF and the terminator; a full log loses the newest lines, not the oldest.
    if (n + log->length + 3 >= ulog_size) return 0;
    std::memcpy(log->buffer + log->length, text, static_cast<size_t>(n));
    log->length += n;
    log->buffer[log->length++] = '\r';
    log->buffer[log->length++] = '\n';
    log->buffer[log->length] = '\0';
    if (log->show) log->show(log->context, log->buffer);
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
    log->buffer = nullptr;
    log->length = 0;
}
