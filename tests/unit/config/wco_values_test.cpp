// Value kinds of the configuration store: stored texts, reading rules, names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/mm.h"
#include "swin/wco.h"
#include "swin/wco_values.h"
#include "tests/unit/report_capture.h"

namespace {

// Fixture giving each test a fresh store whose current section is "T", so every put and get below
// that names no section works in that one section.
class WcoValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reports captured by earlier tests would otherwise be counted by this test's
        // captured_faults and one_fault checks.
        clear_reports();
        s = wco_create();
        // A fatal failure in SetUp keeps Google Test from running the test body, so no test
        // reaches its puts with a null store.
        ASSERT_NE(s, nullptr);
        // The section that stored() and the unsectioned puts and gets use; TextGets also names "T"
        // explicitly through wco_get_text_ref_in.
        ASSERT_EQ(wco_select(s, "T"), 1);
    }
    void TearDown() override
    {
        // The guard covers a SetUp that stopped before wco_create gave a store.
        if (s) wco_destroy(&s);
    }
    // The text the store holds for key in the current section, or "<missing>".
    std::string stored(const char* key)
    {
        const char* t = nullptr;
        // A nonzero status means t was set. "<missing>" is never a text any test puts, so an
        // absent key stays distinguishable from an empty value.
        return wco_get_text_ref(s, key, &t) ? std::string(t) : std::string("<missing>");
    }
    wco_store* s = nullptr;
};

