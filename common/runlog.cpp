#include "common/runlog.h"

#include <cstring>
#include <ctime>

namespace {

// Windows-1250 0x80..0xFF as Unicode; 0 where the code page has no character.
const unsigned short high[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

void put_line(FILE* file, const char* time, const char* text, size_t length)
{
    char utf8[4 * 1100];
    const size_t n = runlog_utf8(text, length, utf8, sizeof utf8);
    std::fprintf(file, "%s %.*s\r\n", time, static_cast<int>(n), utf8);
}

}  // namespace

runlog_now::runlog_now()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    if (!t || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", t)) std::strcpy(text, "????-??-?? ??:??:??");
}

size_t runlog_utf8(const char* text, size_t length, char* out, size_t size)
{
    size_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = c < 0x80 ? c : high[c - 0x80];
        if (!code) code = '?';
        char bytes[3];
        size_t width;
        if (code < 0x80) {
            bytes[0] = static_cast<char>(code);
            width = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            width = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            width = 3;
        }
        if (n + width + 1 > size) break;
        std::memcpy(out + n, bytes, width);
        n += width;
    }
    if (size) out[n] = '\0';
    return n;
}

int16_t runlog_open(runlog* log, const char* path, const char* time)
{
    log->file = std::fopen(path, "ab");
    if (!log->file) return 0;
    std::fprintf(log->file, "%s ----------------------------------------\r\n", time);
    std::fflush(log->file);
    return 1;
}

void runlog_line(runlog* log, const char* time, const char* text)
{
    if (!log->file) return;
    const char* p = text;
    do {
        const size_t n = std::strcspn(p, "\r\n");
        put_line(log->file, time, p, n);
        p += n;
        if (*p == '\r' && p[1] == '\n') ++p;
        if (*p) ++p;
    } while (*p);
    std::fflush(log->file);
}

void runlog_close(runlog* log)
{
    if (log->file) std::fclose(log->file);
    log->file = nullptr;
}
