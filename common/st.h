// Bounded operations on zero-terminated 8-bit strings (Windows-1250).
// A capacity n counts characters without the terminator (the buffer has n + 1 bytes);
// capacities are 0..32767, and 0 means unbounded where an operation accepts it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int st_max_capacity = 32767;
constexpr unsigned char st_append_cut_mark = 0xAF;  // last character of a cut append
constexpr char st_pad_cut_mark = '>';                // last character of a cut pad

// n + 1 zero-filled bytes from the memory manager; reports low memory and fails.
// n is a length (st_len), not a capacity, so it is not held to st_max_capacity.
int16_t st_alloc(int n, char** out);
// Releases the string and sets the variable to null.
void st_free(char** string);
// st_alloc of the source's length, then a copy.
int16_t st_dup(const char* source, char** out);
// Length; 0 for a null string, without a report.
int st_len(const char* s);

// Copies at most n bytes; a cut is silent (dst[n] = 0). n = 0 copies everything.
int16_t st_copy(char* dst, const char* src, int n);
// Appends; when the result would exceed n it is cut to exactly n characters, the last being 0xAF.
int16_t st_append(char* dst, const char* src, int n);
// The same into an array, whose size gives the capacity: no capacity to get wrong at the call.
template <size_t N>
int16_t st_copy(char (&dst)[N], const char* src)
{
    static_assert(N >= 2 && N - 1 <= st_max_capacity, "capacity 1..32767");
    return st_copy(dst, src, static_cast<int>(N - 1));
}
template <size_t N>
int16_t st_append(char (&dst)[N], const char* src)
{
    static_assert(N >= 2 && N - 1 <= st_max_capacity, "capacity 1..32767");
    return st_append(dst, src, static_cast<int>(N - 1));
}
// Pads with fill to w characters, or cuts to w with '>' as the last character.
int16_t st_pad(char* buf, int w, char fill);
int16_t st_pad_spaces(char* buf, int w);
// A blank of the texts: space or tab.
inline bool st_is_blank(char c) { return c == ' ' || c == '\t'; }
// Removes leading and trailing blanks and tabs; 1 when the result is not empty.
int16_t st_trim(char* buf);
// Czech-aware case change in place; 1 when any Czech letter or ASCII letter of the other case was met.
int16_t st_upper(char* buf);
int16_t st_lower(char* buf);

char* st_find(const char* s, char c);
char* st_find_last(const char* s, char c);
// For each byte of the set in turn, its first occurrence; the first found wins (not the leftmost).
char* st_find_any(const char* s, const char* set);
char* st_find_text(const char* s, const char* text);

// Three-way comparison: first bytes signed, then byte-wise unsigned difference. Null sorts first.
int st_compare(const char* a, const char* b);
// Czech collation: lower case before upper case, plain letter before accented ones.
// Not transitive where case and diacritics both differ (a < á < Á, yet Á < a): no std::sort.
int st_collate(const char* a, const char* b);

int16_t st_replace_char(char* buf, char a, char b);
int16_t st_remove_char(char* buf, char a);