// The statuses are taken while rows is built, so every put runs before the loop checks anything.
// Keys are all distinct, so no row overwrites another.
TEST_F(WcoValues, PutsStoreTheirTexts)
{
    const int32_t pair[2] = {1, -2};
    const int32_t quad[4] = {1, 2, 3, -4};
    const float rpair[2] = {1.5f, 2.0f};
    const float rquad[4] = {0.25f, 1, 2, 3};
    const int32_t ints[3] = {1, -2, 3};
    const int16_t shorts[2] = {-32768, 7};
    const double doubles[2] = {0.5, -1.25};
    // Byte lists are written in hexadecimal without a prefix: 15 becomes "F" and 255 becomes "FF".
    const uint8_t bytes[3] = {0, 15, 255};
    const int32_t pairs[4] = {1, 2, 3, 4};
    // Red, green and blue come first, and the name follows them unchanged.
    const wco_colour_entry entry{255, 0, 10, "světle červená"};

    struct row {
        const char* key;
        int16_t status;
        const char* text;
    };
    // The expected texts pin the formats. Reals print with six decimals. Int pairs and quads use
    // ", " but real pairs use a single blank. Colour and draw-mode codes are taken modulo 256, so
    // 256 + 7 stores colour 7's name and 256 + 2 stores draw mode 2. Code page 9, which has no
    // name, stores the "Nastavení při použití" text. A plain text put trims the blanks and tabs at
    // both ends.
    const row rows[] = {
        {"int", wco_put_int(s, "int", -5), "-5"},
        {"short", wco_put_short(s, "short", -32768), "-32768"},
        {"real", wco_put_real(s, "real", 0.2f), "0.200000"},
        {"double", wco_put_double(s, "double", 12.5), "12.500000"},
        {"int_pair", wco_put_int_pair(s, "int_pair", pair), "1, -2"},
        {"int_quad", wco_put_int_quad(s, "int_quad", quad), "1, 2, 3, -4"},
        {"real_pair", wco_put_real_pair(s, "real_pair", rpair), "1.500000 2.000000"},
        {"real_quad", wco_put_real_quad(s, "real_quad", rquad), "0.250000, 1.000000, 2.000000, 3.000000"},
        {"yes", wco_put_yesno(s, "yes", 5), "Ano"},
        {"no", wco_put_yesno(s, "no", 0), "Ne"},
        {"colour", wco_put_colour(s, "colour", 12), "světle červená"},
        {"colour_mod", wco_put_colour(s, "colour_mod", 256 + 7), "světle šedá"},
        {"draw_mode", wco_put_draw_mode(s, "draw_mode", 3), "XOR"},
        {"draw_mode_mod", wco_put_draw_mode(s, "draw_mode_mod", 256 + 2), "OR"},
        {"code_page", wco_put_code_page(s, "code_page", 3), "CP1250"},
        {"code_page_other", wco_put_code_page(s, "code_page_other", 9), "Nastavení při použití"},
        {"units", wco_put_units(s, "units", 4), "inch"},
        {"cursor", wco_put_cursor(s, "cursor", 2), "OBLIQUE_LINE_CURSOR"},
        {"text_window", wco_put_text_window(s, "text_window", 5), "FLOATING_TEXT_WINDOW"},
        {"panning", wco_put_panning(s, "panning", 3), "BOTH_PANNING"},
        {"toolbar", wco_put_toolbar(s, "toolbar", 5), "HIDDEN_TOOLBAR"},
        {"key", wco_put_key(s, "key", 17), "Control+BackSpace"},
        {"colour_entry", wco_put_colour_entry(s, "colour_entry", entry), "255, 0, 10, světle červená"},
        {"int_list", wco_put_int_list(s, "int_list", ints, 3), "1, -2, 3"},
        {"short_list", wco_put_short_list(s, "short_list", shorts, 2), "-32768, 7"},
        {"double_list", wco_put_double_list(s, "double_list", doubles, 2), "0.500000, -1.250000"},
        {"byte_list", wco_put_byte_list(s, "byte_list", bytes, 3), "0, F, FF"},
        {"pair_list", wco_put_pair_list(s, "pair_list", pairs, 2), "1, 2, 3, 4"},
        {"text", wco_put_text(s, "text", "  \t padded\t "), "padded"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(stored(r.key), r.text);
    }
    // Neither the modulo cases nor the code page with no name raise a fault.
    EXPECT_EQ(captured_faults(), 0);
}

// Codes outside each named kind's table, and lists with no elements, are refused with status 0 and
// one fault each.
TEST_F(WcoValues, PutOfACodeWithoutANameIsAFault)
{
    struct row {
        const char* what;
        // A plain function pointer works because none of the lambdas capture anything.
        int16_t (*put)(wco_store*);
    };
    const row rows[] = {
        {"colour 16", [](wco_store* st) { return wco_put_colour(st, "k", 16); }},
        {"colour -1", [](wco_store* st) { return wco_put_colour(st, "k", -1); }},
        {"draw_mode 4", [](wco_store* st) { return wco_put_draw_mode(st, "k", 4); }},
        {"units 5", [](wco_store* st) { return wco_put_units(st, "k", 5); }},
        {"cursor 3", [](wco_store* st) { return wco_put_cursor(st, "k", 3); }},
        {"text_window -1", [](wco_store* st) { return wco_put_text_window(st, "k", -1); }},
        {"panning 4", [](wco_store* st) { return wco_put_panning(st, "k", 4); }},
        {"toolbar 6", [](wco_store* st) { return wco_put_toolbar(st, "k", 6); }},
        {"key 368", [](wco_store* st) { return wco_put_key(st, "k", 368); }},
        {"no int list", [](wco_store* st) { return wco_put_int_list(st, "k", nullptr, 0); }},
        {"empty byte list", [](wco_store* st) {
             // A real one-byte array with a count of 0 shows that the zero count alone is refused,
             // not a null array.
             const uint8_t b = 1;
             return wco_put_byte_list(st, "k", &b, 0);
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clearing the reports for each row lets one_fault see only this put's report.
        clear_reports();
        EXPECT_EQ(r.put(s), 0);
        // Each refused put must produce exactly the one fault that one_fault matches against the
        // module path given.
        EXPECT_TRUE(one_fault("..\\swin\\wco"));
    }
    // Every row used key "k", so no refused put left a value behind.
    EXPECT_EQ(stored("k"), "<missing>");
}

// The value a named kind's get reads, or -99 when it fails.
template <typename T, int16_t (*get)(wco_store*, const char*, T*)>
int read_as(wco_store* s, const char* key)
{
    // The value is zero-initialised and then widened to int, so uint8_t and int16_t kinds share
    // one row type.
    T v{};
    // -99 lies outside every expected value in the tables, so a failed get cannot pass for a read
    // code.
    return get(s, key, &v) ? int(v) : -99;
}

// Each reading rule on texts put as plain text.
TEST_F(WcoValues, NamedValuesReadByTheirRules)
{
    struct row {
        const char* text;
        // One signature fits every kind because each read_as instantiation hides the kind's own
        // output type.
        int (*get)(wco_store*, const char*);
        int expected;
    };
    // Colours and draw modes are read as uint8_t and the other kinds as int16_t, matching their
    // get functions.
    const auto yesno = read_as<int16_t, wco_get_yesno>;
    const auto units = read_as<int16_t, wco_get_units>;
    const auto colour = read_as<uint8_t, wco_get_colour>;
    const auto draw = read_as<uint8_t, wco_get_draw_mode>;
    const auto page = read_as<int16_t, wco_get_code_page>;
    const auto cursor = read_as<int16_t, wco_get_cursor>;
    const auto window = read_as<int16_t, wco_get_text_window>;
    const auto panning = read_as<int16_t, wco_get_panning>;
    const auto toolbar = read_as<int16_t, wco_get_toolbar>;
    const auto key = read_as<int16_t, wco_get_key>;
    // The rows pin each reading rule. Yes/no gives 1 for "ano", "yes" or "on" in any case within
    // the first five characters ("None" gives 1, "xxxyes" gives 0). Units give 0 only for "mm" in
    // any case. Colours accept English names and Czech names with or without diacritics, blanks or
    // capitals, and "purple" gives 15. Cursor and key names match case-sensitively. Unknown names
    // give a fallback code, not a failure.
    const row rows[] = {
        {"Ano", yesno, 1},
        {"ano", yesno, 1},
        {"YES", yesno, 1},
        {"on", yesno, 1},
        {"Zapnuto", yesno, 0},  // ZAPNU: the first five characters only
        {"None", yesno, 1},
        {"Ne", yesno, 0},
        {"xxyes", yesno, 1},
        {"xxxyes", yesno, 0},
        {"mm", units, 0},
        {"MM", units, 0},
        {"inch", units, 1},
        {"km", units, 1},
        {"m", units, 1},
        {"LIGHTRED", colour, 12},
        {"svetlecervena", colour, 12},
        {"světle červená", colour, 12},
        {"SVĚTLE ČERVENÁ", colour, 12},
        {"\x91lut\xA0", colour, 14},  // žlutá typed in the DOS code page
        {"černá", colour, 0},
        {"BLACK", colour, 0},
        {"bílá", colour, 15},
        {"WHITE", colour, 15},
        {"purple", colour, 15},
        {"REPLACE", draw, 0},
        {"and", draw, 1},
        {"OR", draw, 2},
        {"xor", draw, 3},
        {"nic", draw, 0},
        {"KEYBCS2", page, 1},
        {"latin2", page, 2},
        {"cp1250", page, 3},
        {"ASCII", page, 4},
        {"Nastavení při použití", page, 0},
        {"LINE_CURSOR", cursor, 1},
        {"line_cursor", cursor, 0},
        {"LEFT_TEXT_WINDOW", window, 3},
        {"LEFT", window, 2},
        {"BLOCKS_PANNING", panning, 2},
        {"none", panning, 1},
        {"RIGHT_TOOLBAR", toolbar, 3},
        {"RIGHT", toolbar, 0},
        {"Control+BackSpace", key, 17},
        {"Control+Backspace", key, 0},
        {"Alt'", key, 331},
        {"Alt_numpad_.", key, 367},
        {"unknown", key, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // Each row overwrites "k", so each get sees only this row's text.
        ASSERT_EQ(wco_put_text(s, "k", r.text), 1);
        // No row expects -99, so every named kind's get succeeds even on unknown text.
        EXPECT_EQ(r.get(s, "k"), r.expected);
    }
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(WcoValues, NumbersReadByTheTokenRules)
{
    struct row {
        const char* text;
        int16_t ok;
        float expected;
    };
    // A second decimal point fails the read ("12.5.1"). An exponent is not taken, so "1e5" reads
    // 1. A leading point, a plus sign and surrounding blanks are accepted. A sign or point with no
    // digit fails.
    const row reals[] = {
        {"0.330000", 1, 0.33f}, {"12.5.1", 0, 0},  {"-.5", 1, -0.5f}, {".x", 0, 0},   {"+3", 1, 3},
        {"1e5", 1, 1},          {"  7.25 ", 1, 7.25f}, {"-", 0, 0},   {"abc", 0, 0},
    };
    for (const row& r : reals) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(wco_put_text(s, "k", r.text), 1);
        // 42 equals no expected value, so a failed get that wrote to the variable would show.
        float f = 42;
        double d = 42;
        EXPECT_EQ(wco_get_real(s, "k", &f), r.ok);
        EXPECT_EQ(wco_get_double(s, "k", &d), r.ok);
        EXPECT_EQ(f, r.ok ? r.expected : 42);  // a failed get leaves the variable alone
        // The comparison is exact, so for "0.330000" the double get must give double(0.33f), the
        // float-rounded value, not the nearest double to 0.33.
        EXPECT_EQ(d, r.ok ? static_cast<double>(r.expected) : 42);
    }

    struct int_row {
        const char* text;
        int16_t ok;
        int32_t expected;
    };
    // Leading blanks are skipped and reading stops at the first non-digit ("12abc" reads 12).
    // "+-7" reads -7, but a blank after the sign fails. "4294967297" is 2^32 + 1, so it wraps to
    // its low 32 bits and reads 1.
    const int_row ints[] = {
        {"  -42, 7", 1, -42}, {"- 5", 0, 0},  {"+-7", 1, -7},  {"x", 0, 0},
        {"4294967297", 1, 1}, {"12abc", 1, 12}, {"", 0, 0},    {"2147483647", 1, 2147483647},
    };
    for (const int_row& r : ints) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(wco_put_text(s, "k", r.text), 1);
        int32_t v = 99;
        EXPECT_EQ(wco_get_int(s, "k", &v), r.ok);
        EXPECT_EQ(v, r.ok ? r.expected : 99);
    }

    ASSERT_EQ(wco_put_text(s, "k", "65537"), 1);
    int16_t sh = 0;
    // 65537 is 65536 + 1.
    ASSERT_EQ(wco_get_short(s, "k", &sh), 1);
    EXPECT_EQ(sh, 1);  // low 16 bits
}

TEST_F(WcoValues, PairsAndQuadsNeedTheirSeparators)
{
    struct row {
        const char* text;
        int16_t int_pair, int_quad, real_pair, real_quad;
    };
    // "3.000000, 3.000000" fails as an int pair because the int stops at the point and no comma
    // follows. A pair reads its first two values and ignores extras, as "1, 2, 3" shows. A quad
    // needs all three commas. Real pairs accept a blank or a comma between their two values, but
    // real quads need commas.
    const row rows[] = {
        {"-42, 7", 1, 0, 1, 0},
        {"3.000000 3.000000", 0, 0, 1, 0},
        {"3.000000, 3.000000", 0, 0, 1, 0},
        {"1 2", 0, 0, 1, 0},
        {"1, 2, 3, 4", 1, 1, 1, 1},
        {"1 ,2 ,3 ,4", 1, 1, 1, 1},
        {"1 2 3 4", 0, 0, 1, 0},
        {"1, 2, 3", 1, 0, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(wco_put_text(s, "k", r.text), 1);
        // The arrays stay uninitialised because the loop checks only statuses.
        int32_t ip[2], iq[4];
        float rp[2], rq[4];
        EXPECT_EQ(wco_get_int_pair(s, "k", ip), r.int_pair);
        EXPECT_EQ(wco_get_int_quad(s, "k", iq), r.int_quad);
        EXPECT_EQ(wco_get_real_pair(s, "k", rp), r.real_pair);
        EXPECT_EQ(wco_get_real_quad(s, "k", rq), r.real_quad);
    }
    // The values themselves are checked here once, beyond the statuses above.
    ASSERT_EQ(wco_put_text(s, "k", "-42, 7"), 1);
    int32_t ip[2] = {};
    ASSERT_EQ(wco_get_int_pair(s, "k", ip), 1);
    EXPECT_EQ(ip[0], -42);
    EXPECT_EQ(ip[1], 7);
}

TEST_F(WcoValues, TypedValuesComeBackFromTheirPuts)
{
    // The int32 extremes must survive the text round trip. The minimum is written as -2147483647 -
    // 1 because 2147483648 does not fit an int literal.
    const int32_t quad[4] = {-1, 0, 2147483647, -2147483647 - 1};
    // Each value is exact in binary and in six decimals, so the printed text reads back to the
    // same float.
    const float rquad[4] = {0.5f, -2.25f, 1000.125f, 0};
    ASSERT_EQ(wco_put_int_quad(s, "q", quad), 1);
    ASSERT_EQ(wco_put_real_quad(s, "r", rquad), 1);
    int32_t q[4] = {};
    float r[4] = {};
    ASSERT_EQ(wco_get_int_quad(s, "q", q), 1);
    ASSERT_EQ(wco_get_real_quad(s, "r", r), 1);
    EXPECT_EQ(std::vector<int32_t>(q, q + 4), std::vector<int32_t>(quad, quad + 4));
    EXPECT_EQ(std::vector<float>(r, r + 4), std::vector<float>(rquad, rquad + 4));

    // Each colour code, stored as its name, must read back as itself, so no two names collide
    // under the reading rules shown earlier.
    for (int c = 0; c < wco_colour_count; ++c) {
        ASSERT_EQ(wco_put_colour(s, "c", c), 1);
        uint8_t v = 99;
        ASSERT_EQ(wco_get_colour(s, "c", &v), 1);
        // Streaming the name shows which colour failed.
        EXPECT_EQ(v, c) << wco_colour_name(c);
    }

    const wco_colour_entry in{192, 128, 0, "hnědá"};
    ASSERT_EQ(wco_put_colour_entry(s, "e", in), 1);
    wco_colour_entry out{};
    ASSERT_EQ(wco_get_colour_entry(s, "e", &out), 1);
    EXPECT_EQ(out.red, 192);
    EXPECT_EQ(out.green, 128);
    EXPECT_EQ(out.blue, 0);
    EXPECT_STREQ(out.name, "hnědá");
}

TEST_F(WcoValues, ColourEntryReading)
{
    struct row {
        const char* text;
        int16_t ok;
        const char* name;
    };
    // Fifty characters, longer than the 40 that a stored entry name keeps.
    const std::string long_name(50, 'n');
    // Blanks around the name are trimmed. An empty name after the third comma is accepted. A
    // missing third comma, a non-numeric component or blanks instead of commas fail.
    const row rows[] = {
        {"1, 2, 3,   name with blanks  ", 1, "name with blanks"},
        {"1, 2, 3,", 1, ""},
        {"1, 2, 3", 0, ""},
        {"1, 2, x, name", 0, ""},
        {"1 2 3 name", 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(wco_put_text(s, "k", r.text), 1);
        // "old" shows that a failed get leaves the name untouched. Only the name is checked, not
        // the 9s.
        wco_colour_entry e{9, 9, 9, "old"};
        EXPECT_EQ(wco_get_colour_entry(s, "k", &e), r.ok);
        EXPECT_STREQ(e.name, r.ok ? r.name : "old");
    }
    ASSERT_EQ(wco_put_text(s, "k", ("1, 2, 3, " + long_name).c_str()), 1);
    wco_colour_entry e{};
    ASSERT_EQ(wco_get_colour_entry(s, "k", &e), 1);
    // A name that is too long is cut to its first 40 characters, and the get still succeeds.
    EXPECT_EQ(std::string(e.name), long_name.substr(0, 40));
}

TEST_F(WcoValues, ListGets)
{
    ASSERT_EQ(wco_put_text(s, "ints", "1, -2, 3"), 1);
    int32_t v[3] = {};
    // n reports how many elements were read.
    int n = -1;
    EXPECT_EQ(wco_get_int_list(s, "ints", v, 3, &n), 1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<int32_t>(v, v + 3), (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(captured_faults(), 0);

    // An array too small for the text is a fault; the surplus is not read.
    int32_t small[3] = {0, 0, 77};
    EXPECT_EQ(wco_get_int_list(s, "ints", small, 2, &n), 0);
    // The count is cumulative since SetUp, so 1 means this call raised the first fault.
    EXPECT_EQ(captured_faults(), 1);
    EXPECT_EQ(small[2], 77);

    // Elements are read while a separator follows; a bad element fails the get.
    ASSERT_EQ(wco_put_text(s, "bad", "1, 2, x"), 1);
    // A bad element fails the get; only the status is checked here.
    EXPECT_EQ(wco_get_int_list(s, "bad", v, 3, &n), 0);
    ASSERT_EQ(wco_put_text(s, "tail", "4 5"), 1);
    EXPECT_EQ(wco_get_int_list(s, "tail", v, 3, &n), 1);
    // "4 5": 4 is read, no comma follows, so reading stops with n = 1 and success.
    EXPECT_EQ(n, 1);

    struct byte_row {
        const char* text;
        int16_t ok;
        std::vector<uint8_t> values;
    };
    // Hex with an optional 0x or 0X prefix, in either case. "100" does not fit a byte, a bare "0x"
    // has no digits, and "G" is not hex, so those rows fail.
    const byte_row bytes[] = {
        {"0x1F, ff, 0X0a, 7", 1, {0x1F, 0xFF, 0x0A, 7}},
        {"FF, 100", 0, {}},
        {"0x", 0, {}},
        {"0, G", 0, {}},
    };
    for (const byte_row& r : bytes) {
        SCOPED_TRACE(r.text);
        ASSERT_EQ(wco_put_text(s, "b", r.text), 1);
        uint8_t b[8] = {};
        EXPECT_EQ(wco_get_byte_list(s, "b", b, 8, &n), r.ok);
        if (r.ok) {
            // Only the first n bytes are compared.
            EXPECT_EQ(std::vector<uint8_t>(b, b + n), r.values);
        }
    }

    ASSERT_EQ(wco_put_text(s, "pairs", "1, 2, 3, 4"), 1);
    int32_t p[4] = {};
    // The limit and n count pairs, not ints: 2 pairs fill all 4 ints.
    EXPECT_EQ(wco_get_pair_list(s, "pairs", p, 2, &n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(wco_put_text(s, "odd", "1, 2, 3"), 1);
    // Three ints cannot form whole pairs, so the get fails.
    EXPECT_EQ(wco_get_pair_list(s, "odd", p, 2, &n), 0);

    ASSERT_EQ(wco_put_text(s, "shorts", "65537, -1"), 1);
    int16_t sh[2] = {};
    // Each element keeps its low 16 bits as in the short get: 65537 becomes 1.
    EXPECT_EQ(wco_get_short_list(s, "shorts", sh, 2, &n), 1);
    EXPECT_EQ(sh[0], 1);
    EXPECT_EQ(sh[1], -1);
    ASSERT_EQ(wco_put_text(s, "doubles", "0.5, 1.25"), 1);
    double d[2] = {};
    EXPECT_EQ(wco_get_double_list(s, "doubles", d, 2, &n), 1);
    EXPECT_EQ(d[1], 1.25);
}

TEST_F(WcoValues, AllocatingListGetReadsEveryElement)
{
    for (int count : {1, 5, 6, 10, 11, 23}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> in;
        // i * 1000 - 7 gives distinct values, from -7 up to 21993 for 23 elements.
        for (int i = 0; i < count; ++i) in.push_back(i * 1000 - 7);
        ASSERT_EQ(wco_put_int_list(s, "l", in.data(), count), 1);
        // out is declared inside the loop, so it is null on every call, as the alloc gets require.
        int32_t* out = nullptr;
        int n = -1;
        ASSERT_EQ(wco_get_int_list_alloc(s, "l", &out, &n), 1);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::vector<int32_t>(out, out + n), in);
        // The caller owns the returned array and releases it with MM_FREE.
        MM_FREE(out);
    }

    const int32_t pairs[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(wco_put_pair_list(s, "p", pairs, 3), 1);
    int32_t* out = nullptr;
    int n = 0;
    ASSERT_EQ(wco_get_pair_list_alloc(s, "p", &out, &n), 1);
    // n counts pairs, so 3 pairs cover 6 ints.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<int32_t>(out, out + 6), std::vector<int32_t>(pairs, pairs + 6));

    // The result pointer must be null on entry.
    EXPECT_EQ(captured_faults(), 0);
    // out still holds the first array, so the call is refused with one fault. That first array is
    // the one freed afterwards.
    EXPECT_EQ(wco_get_pair_list_alloc(s, "p", &out, &n), 0);
    EXPECT_EQ(captured_faults(), 1);
    MM_FREE(out);

    ASSERT_EQ(wco_put_text(s, "bad", "1, x"), 1);
    uint8_t* bytes = nullptr;
    EXPECT_EQ(wco_get_byte_list_alloc(s, "bad", &bytes, &n), 0);
    // A failed alloc get leaves the result pointer null, so there is nothing to free.
    EXPECT_EQ(bytes, nullptr);
}

TEST_F(WcoValues, ListPutStopsAtTheValueLimit)
{
    std::vector<int32_t> many(300, -1000000);  // "-1000000, " is ten characters each
    // 300 × 10 - 2 = 2998 characters would be needed. The put still returns 1 but raises one fault
    // and keeps a cut text.
    EXPECT_EQ(wco_put_int_list(s, "l", many.data(), static_cast<int>(many.size())), 1);
    EXPECT_EQ(captured_faults(), 1);
    const std::string t = stored("l");
    // The stored text is cut at exactly 1000 characters.
    ASSERT_EQ(t.size(), 1000u);
    EXPECT_EQ(static_cast<unsigned char>(t.back()), 0xAF);

    std::vector<int32_t> fits(100, -1000000);  // 100 * 10 - 2 = 998 characters
    clear_reports();
    EXPECT_EQ(wco_put_int_list(s, "f", fits.data(), 100), 1);
    EXPECT_EQ(captured_faults(), 0);
    // The separator after the last value is not written, so 100 values take 998 characters and fit
    // without a fault.
    EXPECT_EQ(stored("f").size(), 998u);
}

TEST_F(WcoValues, TextGets)
{
    ASSERT_EQ(wco_put_text(s, "k", "abcdef"), 1);
    char buf[5];
    // The limit 4 counts copied characters; buf has a fifth byte for the terminator.
    EXPECT_EQ(wco_get_text(s, "k", buf, 4), 1);
    EXPECT_STREQ(buf, "abcd");
    char* copy = nullptr;
    // The duplicate is a separate allocation that the caller frees with MM_FREE.
    ASSERT_EQ(wco_get_text_dup(s, "k", &copy), 1);
    EXPECT_STREQ(copy, "abcdef");
    EXPECT_EQ(wco_get_text_dup(s, "k", &copy), 0);  // must be null on entry
    // The refused duplicate is the only fault so far.
    EXPECT_EQ(captured_faults(), 1);
    MM_FREE(copy);
    const char* ref = nullptr;
    // Names the section explicitly instead of using the current one.
    EXPECT_EQ(wco_get_text_ref_in(s, "T", "k", &ref), 1);
    EXPECT_STREQ(ref, "abcdef");
    EXPECT_EQ(wco_get_text_ref_in(s, "T", "missing", &ref), 0);
    EXPECT_EQ(wco_get_text_ref_in(s, "missing section", "k", &ref), 0);
    // A missing key or section fails without a fault: the count is still the one from the refused
    // duplicate.
    EXPECT_EQ(captured_faults(), 1);
}

TEST(WcoNames, KeyNameTable)
{
    struct row {
        int code;
        const char* name;
    };
    // Codes are sampled at the start and end of each run of the table.
    const row rows[] = {
        {0, "KB_null"},       {1, "Control+Break"},      {2, "Enter"},
        {3, "Shift+Enter"},   {5, "Control+Enter"},      {16, "Alt+Backspace"},
        {17, "Control+BackSpace"}, {38, "Šipka_vlevo"},   {61, "Control+Delete"},
        {62, "Tilda`/~"},     {65, "Control+Tilda`/~"},  {66, "F1"},
        {113, "Control+F12"}, {114, "0"},                {116, "Control+0"},
        {143, "Control+9"},   {144, "A"},                {221, "Control+Z"},
        {222, "a"},           {247, "z"},                {248, "a_s_čárkou"},
        {259, "Y_s_čárkou"},  {260, "c_s_háčkem"},       {267, "u_s_kroužkem"},
        {277, "Z_s_háčkem"},  {278, "!"},                {295, "\\"},
        {299, "\""},          {301, "`"},                {309, "~"},
        {310, "paragraf"},    {313, "Alt+Break"},        {314, "Klávesa_aplikace"},
        {317, "Control+Klávesa_aplikace"}, {318, "Control_\\"}, {319, "Alt_\\"},
        {330, "Control_'"},   {331, "Alt'"},             {337, "Alt_/"},
        {338, "Control_numpad_0"}, {357, "Alt_numpad_9"}, {358, "Control_numpad_*"},
        {367, "Alt_numpad_."},
    };
    for (const row& r : rows) {
        ASSERT_NE(wco_key_name(r.code), nullptr) << r.code;
        EXPECT_STREQ(wco_key_name(r.code), r.name) << r.code;
    }
    // 368 and -1 fall outside the table.
    EXPECT_EQ(wco_key_name(368), nullptr);
    EXPECT_EQ(wco_key_name(-1), nullptr);
    std::set<std::string> distinct;
    for (int i = 0; i < wco_key_name_count; ++i) distinct.insert(wco_key_name(i));
    // 368 distinct names also means no two codes share a name.
    EXPECT_EQ(distinct.size(), 368u);  // every code reads back as itself
}

// Other modules store keys by these codes: each must name the first key of its run.
TEST(WcoNames, KeyCodesNameTheirRuns)
{
    struct row {
        int code;
        const char* name;
    };
    // wco_key_small takes a letter, so 'q' and 'z' name themselves. wco_key_end - 1 is the last
    // code and wco_key_end the first without a name.
    const row rows[] = {
        {wco_key_null, "KB_null"},
        {wco_key_control_break, "Control+Break"},
        {wco_key_specials, "Enter"},
        {wco_key_tilde, "Tilda`/~"},
        {wco_key_f1, "F1"},
        {wco_key_digits, "0"},
        {wco_key_capitals, "A"},
        {wco_key_small_a, "a"},
        {wco_key_small('q'), "q"},
        {wco_key_small('z'), "z"},
        {wco_key_acute, "a_s_čárkou"},
        {wco_key_caron, "c_s_háčkem"},
        {wco_key_punctuation, "!"},
        {wco_key_paragraph, "paragraf"},
        {wco_key_break, "Break"},
        {wco_key_shift_break, "Shift+Break"},
        {wco_key_alt_break, "Alt+Break"},
        {wco_key_application, "Klávesa_aplikace"},
        {wco_key_control_alt_marks, "Control_\\"},
        {wco_key_numpad, "Control_numpad_0"},
        {wco_key_end - 1, "Alt_numpad_."},
    };
    for (const row& r : rows) {
        ASSERT_NE(wco_key_name(r.code), nullptr) << r.code;
        EXPECT_STREQ(wco_key_name(r.code), r.name) << r.code;
    }
    EXPECT_EQ(wco_key_name(wco_key_end), nullptr);
}

TEST(WcoNames, ColourNames)
{
    EXPECT_STREQ(wco_colour_name(0), "černá");
    EXPECT_STREQ(wco_colour_name(7), "světle šedá");
    EXPECT_STREQ(wco_colour_name(15), "bílá");
    // 16 has no name, the same code wco_put_colour refuses.
    EXPECT_EQ(wco_colour_name(16), nullptr);
}

}  // namespace
