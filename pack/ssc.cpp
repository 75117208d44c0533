/*
 * Cuts the first blank-separated word off a tidied keyword line in place and stores it, truncated
 * to capacity.
 */
#include "pack/ssc.h"

#include <cstring>

#include "common/report.h"
#include "common/st.h"

namespace {

constexpr char kModule[] = "..\\pack\\ssc";

}  // namespace

int16_t ssc_take_word(char* line, char* word, int capacity)
{
    if (!line || !word || capacity <= 0 || capacity > st_max_capacity) {
        REPORT_FAULT(kModule);
        return 0;
    }
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
    st_replace_char(line, '\t', ' ');
    if (!st_trim(line)) return 0;

    size_t end = 0;
    while (line[end] && line[end] != ' ') ++end;
    // For capacity 3 and "abcdef  gh", end is 6 and kept is 3: word becomes "abc" with its
    // terminator at index 3, so word needs capacity + 1 bytes.
    const size_t kept = end < static_cast<size_t>(capacity) ? end : static_cast<size_t>(capacity);
    std::memcpy(word, line, kept);
    word[kept] = 0;

    size_t rest = end;
    while (line[rest] == ' ') ++rest;
    std::memmove(line, line + rest, std::strlen(line + rest) + 1);
    return 1;
}
