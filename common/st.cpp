/*
 * Bounded string operations on caller buffers, and heap strings through the memory manager.
 * Capacities count characters without the terminator, so a buffer of capacity n needs n + 1 bytes.
 * Bad arguments raise a fault report and return 0 or null. Case and diacritics go through the cz
 * functions, and st_collate builds its dictionary order on them.
 */
#include "common/st.h"

#include <climits>
#include <cstring>

#include "common/cz.h"
#include "common/mm.h"
#include "common/report.h"

namespace {

constexpr char kModule[] = "..\\common\\st";

// A capacity of 0 means unbounded in st_copy and st_append; st_pad rejects it.
bool capacity_ok(int n) { return n >= 0 && n <= st_max_capacity; }

unsigned char upper_of(char c)
{
    cz_upper_char(&c);
    return static_cast<unsigned char>(c);
}

unsigned char plain_of(char c)
{
    cz_strip_char(&c);
    return static_cast<unsigned char>(c);
}

}  // namespace

int16_t st_alloc(int n, char** out)
{
    // Lengths come from st_len, so they may pass the capacity limit; n + 1 must still fit.
    if (!out || n < 0 || n == INT_MAX) {
        REPORT_FAULT(kModule);
        return 0;
    }
    *out = static_cast<char*>(mm_calloc(static_cast<long>(n) + 1, 1, kModule, __LINE__));
    // The low-memory report is made here, so callers only see 0.
    if (!*out) {
        report_out_of_memory();
        return 0;
    }
    return 1;
}

void st_free(char** string)
{
    if (!string) {
        REPORT_FAULT(kModule);
        return;
    }
    mm_free(*string, kModule, __LINE__);
    *string = nullptr;
}

int16_t st_dup(const char* source, char** out)
{
    if (!source || !out) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const int n = st_len(source);
    if (!st_alloc(n, out)) return 0;
    std::memcpy(*out, source, static_cast<size_t>(n) + 1);
    return 1;
}

int st_len(const char* s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

int16_t st_copy(char* dst, const char* src, int n)
{
    if (!dst || !src || !capacity_ok(n)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // A capacity of 0 copies without a bound.
    if (n == 0) {
        std::strcpy(dst, src);
        return 1;
    }
    // Stops at the source terminator; otherwise n characters are copied and the terminator goes at
    // dst[n].
    for (int i = 0; i < n; ++i)
        if ((dst[i] = src[i]) == 0) return 1;
    dst[n] = 0;
    return 1;
}

int16_t st_append(char* dst, const char* src, int n)
{
    if (!dst || !src || !capacity_ok(n)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const size_t have = std::strlen(dst);
    const size_t add = std::strlen(src);
    // Example with n 5: "abc" plus "xyz" keeps "abcx" followed by the cut mark, five characters in
    // all.
    if (n > 0 && static_cast<size_t>(n) < have + add) {
        const size_t cap = static_cast<size_t>(n);
        if (have < cap) std::memcpy(dst + have, src, cap - have);
        dst[cap - 1] = static_cast<char>(st_append_cut_mark);
        dst[cap] = 0;
        return 1;
    }
    std::memcpy(dst + have, src, add + 1);
    return 1;
}

int16_t st_pad(char* buf, int w, char fill)
{
    // w must be at least 1.
    if (!buf || w == 0 || !capacity_ok(w)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const size_t len = std::strlen(buf);
    const size_t width = static_cast<size_t>(w);
    // Example with w 4: "ab" becomes "ab" and two fill characters, while "abcdef" and even "abcd"
    // become "abc" followed by the cut mark.
    if (len < width)
        std::memset(buf + len, fill, width - len);
    else
        buf[width - 1] = st_pad_cut_mark;
    buf[width] = 0;
    return 1;
}

int16_t st_pad_spaces(char* buf, int w)
{
    return st_pad(buf, w, ' ');
}

int16_t st_trim(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    size_t end = std::strlen(buf);
    while (end > 0 && st_is_blank(buf[end - 1])) --end;
    size_t start = 0;
    while (start < end && st_is_blank(buf[start])) ++start;
    // Moves the kept part to the front; an empty or all-blank buffer ends empty and returns 0.
    std::memmove(buf, buf + start, end - start);
    buf[end - start] = 0;
    return end > start ? 1 : 0;
}

int16_t st_upper(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return cz_upper(buf);
}

int16_t st_lower(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return cz_lower(buf);
}

char* st_find(const char* s, char c)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return const_cast<char*>(std::strchr(s, c));
}

char* st_find_last(const char* s, char c)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return const_cast<char*>(std::strrchr(s, c));
}

char* st_find_any(const char* s, const char* set)
{
    if (!s || !set) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // Tries the set's characters in turn, so the result is where the first set character that
    // occurs is found, not the earliest position: "ab" with set "ba" gives the 'b'.
    for (const char* c = set; *c; ++c)
        if (const char* p = std::strchr(s, *c)) return const_cast<char*>(p);
    return nullptr;
}

char* st_find_text(const char* s, const char* text)
{
    if (!s || !text) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return const_cast<char*>(std::strstr(s, text));
}

int st_compare(const char* a, const char* b)
{
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    // The first byte compares as signed and the rest as unsigned, so a byte of 0x80 or above sorts
    // before ASCII in first place but after it later on.
    const auto a0 = static_cast<signed char>(a[0]);
    const auto b0 = static_cast<signed char>(b[0]);
    if (a0 < b0) return -1;
    if (a0 > b0) return 1;
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    while (*ua && *ua == *ub) ++ua, ++ub;
    return static_cast<int>(*ua) - static_cast<int>(*ub);
}

int st_collate(const char* a, const char* b)
{
    if (!a || !b) {
        REPORT_FAULT(kModule);
        return 0;
    }
    while (*a && *a == *b) ++a, ++b;
    // Only equal strings give 0; a string that is a prefix of the other sorts first.
    if (*a == *b) return 0;
    if (!*a) return -1;
    if (!*b) return 1;

    const char l = *a, r = *b;
    const unsigned char ul = upper_of(l), ur = upper_of(r);
    const unsigned char sl = plain_of(l), sr = plain_of(r);
    if (ul == ur) return sl <= sr ? 1 : -1;  // case only: lower case first
    if (sl == sr) return ul >= ur ? 1 : -1;  // diacritics only: plain letter first
    // The base letters, compared as signed bytes, decide when they differ.
    const unsigned char bl = upper_of(static_cast<char>(sl));
    const unsigned char br = upper_of(static_cast<char>(sr));
    if (bl != br) return static_cast<signed char>(bl) < static_cast<signed char>(br) ? -1 : 1;
    return sl >= sr ? 1 : -1;  // same base letter, case and diacritics both differ
}

int16_t st_replace_char(char* buf, char a, char b)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    for (char* p = buf; *p; ++p)
        if (*p == a) *p = b;
    return 1;
}

int16_t st_remove_char(char* buf, char a)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char* out = buf;
    // Compacts in place; the write position never passes the read position.
    for (const char* p = buf; *p; ++p)
        if (*p != a) *out++ = *p;
    *out = 0;
    return 1;
}
