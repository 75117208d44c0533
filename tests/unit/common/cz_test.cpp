/*
 * Checks the cz routines, which strip Czech diacritics, change letter case and convert text
 * between the CP1250, Latin 2 and KEYBCS2 code pages. Every routine works in place on a
 * NUL-terminated buffer and returns an int16_t result. The letters table drives a check of every
 * routine for each letter. Further tables fix which inputs count as a rule applying and how each
 * direction or code-page number converts. A last table checks that null pointers and a Latin 2
 * source are refused with one fault and leave the text as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/cz.h"
#include "tests/unit/report_capture.h"

namespace {

// Each Czech letter in the three code pages, with its partner of the other case and its plain letter.
struct letter {
    // Byte of the letter in each code page; the single-character routines receive the cp1250 byte.
    unsigned char cp1250, latin2, keybcs2;
    // The letter it strips to, keeping the case of the original.
    char plain;
    // CP1250 bytes of the small and capital forms, so a letter already in the target case maps to
    // itself.
    unsigned char cp1250_lower, cp1250_upper;
};

// clang-format off
const letter letters[] = {
    {0xE1, 0xA0, 0xA0, 'a', 0xE1, 0xC1}, {0xC1, 0xB5, 0x8F, 'A', 0xE1, 0xC1},  // á Á
    {0xE9, 0x82, 0x82, 'e', 0xE9, 0xC9}, {0xC9, 0x90, 0x90, 'E', 0xE9, 0xC9},  // é É
    {0xED, 0xA1, 0xA1, 'i', 0xED, 0xCD}, {0xCD, 0xD6, 0x8B, 'I', 0xED, 0xCD},  // í Í
    {0xF3, 0xA2, 0xA2, 'o', 0xF3, 0xD3}, {0xD3, 0xE0, 0x95, 'O', 0xF3, 0xD3},  // ó Ó
    {0xFA, 0xA3, 0xA3, 'u', 0xFA, 0xDA}, {0xDA, 0xE9, 0x97, 'U', 0xFA, 0xDA},  // ú Ú
    {0xFD, 0xEC, 0x98, 'y', 0xFD, 0xDD}, {0xDD, 0xED, 0x9D, 'Y', 0xFD, 0xDD},  // ý Ý
    {0xE8, 0x9F, 0x87, 'c', 0xE8, 0xC8}, {0xC8, 0xAC, 0x80, 'C', 0xE8, 0xC8},  // č Č
    {0xEF, 0xD4, 0x83, 'd', 0xEF, 0xCF}, {0xCF, 0xD2, 0x85, 'D', 0xEF, 0xCF},  // ď Ď
    {0xEC, 0xD8, 0x88, 'e', 0xEC, 0xCC}, {0xCC, 0xB7, 0x89, 'E', 0xEC, 0xCC},  // ě Ě
    {0xF2, 0xE5, 0xA4, 'n', 0xF2, 0xD2}, {0xD2, 0xD5, 0xA5, 'N', 0xF2, 0xD2},  // ň Ň
    {0xF8, 0xFD, 0xA9, 'r', 0xF8, 0xD8}, {0xD8, 0xFC, 0x9E, 'R', 0xF8, 0xD8},  // ř Ř
    {0x9A, 0xE7, 0xA8, 's', 0x9A, 0x8A}, {0x8A, 0xE6, 0x9B, 'S', 0x9A, 0x8A},  // š Š
    {0x9D, 0x9C, 0x9F, 't', 0x9D, 0x8D}, {0x8D, 0x9B, 0x86, 'T', 0x9D, 0x8D},  // ť Ť
    {0xF9, 0x85, 0x96, 'u', 0xF9, 0xD9}, {0xD9, 0xDE, 0xA6, 'U', 0xF9, 0xD9},  // ů Ů
    {0x9E, 0xA7, 0x91, 'z', 0x9E, 0x8E}, {0x8E, 0xA6, 0x92, 'Z', 0x9E, 0x8E},  // ž Ž
    {0xE5, 0x92, 0x8D, 'l', 0xE5, 0xC5}, {0xC5, 0x91, 0x8A, 'L', 0xE5, 0xC5},  // ĺ Ĺ
    {0xBE, 0x96, 0x8C, 'l', 0xBE, 0xBC}, {0xBC, 0x95, 0x9C, 'L', 0xBE, 0xBC},  // ľ Ľ
    {0xF4, 0x93, 0x93, 'o', 0xF4, 0xD4}, {0xD4, 0xE2, 0xA7, 'O', 0xF4, 0xD4},  // ô Ô
};
// clang-format on

std::string bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// Hex dump with a space after each byte, e.g. "\xC1\xE1" gives "C1 E1 ", so a failing comparison
// prints byte values instead of raw code-page characters.
std::string hex(const std::string& s)
{
    std::string out;
    // Two digits, a space and the terminator exactly fill the four bytes.
    char h[4];
    for (unsigned char c : s) {
        std::snprintf(h, sizeof h, "%02X ", c);
        out += h;
    }
    return out;
}

// Takes the text by value, so the conversion edits a private NUL-terminated copy that is then
// returned; the result is stored only when a pointer is given.
std::string converted(int from, int to, std::string text, int16_t* result = nullptr)
{
    const int16_t r = cz_convert(from, to, text.data());
    if (result) *result = r;
    return text;
}

TEST(Cz, EveryLetterInEveryTable)
{
    for (const letter& l : letters) {
        // Names the failing letter by its CP1250 byte among the 36 entries.
        SCOPED_TRACE(hex(bytes({l.cp1250})));
        const char c = static_cast<char>(l.cp1250);
        // Each routine gets its own copy reset to c, so one routine's change cannot leak into the
        // next check.
        char x = c;
        // Every table letter gives 1, even when it is already in the target case.
        EXPECT_EQ(cz_strip_char(&x), 1);
        EXPECT_EQ(x, l.plain);
        x = c;
        EXPECT_EQ(cz_lower_char(&x), 1);
        EXPECT_EQ(static_cast<unsigned char>(x), l.cp1250_lower);
        x = c;
        EXPECT_EQ(cz_upper_char(&x), 1);
        EXPECT_EQ(static_cast<unsigned char>(x), l.cp1250_upper);

        // A one-byte std::string gives cz_strip_keybcs2 the terminated string it reads.
        std::string k = bytes({l.keybcs2});
        EXPECT_EQ(cz_strip_keybcs2(k.data()), 1);
        EXPECT_EQ(k, std::string(1, l.plain));

        // Converts each way between CP1250 and KEYBCS2 and from each into Latin 2; Latin 2 as a
        // source is checked below as a fault.
        EXPECT_EQ(hex(converted(cz_cp1250, cz_keybcs2, bytes({l.cp1250}))), hex(bytes({l.keybcs2})));
        EXPECT_EQ(hex(converted(cz_cp1250, cz_latin2, bytes({l.cp1250}))), hex(bytes({l.latin2})));
        EXPECT_EQ(hex(converted(cz_keybcs2, cz_latin2, bytes({l.keybcs2}))), hex(bytes({l.latin2})));
        EXPECT_EQ(hex(converted(cz_keybcs2, cz_cp1250, bytes({l.keybcs2}))), hex(bytes({l.cp1250})));
    }
}

TEST(Cz, WholeWords)
{
    char word[] = "žluťoučký";
    // Upper case, strip and lower case run in turn on one buffer, each returning 1 because the
    // word holds letters it handles.
    EXPECT_EQ(cz_upper(word), 1);
    EXPECT_STREQ(word, "ŽLUŤOUČKÝ");
    // Strip keeps case, so the capitals become plain capitals.
    EXPECT_EQ(cz_strip(word), 1);
    EXPECT_STREQ(word, "ZLUTOUCKY");
    EXPECT_EQ(cz_lower(word), 1);
    EXPECT_STREQ(word, "zlutoucky");

    char word2[] = "žluťoučký";
    // A fresh copy shows that stripping small letters gives small plain letters.
    EXPECT_EQ(cz_strip(word2), 1);
    EXPECT_STREQ(word2, "zlutoucky");
}

TEST(Cz, OtherBytesStayAndResultsSayWhetherTheRuleApplied)
{
    struct rule_case {
        const char* name;
        int16_t (*rule)(char*);
        const char* text;
        const char* expected;
        int16_t result;
    };
    // A result of 1 means the rule met a letter it handles, not that a byte changed: "lower czech
    // lower" leaves á as it is yet gives 1, while ASCII already in the target case and non-letters
    // give 0. 0xE1 is in no KEYBCS2 entry of the table, so cz_strip_keybcs2 leaves it.
    const rule_case cases[] = {
        {"strip ascii", cz_strip, "abc 12", "abc 12", 0},
        {"strip others", cz_strip, "\xF6\xB9\xAB", "\xF6\xB9\xAB", 0},  // ö ą « are not Czech letters
        {"strip keybcs2 cp1250", cz_strip_keybcs2, "\xE1", "\xE1", 0},
        {"lower lower", cz_lower, "abc", "abc", 0},
        {"lower capital", cz_lower, "aBc\xF6", "abc\xF6", 1},
        {"lower czech lower", cz_lower, "\xE1", "\xE1", 1},  // a table letter counts in either case
        {"upper upper", cz_upper, "ABC", "ABC", 0},
        {"upper small", cz_upper, "Abc", "ABC", 1},
        {"upper others", cz_upper, "[\xF6]", "[\xF6]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // Compared as hex so a mismatch prints the bytes.
        EXPECT_EQ(c.rule(text.data()), c.result);
        EXPECT_EQ(hex(text), hex(c.expected));
    }
}

TEST(Cz, ConvertByDirection)
{
    // from and to are plain ints so numbers other than the named code pages can be passed.
    struct convert_case {
        int from, to;
        std::string text, expected;
        int16_t result;
    };
    const std::string word = "žluťoučký kůň";
    // Guillemets are converted both ways along with the letters, while ö and ASCII pass with
    // result 0. A target of cz_in_use or 9 converts like cz_keybcs2 here, and a source of
    // cz_in_use or 7 reads like cz_keybcs2. The same page gives 0 with no change, and an ASCII
    // source leaves the text alone yet gives 1.
    const convert_case cases[] = {
        {cz_cp1250, cz_keybcs2, "Ô", bytes({0xA7}), 1},
        {cz_cp1250, cz_keybcs2, "ľ", bytes({0x8C}), 1},
        {cz_cp1250, cz_keybcs2, "ö x", "ö x", 0},
        {cz_cp1250, cz_keybcs2, "«Ô»", bytes({0xAE, 0xA7, 0xAF}), 1},
        {cz_cp1250, cz_in_use, "Ô", bytes({0xA7}), 1},
        {cz_cp1250, 9, "Ô", bytes({0xA7}), 1},
        {cz_cp1250, cz_latin2, "«ů»", bytes({0xAE, 0x85, 0xAF}), 1},
        {cz_cp1250, cz_cp1250, word, word, 0},
        {cz_cp1250, cz_ascii, word, "zlutoucky kun", 1},
        {cz_keybcs2, cz_cp1250, bytes({0xAE, 0x87, 0x9E, 0xAF}), "«čŘ»", 1},
        {cz_in_use, cz_cp1250, bytes({0x87}), "č", 1},
        {7, cz_latin2, bytes({0x87}), bytes({0x9F}), 1},
        {cz_keybcs2, cz_keybcs2, bytes({0x87}), bytes({0x87}), 0},
        // Stripped through the KEYBCS2 letters: read as CP1250, 0x9E would be ž and 0x8A Š.
        {cz_keybcs2, cz_ascii, bytes({0x87, 0x9E, 0x8A}), "cRL", 1},
        {cz_ascii, cz_keybcs2, word, word, 1},
        {cz_ascii, cz_cp1250, word, word, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to) + " " + hex(c.text));
        clear_reports();
        // Starts at -1 so a call that never stores its result cannot pass for an expected 0 or 1.
        int16_t result = -1;
        EXPECT_EQ(hex(converted(c.from, c.to, c.text, &result)), hex(c.expected));
        EXPECT_EQ(result, c.result);
        // Conversions of any direction here raise no fault.
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(Cz, NullArgumentsAndLatin2SourceAreFaults)
{
    const std::string word = "žluťoučký";
    std::string text = word;
    // Calls are wrapped so each runs after the reports are cleared; the two Latin 2 calls share
    // text by reference to show that a refused source leaves the buffer alone.
    const std::vector<std::pair<const char*, std::function<int16_t()>>> calls = {
        {"cz_strip", [] { return cz_strip(nullptr); }},
        {"cz_strip_keybcs2", [] { return cz_strip_keybcs2(nullptr); }},
        {"cz_lower", [] { return cz_lower(nullptr); }},
        {"cz_upper", [] { return cz_upper(nullptr); }},
        {"cz_strip_char", [] { return cz_strip_char(nullptr); }},
        {"cz_lower_char", [] { return cz_lower_char(nullptr); }},
        {"cz_upper_char", [] { return cz_upper_char(nullptr); }},
        {"cz_convert null", [] { return cz_convert(cz_cp1250, cz_keybcs2, nullptr); }},
        {"cz_convert latin2", [&] { return cz_convert(cz_latin2, cz_cp1250, text.data()); }},
        {"cz_convert latin2 ascii", [&] { return cz_convert(cz_latin2, cz_ascii, text.data()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        clear_reports();
        // Every refused call returns 0 and raises exactly one fault under "..\\common\\cz".
        EXPECT_EQ(call(), 0);
        EXPECT_TRUE(one_fault("..\\common\\cz"));
        EXPECT_EQ(text, word);
    }
}

}  // namespace
