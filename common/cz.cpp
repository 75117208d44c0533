/*
 * Changes case, removes diacritics and recodes Czech and Slovak letters in 8-bit strings, in
 * place. Every lookup table is built at compile time from the letters array, so a pair added there
 * reaches case, stripping and conversion together. make_case_table turns one code-page column into
 * rows giving each accented byte its lower, upper and plain form, and make_conv_table gives rows
 * of one character in three code pages. The public functions check for null, then walk the string
 * through each_byte with a one-byte rule, or through convert_table, and return 1 when some byte
 * matched.
 */
#include "common/cz.h"

#include <array>

#include "common/report.h"

namespace {

constexpr char kModule[] = "..\\common\\cz";

// The Czech and Slovak letter pairs, lower case first; every lookup table below is made from this one.
struct letter_pair {
    // Index 0 holds the lower-case byte and index 1 the upper-case byte, here and in the three
    // fields below; both table builders rely on that order.
    unsigned char cp1250[2];
    unsigned char latin2[2];
    unsigned char keybcs2[2];
    // Several pairs share one plain letter, so stripping cannot be undone.
    char plain[2];
};

constexpr letter_pair letters[] = {
    {{0xE1, 0xC1}, {0xA0, 0xB5}, {0xA0, 0x8F}, {'a', 'A'}},  // á Á
    {{0xE9, 0xC9}, {0x82, 0x90}, {0x82, 0x90}, {'e', 'E'}},  // é É
    {{0xED, 0xCD}, {0xA1, 0xD6}, {0xA1, 0x8B}, {'i', 'I'}},  // í Í
    {{0xF3, 0xD3}, {0xA2, 0xE0}, {0xA2, 0x95}, {'o', 'O'}},  // ó Ó
    {{0xFA, 0xDA}, {0xA3, 0xE9}, {0xA3, 0x97}, {'u', 'U'}},  // ú Ú
    {{0xFD, 0xDD}, {0xEC, 0xED}, {0x98, 0x9D}, {'y', 'Y'}},  // ý Ý
    {{0xE8, 0xC8}, {0x9F, 0xAC}, {0x87, 0x80}, {'c', 'C'}},  // č Č
    {{0xEF, 0xCF}, {0xD4, 0xD2}, {0x83, 0x85}, {'d', 'D'}},  // ď Ď
    {{0xEC, 0xCC}, {0xD8, 0xB7}, {0x88, 0x89}, {'e', 'E'}},  // ě Ě
    {{0xF2, 0xD2}, {0xE5, 0xD5}, {0xA4, 0xA5}, {'n', 'N'}},  // ň Ň
    {{0xF8, 0xD8}, {0xFD, 0xFC}, {0xA9, 0x9E}, {'r', 'R'}},  // ř Ř
    {{0x9A, 0x8A}, {0xE7, 0xE6}, {0xA8, 0x9B}, {'s', 'S'}},  // š Š
    {{0x9D, 0x8D}, {0x9C, 0x9B}, {0x9F, 0x86}, {'t', 'T'}},  // ť Ť
    {{0xF9, 0xD9}, {0x85, 0xDE}, {0x96, 0xA6}, {'u', 'U'}},  // ů Ů
    {{0x9E, 0x8E}, {0xA7, 0xA6}, {0x91, 0x92}, {'z', 'Z'}},  // ž Ž
    {{0xE5, 0xC5}, {0x92, 0x91}, {0x8D, 0x8A}, {'l', 'L'}},  // ĺ Ĺ
    {{0xBE, 0xBC}, {0x96, 0x95}, {0x8C, 0x9C}, {'l', 'L'}},  // ľ Ľ
    {{0xF4, 0xD4}, {0x93, 0xE2}, {0x93, 0xA7}, {'o', 'O'}},  // ô Ô
};
// Each case table gets two rows per pair and the conversion table two more, so the 18 pairs give
// 36 and 38 rows.
constexpr int letter_pairs = sizeof letters / sizeof letters[0];

struct case_row {
    unsigned char ch, lower, upper, plain;
};
using case_table = std::array<case_row, 2 * letter_pairs>;

constexpr case_table make_case_table(unsigned char (letter_pair::*page)[2])
{
    case_table t{};
    for (int i = 0; i < letter_pairs; ++i) {
        const letter_pair& p = letters[i];
        const unsigned char lower = (p.*page)[0];
        const unsigned char upper = (p.*page)[1];
        // Row 2i is found by the lower-case byte and row 2i+1 by the upper-case one; both carry
        // the same lower and upper, so a lookup by either byte yields both forms.
        t[2 * i] = {lower, lower, upper, static_cast<unsigned char>(p.plain[0])};
        t[2 * i + 1] = {upper, lower, upper, static_cast<unsigned char>(p.plain[1])};
    }
    return t;
}

constexpr case_table cp1250_case = make_case_table(&letter_pair::cp1250);
constexpr case_table keybcs2_case = make_case_table(&letter_pair::keybcs2);

// The enumerators index conv_row and must follow the order in which make_conv_table fills each
// row: KEYBCS2, Latin 2, CP1250.
enum conv_column { conv_keybcs2, conv_latin2, conv_cp1250 };
using conv_row = std::array<unsigned char, 3>;
using conv_table = std::array<conv_row, 2 * letter_pairs + 2>;

constexpr conv_table make_conv_table()
{
    conv_table t{};
    for (int i = 0; i < letter_pairs; ++i)
        for (int c = 0; c < 2; ++c)
            t[2 * i + c] = {letters[i].keybcs2[c], letters[i].latin2[c], letters[i].cp1250[c]};
    // Two extra rows that are not letter pairs: they are converted but never stripped or
    // case-changed.
    t[2 * letter_pairs] = {0xAE, 0xAE, 0xAB};      // «
    t[2 * letter_pairs + 1] = {0xAF, 0xAF, 0xBB};  // »
    return t;
}

constexpr conv_table conversion = make_conv_table();

const case_row* find_letter(const case_table& t, unsigned char c)
{
    // Bytes below 0x80 never match a row; change_case handles ASCII letters itself, and every
    // other ASCII byte is left as it is.
    if (c < 0x80) return nullptr;
    for (const case_row& r : t)
        if (r.ch == c) return &r;
    return nullptr;
}

int16_t strip_byte(const case_table& t, char* c)
{
    const case_row* r = find_letter(t, static_cast<unsigned char>(*c));
    if (!r) return 0;
    *c = static_cast<char>(r->plain);
    return 1;
}

// The 26 ASCII letters from first move by shift; table letters take the row's byte in column.
int16_t change_case(char* c, char first, int shift, unsigned char case_row::*column)
{
    // Example for lower_byte: 'C' lies within 'A' to 'Z', so it moves by 'a' - 'A' = 32 to 'c',
    // and the byte counts as changed.
    if (*c >= first && *c <= first + 25) {
        *c = static_cast<char>(*c + shift);
        return 1;
    }
    const case_row* r = find_letter(cp1250_case, static_cast<unsigned char>(*c));
    if (!r) return 0;
    *c = static_cast<char>(r->*column);
    // A table letter counts even when it is already in the wanted case, since the row's byte then
    // equals the old one.
    return 1;
}

int16_t lower_byte(char* c) { return change_case(c, 'A', 'a' - 'A', &case_row::lower); }
int16_t upper_byte(char* c) { return change_case(c, 'a', 'A' - 'a', &case_row::upper); }

int16_t each_byte(char* buf, int16_t (*rule)(char*))
{
    int16_t any = 0;
    for (char* p = buf; *p; ++p)
        if (rule(p)) any = 1;
    return any;
}

int16_t convert_table(conv_column from, conv_column to, char* buf)
{
    int16_t any = 0;
    for (char* p = buf; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) continue;
        for (const conv_row& r : conversion) {
            // The first row whose source column matches wins, and each byte is replaced at most
            // once, so a result is never converted a second time.
            if (r[from] == c) {
                *p = static_cast<char>(r[to]);
                any = 1;
                break;
            }
        }
    }
    return any;
}

}  // namespace

