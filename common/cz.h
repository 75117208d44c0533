// Czech letters in the three 8-bit code pages: case, removal of diacritics, conversion.
#pragma once
#include <cstdint>

enum cz_code_page : int16_t {
    cz_in_use = 0,   // the setting in use; not a code page of its own
    cz_keybcs2 = 1,  // Kamenický
    cz_latin2 = 2,   // code page 852
    cz_cp1250 = 3,   // Windows-1250
    cz_ascii = 4,    // letters without diacritics
};

// Whole strings in place; each returns 1 when any byte changed (case: when any letter was met).
int16_t cz_strip(char* buf);
int16_t cz_strip_keybcs2(char* buf);
int16_t cz_lower(char* buf);
int16_t cz_upper(char* buf);

// One byte in place; 1 when the rule applied to it.
int16_t cz_strip_char(char* c);
int16_t cz_lower_char(char* c);
int16_t cz_upper_char(char* c);

// Converts buf in place from one code page to another; 1 when any byte was replaced.
// LATIN2 is never a source (internal fault, 0); from ASCII nothing changes and the result is 1.
int16_t cz_convert(int from, int to, char* buf);
