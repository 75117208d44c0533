// The log of an unattended run: UTF-8 lines, each with its time, appended to a file that is
// never truncated; a separator line opens each run. Portable, on the C library alone, so that
// the installer and the uninstaller share it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct runlog {
    FILE* file = nullptr;
};

// The local time as the log writes it before each line ("2026-12-13 08:45:56").
struct runlog_now {
    char text[24];
    runlog_now();
};

// Opens path (Windows-1250, as the system's file names) for appending; 0 when it cannot.
int16_t runlog_open(runlog* log, const char* path, const char* time);
// One event: each line of the Windows-1250 text (CR LF, LF or CR end lines; the last may have
// none) as a line of its own with the time before it. Written through at once, so that a run
// that is killed leaves every event before it.
void runlog_line(runlog* log, const char* time, const char* text);
void runlog_close(runlog* log);

// The Windows-1250 text as UTF-8, cut at a whole character to fit size (terminator included);
// the length written.
size_t runlog_utf8(const char* text, size_t length, char* out, size_t size);