int16_t cz_strip(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return each_byte(buf, [](char* c) { return strip_byte(cp1250_case, c); });
}

int16_t cz_strip_keybcs2(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return each_byte(buf, [](char* c) { return strip_byte(keybcs2_case, c); });
}

int16_t cz_lower(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return each_byte(buf, lower_byte);
}

int16_t cz_upper(char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return each_byte(buf, upper_byte);
}

int16_t cz_strip_char(char* c)
{
    if (!c) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return strip_byte(cp1250_case, c);
}

int16_t cz_lower_char(char* c)
{
    if (!c) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return lower_byte(c);
}

int16_t cz_upper_char(char* c)
{
    if (!c) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return upper_byte(c);
}

int16_t cz_convert(int from, int to, char* buf)
{
    if (!buf) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Latin 2 as a source is refused as an internal fault, ASCII returns 1 untouched, CP1250 has
    // its own targets, and any other value, 0 included, is read as KEYBCS2.
    switch (from) {
    case cz_latin2:
        REPORT_FAULT(kModule);
        return 0;
    case cz_ascii:
        return 1;
    case cz_cp1250:
        switch (to) {
        case cz_cp1250: return 0;
        case cz_latin2: return convert_table(conv_cp1250, conv_latin2, buf);
        case cz_ascii: return cz_strip(buf);
        default: return convert_table(conv_cp1250, conv_keybcs2, buf);  // KEYBCS2, also 0 and unknown
        }
    default:  // KEYBCS2, also 0 and unknown
        switch (to) {
        case cz_latin2: return convert_table(conv_keybcs2, conv_latin2, buf);
        case cz_cp1250: return convert_table(conv_keybcs2, conv_cp1250, buf);
        // Stripped with its own table: the CP1250 one would turn KEYBCS2 letters into wrong ones.
        case cz_ascii: return cz_strip_keybcs2(buf);
        // KEYBCS2 to KEYBCS2, to 0 or to an unknown target leaves the string as it is and returns
        // 0.
        default: return 0;
        }
    }
}
