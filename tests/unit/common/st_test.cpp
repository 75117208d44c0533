/*
 * Checks the string helpers from common/st: bounded copy and append, padding to a width, trimming,
 * Czech case change, searches, character replacement, comparison and Czech collation, and
 * allocation and freeing. Buffers come pre-filled with a marker byte, so any write past the result
 * shows. Each valid call must leave no fault, and each null argument or bad capacity must fail
 * with one fault naming "..\\common\\st".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/st.h"
#include "tests/unit/report_capture.h"

namespace {

// The marker byte for bytes that must stay unwritten.
constexpr char kUnused = '#';

// A buffer pre-filled with a marker byte, so that writes past the result's terminator show.
struct marked_buffer {
    char bytes[2048];
    explicit marked_buffer(const std::string& initial)
    {
        // Everything after the copied terminator keeps the marker.
        std::memset(bytes, kUnused, sizeof bytes);
        std::memcpy(bytes, initial.c_str(), initial.size() + 1);
    }
    // True when no byte from index `from` on has been written.
    bool untouched_from(size_t from) const
    {
        // Scans to the end of the 2048 bytes.
        for (size_t i = from; i < sizeof bytes; ++i)
            if (bytes[i] != kUnused) return false;
        return true;
    }
};

// Reduces a comparison result of any size to -1, 0 or 1.
int sign(int v) { return (v > 0) - (v < 0); }

// Shared by copy and append: the starting dst text, the source, the capacity n and the expected
// text.
struct copy_case {
    const char* dst;
    const char* src;
    int n;
    std::string expected;
};

TEST(St, CopyCutsSilentlyAndStopsAtTerminator)
{
    // n is the most characters kept, terminator not counted, so "ABCDEF" with 4 gives "ABCD". n =
    // 0 means no limit, and an empty source empties dst.
    const copy_case cases[] = {
        {"", "ABCDEF", 4, "ABCD"},
        {"", "AB", 4, "AB"},
        {"", "ABCD", 4, "ABCD"},
        {"", "ABCDEF", 0, "ABCDEF"},
        {"old text", "", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.src) + " n=" + std::to_string(c.n));
        clear_reports();
        marked_buffer b(c.dst);
        EXPECT_EQ(st_copy(b.bytes, c.src, c.n), 1);
        EXPECT_EQ(std::string(b.bytes), c.expected);
        // Nothing is padded after the terminator and nothing is written past dst[n].
        EXPECT_TRUE(b.untouched_from(std::max(std::strlen(c.dst), c.expected.size()) + 1));
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(St, AppendCutsWithMarkAtCapacity)
{
    const std::string mark(1, static_cast<char>(st_append_cut_mark));
    // n is the total length allowed. "ABC" + "DEF" with 5 would be 6 characters, so four are kept
    // and the mark is the fifth. An exact fit gets no mark, n = 0 is unlimited, and "A" + "B" with
    // 1 leaves only the mark.
    const copy_case cases[] = {
        {"ABC", "DEF", 5, "ABCD" + mark},
        {"AB", "CDE", 5, "ABCDE"},      // exactly full: no mark
        {"ABCD", "EF", 5, "ABCD" + mark},
        {"ABCDE", "F", 5, "ABCD" + mark},
        {"ABCDEFG", "X", 5, "ABCD" + mark},  // already too long: dst itself is cut
        {"ABC", "DEF", 0, "ABCDEF"},
        {"", "", 5, ""},
        {"A", "", 1, "A"},
        {"A", "B", 1, mark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dst) + "+" + c.src + " n=" + std::to_string(c.n));
        clear_reports();
        marked_buffer b(c.dst);
        EXPECT_EQ(st_append(b.bytes, c.src, c.n), 1);
        EXPECT_EQ(std::string(b.bytes), c.expected);
        EXPECT_TRUE(b.untouched_from(std::max(std::strlen(c.dst), c.expected.size()) + 1));
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(St, PadFillsOrCutsToWidth)
{
    struct pad_case {
        const char* buf;
        int w;
        char fill;
        std::string expected;
    };
    // w is the final width: a shorter text is filled up to it, and a text of w characters or more
    // is cut to w − 1 with '>' last, so "ABC" with 3 gives "AB>".
    const pad_case cases[] = {
        {"", 1024, ' ', std::string(1024, ' ')},
        {"AB", 5, '.', "AB..."},
        {"ABC", 3, ' ', "AB>"},  // exactly w characters is also marked
        {"ABCDEF", 3, ' ', "AB>"},
        {"A", 1, ' ', ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.buf) + " w=" + std::to_string(c.w));
        clear_reports();
        marked_buffer b(c.buf);
        // The blank cases go through st_pad_spaces, and the others through st_pad with their fill.
        EXPECT_EQ(c.fill == ' ' ? st_pad_spaces(b.bytes, c.w) : st_pad(b.bytes, c.w, c.fill), 1);
        EXPECT_EQ(std::string(b.bytes), c.expected);
        EXPECT_TRUE(b.untouched_from(std::max(std::strlen(c.buf), c.expected.size()) + 1));
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(St, TrimRemovesBlanksAndTabsAtBothEnds)
{
    struct trim_case {
        const char* buf;
        const char* expected;
        int16_t result;
    };
    // The result is 0 when nothing is left after trimming, including for the empty string.
    const trim_case cases[] = {
        {" \t  \t", "", 0},
        {"", "", 0},
        {" \tab c\t ", "ab c", 1},
        {"abc", "abc", 1},
        {"\n x\n", "\n x\n", 1},  // only blanks and tabs count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buf);
        char buf[32];
        std::strcpy(buf, c.buf);
        EXPECT_EQ(st_trim(buf), c.result);
        EXPECT_STREQ(buf, c.expected);
    }
}

TEST(St, CaseChangeKnowsCzechLetters)
{
    char word[] = "žluťoučký";
    EXPECT_EQ(st_upper(word), 1);
    EXPECT_STREQ(word, "ŽLUŤOUČKÝ");
    EXPECT_EQ(st_lower(word), 1);
    EXPECT_STREQ(word, "žluťoučký");

    // A text with nothing to change makes both calls give 0 and stay as it was.
    char digits[] = "12-34";
    EXPECT_EQ(st_upper(digits), 0);
    EXPECT_EQ(st_lower(digits), 0);
    EXPECT_STREQ(digits, "12-34");
}

TEST(St, Find)
{
    const char path[] = "C:\\VKD\\EXE\\VKD5.EXE";
    // path + 2 is the first backslash and path + 10 the last.
    EXPECT_EQ(st_find(path, '\\'), path + 2);
    EXPECT_EQ(st_find_last(path, '\\'), path + 10);
    EXPECT_EQ(st_find(path, '/'), nullptr);
    EXPECT_EQ(st_find_last(path, '/'), nullptr);
    // The search is case-sensitive; path + 7 is the "EXE" directory, the first of the two.
    EXPECT_EQ(st_find_text(path, "EXE"), path + 7);
    EXPECT_EQ(st_find_text(path, "exe"), nullptr);

    // The set is walked in its own order: the first of its bytes that occurs wins, not the leftmost.
    const char text[] = "abcdef";
    // 'f' is tried first and found at text + 5, though 'b' at text + 1 is further left.
    EXPECT_EQ(st_find_any(text, "fb"), text + 5);
    EXPECT_EQ(st_find_any(text, "xyb"), text + 1);
    EXPECT_EQ(st_find_any(text, "xyz"), nullptr);
    EXPECT_EQ(st_find_any(text, ""), nullptr);
}

TEST(St, ReplaceAndRemoveChar)
{
    char path[] = "a/b//c";
    // Every occurrence is replaced, so the doubled slash becomes a doubled backslash.
    EXPECT_EQ(st_replace_char(path, '/', '\\'), 1);
    EXPECT_STREQ(path, "a\\b\\\\c");
    EXPECT_EQ(st_remove_char(path, '\\'), 1);
    EXPECT_STREQ(path, "abc");
    // Removing a character that is not there still gives 1.
    EXPECT_EQ(st_remove_char(path, 'x'), 1);
    EXPECT_STREQ(path, "abc");
}

TEST(St, CompareFirstByteSignedThenUnsigned)
{
    struct compare_case {
        const char* a;
        const char* b;
        int expected_sign;
    };
    // Null sorts before any string, and two nulls are equal, both without a fault. Against "" the
    // byte 0x80 read as signed is below the terminator 0, so "" sorts after "\x80".
    const compare_case cases[] = {
        {nullptr, nullptr, 0},
        {nullptr, "a", -1},
        {"a", nullptr, 1},
        {"", "", 0},
        {"abc", "abc", 0},
        {"a", "b", -1},
        {"ab", "abc", -1},
        {"\x80", "a", -1},    // first byte: 0x80 is negative
        {"a\x80", "ab", 1},   // later bytes: 0x80 is large
        {"", "\x80", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " : " + (c.b ? c.b : "(null)"));
        clear_reports();
        EXPECT_EQ(sign(st_compare(c.a, c.b)), c.expected_sign);
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(St, CollateCzech)
{
    struct collate_case {
        const char* a;
        const char* b;
        int expected;
    };
    // "_" sorts after the letters. So at index 8 's' comes before '_', putting "CO_colors" first,
    // and at index 5 'l' comes before 'm', putting "CO_color_table" before "CO_common".
    const collate_case cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"a", "A", -1},    // lower case first
        {"á", "Á", -1},
        {"a", "á", -1},    // plain letter first
        {"e", "ě", -1},
        {"é", "ě", -1},
        {"A", "á", -1},    // same base, case and diacritics differ: lower case last
        {"a", "Á", 1},
        {"ab", "áa", -1},  // only the first difference counts
        {"abc", "ab", 1},
        {"", "a", -1},
        {"č", "d", -1},
        {"Z", "a", 1},
        {"l", "m", -1},
        {"_", "S", 1},
        {"\xF6", "a", -1},  // ö has no plain letter; bytes from 0x80 sort first
        {"CO_colors", "CO_color_table", -1},
        {"CO_color_table", "CO_common", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " : " + c.b);
        clear_reports();
        EXPECT_EQ(st_collate(c.a, c.b), c.expected);
        // Swapping the arguments must negate the result.
        EXPECT_EQ(st_collate(c.b, c.a), -c.expected);
        EXPECT_EQ(captured_faults(), 0);
    }
}

TEST(St, AllocDupFree)
{
    clear_reports();
    char* s = nullptr;
    // A length of 5 gives 6 bytes, all zero, checked on the next lines.
    ASSERT_EQ(st_alloc(5, &s), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s, 6), std::string(6, '\0'));
    st_free(&s);
    EXPECT_EQ(s, nullptr);
    st_free(&s);  // a released variable may be released again

    char* copy = nullptr;
    ASSERT_EQ(st_dup("žluťoučký kůň", &copy), 1);
    EXPECT_STREQ(copy, "žluťoučký kůň");
    st_free(&copy);

    // Lengths are not capacities: a text longer than a 16-bit length is copied whole.
    const std::string long_text(40000, 'x');
    ASSERT_EQ(st_dup(long_text.c_str(), &copy), 1);
    EXPECT_EQ(std::string(copy), long_text);
    // st_len gives the full 40000.
    EXPECT_EQ(st_len(copy), 40000);
    st_free(&copy);

    // st_len of null is 0 and raises no fault.
    EXPECT_EQ(st_len(nullptr), 0);
    EXPECT_EQ(captured_faults(), 0);
}

// Each call gets a null string (or a bad capacity) and must fail with one fault report.
TEST(St, NullArgumentsAndBadCapacitiesAreFaults)
{
    marked_buffer b("ABC");
    // out starts as the address of b, so any call that writes through its out argument shows.
    char* out = reinterpret_cast<char*>(&b);
    const std::vector<std::pair<const char*, std::function<intptr_t()>>> calls = {
        {"st_alloc out", [] { return intptr_t{st_alloc(5, nullptr)}; }},
        {"st_alloc -1", [&] { return intptr_t{st_alloc(-1, &out)}; }},
        {"st_dup source", [&] { return intptr_t{st_dup(nullptr, &out)}; }},
        {"st_dup out", [] { return intptr_t{st_dup("x", nullptr)}; }},
        {"st_free", [] { st_free(nullptr); return intptr_t{0}; }},
        {"st_copy dst", [] { return intptr_t{st_copy(nullptr, "x", 5)}; }},
        {"st_copy src", [&] { return intptr_t{st_copy(b.bytes, nullptr, 5)}; }},
        {"st_copy -1", [&] { return intptr_t{st_copy(b.bytes, "xyz", -1)}; }},
        {"st_copy 32768", [&] { return intptr_t{st_copy(b.bytes, "xyz", st_max_capacity + 1)}; }},
        {"st_append dst", [] { return intptr_t{st_append(nullptr, "x", 5)}; }},
        {"st_append src", [&] { return intptr_t{st_append(b.bytes, nullptr, 5)}; }},
        {"st_append -1", [&] { return intptr_t{st_append(b.bytes, "xyz", -1)}; }},
        {"st_append 32768", [&] { return intptr_t{st_append(b.bytes, "xyz", st_max_capacity + 1)}; }},
        {"st_pad", [] { return intptr_t{st_pad(nullptr, 5, ' ')}; }},
        {"st_pad 0", [&] { return intptr_t{st_pad(b.bytes, 0, ' ')}; }},
        {"st_pad -1", [&] { return intptr_t{st_pad(b.bytes, -1, ' ')}; }},
        {"st_pad_spaces 32768", [&] { return intptr_t{st_pad_spaces(b.bytes, st_max_capacity + 1)}; }},
        {"st_trim", [] { return intptr_t{st_trim(nullptr)}; }},
        {"st_upper", [] { return intptr_t{st_upper(nullptr)}; }},
        {"st_lower", [] { return intptr_t{st_lower(nullptr)}; }},
        {"st_find", [] { return reinterpret_cast<intptr_t>(st_find(nullptr, 'a')); }},
        {"st_find_last", [] { return reinterpret_cast<intptr_t>(st_find_last(nullptr, 'a')); }},
        {"st_find_any s", [] { return reinterpret_cast<intptr_t>(st_find_any(nullptr, "a")); }},
        {"st_find_any set", [] { return reinterpret_cast<intptr_t>(st_find_any("a", nullptr)); }},
        {"st_find_text s", [] { return reinterpret_cast<intptr_t>(st_find_text(nullptr, "a")); }},
        {"st_find_text text", [] { return reinterpret_cast<intptr_t>(st_find_text("a", nullptr)); }},
        {"st_collate a", [] { return intptr_t{st_collate(nullptr, "a")}; }},
        {"st_collate b", [] { return intptr_t{st_collate("a", nullptr)}; }},
        {"st_replace_char", [] { return intptr_t{st_replace_char(nullptr, 'a', 'b')}; }},
        {"st_remove_char", [] { return intptr_t{st_remove_char(nullptr, 'a')}; }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        clear_reports();
        EXPECT_EQ(call(), 0);
        EXPECT_TRUE(one_fault("..\\common\\st"));
        // A refused call leaves the buffer, the bytes after it and out all as they were.
        EXPECT_STREQ(b.bytes, "ABC");
        EXPECT_TRUE(b.untouched_from(4));
        EXPECT_EQ(out, reinterpret_cast<char*>(&b));
    }
}

}  // namespace
