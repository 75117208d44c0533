// What the full-drive test programs share: the captured reports, the checks and the filler.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "common/report.h"

namespace diskfull {

inline std::vector<std::string> reports;
inline int failures = 0;

inline void capture(const char*, const char* text, report_icon) { reports.push_back(text); }

inline void check(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

inline bool exists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// Writes until the drive refuses; returns the bytes written.
inline long fill_drive(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    std::setvbuf(f, nullptr, _IONBF, 0);
    static const char block[512] = {};
    long total = 0;
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) total += sizeof block;
    while (std::fwrite(block, 1, 1, f) == 1) ++total;
    std::fclose(f);
    return total;
}

// The program's last line and exit status.
inline int result()
{
    std::printf(failures ? "%d checks failed\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}

}  // namespace diskfull
