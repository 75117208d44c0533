// Configuration store: sections and keys, loading, saving, modified flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "swin/wco.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

std::vector<std::string> sorted_lines(const std::string& text)
{
    // Splits at LF only, so each line keeps its CR. The loop stops at text.size(), so a final line
    // break adds no empty line. When no LF remains, end is npos, substr takes the rest and at
    // jumps to the end. Sorting lets two files be compared as sets of lines whatever their order.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

class WcoStore : public ::testing::Test {
protected:
    // Reports are cleared before each test so captured_faults counts only the faults that test
    // causes.
    void SetUp() override
    {
        clear_reports();
        s = wco_create();
        ASSERT_NE(s, nullptr);
    }
    void TearDown() override
    {
        // Tests may destroy and recreate s. The check matters because destroying through a null
        // pointer is itself a fault, as SaveWithoutAPathIsAFault shows.
        if (s) wco_destroy(&s);
    }
    std::string text_in(const char* section, const char* key)
    {
        const char* t = nullptr;
        // Returns "<missing>" for an absent key, a text none of the expected values use, so
        // absence and an empty value stay distinct.
        return wco_get_text_ref_in(s, section, key, &t) ? std::string(t) : std::string("<missing>");
    }
    // Loads the bytes as a file of the given name into the store.
    int16_t load(const std::string& bytes, const std::string& name = "in.wco")
    {
        // The file is written byte for byte into the fixture's temporary directory, so tests
        // control line ends, blanks and Ctrl-Z exactly.
        write_bytes(dir.file(name), bytes);
        return wco_load(s, dir.file(name).c_str());
    }
    temp_dir dir;
    wco_store* s = nullptr;
};

// The header line and blank line at the top of every saved file; a store with no sections saves to
// these bytes alone.
constexpr char kHead[] = "Konfiguracni soubor VELKAD\r\n\r\n";

TEST_F(WcoStore, SavedFileLayout)
{
    ASSERT_EQ(wco_put_text_in(s, "CO_common", "autopanning", "Ne"), 1);
    ASSERT_EQ(wco_put_colour_in(s, "CO_colors", "bad_atom_color", 7), 1);
    ASSERT_EQ(wco_put_draw_mode_in(s, "CO_colors", "bad_atom_priority", 2), 1);
    ASSERT_EQ(wco_put_text_in(s, "CO_color_table", "color_table_item_00", "0, 0, 0, černá"), 1);
    ASSERT_EQ(wco_select(s, "Empty"), 1);  // selected, never filled: not written
    ASSERT_EQ(wco_save(s, dir.file("SYSTEM.WCO").c_str()), 1);

    // Sections are not in byte order: CO_colors comes before CO_color_table although '_' is below
    // 's'. Keys are indented three spaces and padded to a column, a colour and a draw mode are
    // written as names, each section ends with END and a blank line, and every line ends in CR LF.
    const std::string expected = std::string(kHead) +
                                 "BEGIN[CO_colors]\r\n"
                                 "   bad_atom_color                         =  světle šedá\r\n"
                                 "   bad_atom_priority                      =  OR\r\n"
                                 "END[CO_colors]\r\n"
                                 "\r\n"
                                 "BEGIN[CO_color_table]\r\n"
                                 "   color_table_item_00                    =  0, 0, 0, černá\r\n"
                                 "END[CO_color_table]\r\n"
                                 "\r\n"
                                 "BEGIN[CO_common]\r\n"
                                 "   autopanning                            =  Ne\r\n"
                                 "END[CO_common]\r\n"
                                 "\r\n";
    EXPECT_EQ(read_bytes(dir.file("SYSTEM.WCO")), expected);
    EXPECT_EQ(captured_reports().size(), 0u);
}

TEST_F(WcoStore, KeyColumnAndLongKeys)
{
    const std::string k38(38, 'a'), k39(39, 'b'), k40(40, 'c');
    ASSERT_EQ(wco_select(s, "S"), 1);
    for (const std::string* k : {&k38, &k39, &k40}) ASSERT_EQ(wco_put_text(s, k->c_str(), "v"), 1);
    ASSERT_EQ(wco_save(s, dir.file("f.wco").c_str()), 1);
    const std::string file = read_bytes(dir.file("f.wco"));
    // Keys are padded to 38 characters, so a 38-character key meets " =" after one space, and the
    // 39- and 40-character keys push it right. All three must also load back.
    EXPECT_NE(file.find("   " + k38 + " =  v\r\n"), std::string::npos);
    EXPECT_NE(file.find("   " + k39 + " =  v\r\n"), std::string::npos);
    EXPECT_NE(file.find("   " + k40 + " =  v\r\n"), std::string::npos);

    wco_owner back_store;
    wco_store* back = back_store.get();
    ASSERT_EQ(wco_load(back, dir.file("f.wco").c_str()), 1);
    for (const std::string* k : {&k38, &k39, &k40}) {
        const char* t = nullptr;
        ASSERT_EQ(wco_get_text_ref_in(back, "S", k->c_str(), &t), 1) << *k;
        EXPECT_STREQ(t, "v");
    }
}

TEST_F(WcoStore, LoadingReadsSectionsAndKeyLines)
{
    struct row {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        const char* value;
        int faults;
    };
    // In the first row, BEGIN[ X ] opens X after trimming, the second k line overwrites the first,
    // and END[Y] closes X despite its name. j = 3 then lies outside any section, giving the single
    // fault. BEGIN[a=b]] shows that the name runs to the last bracket. A line starting BEGIN[
    // without a closing bracket is neither stored as a key nor closes S.
    const row rows[] = {
        {"END closes whatever is open", "BEGIN[ X ]\r\nk=1\r\nk = 2\r\nEND[Y]\r\nj = 3\r\n", "X", "k", "2", 1},
        {"blanks and tabs", "\t BEGIN[S] \t\r\n \t key \t = \t some value \t\r\nEND[S]\r\n", "S", "key",
         "some value", 0},
        {"split at the first =", "BEGIN[S]\r\na = b = c\r\nEND[S]\r\n", "S", "a", "b = c", 0},
        {"empty value", "BEGIN[S]\r\na =\r\nEND[S]\r\n", "S", "a", "", 0},
        {"lines without = are ignored", "BEGIN[S]\r\n; note\r\na = 1\r\nnonsense\r\nEND[S]\r\n", "S", "a", "1", 0},
        {"empty key ignored", "BEGIN[S]\r\n = 5\r\na = 1\r\nEND[S]\r\n", "S", "a", "1", 0},
        {"LF only", "BEGIN[S]\na = 1\nEND[S]\n", "S", "a", "1", 0},
        {"lone CR ends a line", "BEGIN[S]\ra = 1\rEND[S]\r", "S", "a", "1", 0},
        {"no final line break", "BEGIN[S]\r\na = 1", "S", "a", "1", 0},
        {"Ctrl-Z ends the file", "BEGIN[S]\r\na = 1\r\n\x1A" "b = 2\r\n", "S", "b", "<missing>", 0},
        {"section name with = and ]", "BEGIN[a=b]]\r\nk = v\r\nEND[a=b]]\r\n", "a=b]", "k", "v", 0},
        {"key like a section line skipped", "BEGIN[S]\r\nBEGIN[x = 1\r\na = 1\r\n", "S", "a", "1", 0},
    };
    // Each row loads into a fresh store with reports cleared, so values and fault counts do not
    // carry over between rows.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        wco_destroy(&s);
        s = wco_create();
        clear_reports();
        ASSERT_EQ(load(r.file), 1);
        EXPECT_EQ(text_in(r.section, r.key), r.value);
        EXPECT_EQ(captured_faults(), r.faults);
    }
}

TEST_F(WcoStore, KeyLineOutsideASectionIsOneFaultAndAddsNothing)
{
    // The key line before any BEGIN is dropped, so a forced save writes only the header.
    ASSERT_EQ(load(std::string(kHead) + "a = 1\r\n"), 1);
    EXPECT_TRUE(one_fault("..\\swin\\wco"));
    ASSERT_EQ(wco_save_forced(s, dir.file("out.wco").c_str()), 1);
    EXPECT_EQ(read_bytes(dir.file("out.wco")), kHead);
}

TEST_F(WcoStore, EmptySectionNameStopsReading)
{
    // BEGIN[ ] trims to an empty name and ends reading there: A is kept and B is never reached,
    // yet the load still returns 1.
    ASSERT_EQ(load("BEGIN[A]\r\na = 1\r\nEND[A]\r\nBEGIN[ ]\r\nBEGIN[B]\r\nb = 2\r\nEND[B]\r\n"), 1);
    EXPECT_TRUE(one_fault("..\\swin\\wco"));
    EXPECT_EQ(text_in("A", "a"), "1");
    EXPECT_EQ(text_in("B", "b"), "<missing>");
}

TEST_F(WcoStore, CurrentSectionAfterLoad)
{
    // The file ends without END[B], so B stays current after the load.
    ASSERT_EQ(load("BEGIN[A]\r\na = 1\r\nEND[A]\r\nBEGIN[B]\r\nb = 2\r\n"), 1);
    const char* t = nullptr;
    ASSERT_EQ(wco_get_text_ref(s, "b", &t), 1);  // B was left open
    EXPECT_STREQ(t, "2");

    // This file closes every section it opens, so after this load no section is current.
    ASSERT_EQ(load("BEGIN[C]\r\nc = 3\r\nEND[C]\r\n"), 1);
    EXPECT_EQ(wco_get_text_ref(s, "c", &t), 0);
    EXPECT_EQ(captured_faults(), 1);  // no current section
    EXPECT_EQ(text_in("A", "a"), "1");  // loads accumulate
}

TEST_F(WcoStore, MissingFileLoadsNothingQuietly)
{
    // A file that cannot be found makes the load return 0 without any report.
    EXPECT_EQ(wco_load(s, dir.file("none.wco").c_str()), 0);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(WcoStore, LoadMergesAndClearsModifiedFlags)
{
    ASSERT_EQ(wco_put_text_in(s, "A", "kept", "store"), 1);
    ASSERT_EQ(wco_put_text_in(s, "A", "both", "store"), 1);
    ASSERT_EQ(wco_select(s, "Unfilled"), 1);
    const std::string file = std::string(kHead) + "BEGIN[A]\r\n   both  =  file\r\nEND[A]\r\n\r\n"
                                                  "BEGIN[B]\r\n   new  =  file\r\nEND[B]\r\n\r\n";
    // The file's value replaces the store's for a key found in both; keys only in the store stay,
    // and new sections are added.
    ASSERT_EQ(load(file, "cfg.wco"), 1);
    EXPECT_EQ(text_in("A", "kept"), "store");
    EXPECT_EQ(text_in("A", "both"), "file");
    EXPECT_EQ(text_in("B", "new"), "file");

    // Dropping the unfilled section marks the store; after one save nothing is due.
    ASSERT_EQ(wco_save(s, nullptr), 1);
    // A save with no path writes to the file last loaded, cfg.wco here.
    const std::string saved = read_bytes(dir.file("cfg.wco"));
    EXPECT_NE(saved.find("kept"), std::string::npos);
    // The marker surviving the second save shows that the first save cleared the modified state.
    write_bytes(dir.file("cfg.wco"), "marker");
    ASSERT_EQ(wco_save(s, nullptr), 1);
    EXPECT_EQ(read_bytes(dir.file("cfg.wco")), "marker");
}

TEST_F(WcoStore, EqualPutsAfterLoadWriteNothing)
{
    const std::string file = std::string(kHead) + "BEGIN[A]\r\n   a  =  1\r\n   b  =  Ano\r\nEND[A]\r\n\r\n";
    ASSERT_EQ(load(file, "cfg.wco"), 1);
    // Putting the values the file already holds, 1 and Ano for yes, must not mark the store
    // modified.
    ASSERT_EQ(wco_select(s, "A"), 1);
    ASSERT_EQ(wco_put_int(s, "a", 1), 1);
    ASSERT_EQ(wco_put_yesno(s, "b", 1), 1);
    ASSERT_EQ(wco_select(s, nullptr), 1);
    write_bytes(dir.file("cfg.wco"), "marker");
    ASSERT_EQ(wco_save(s, dir.file("cfg.wco").c_str()), 1);
    EXPECT_EQ(read_bytes(dir.file("cfg.wco")), "marker");

    // A changed value, a forced save and a missing file each make the save write.
    ASSERT_EQ(wco_put_int_in(s, "A", "a", 2), 1);
    ASSERT_EQ(wco_save(s, nullptr), 1);
    EXPECT_NE(read_bytes(dir.file("cfg.wco")), "marker");
    write_bytes(dir.file("cfg.wco"), "marker");
    ASSERT_EQ(wco_save_forced(s, nullptr), 1);
    EXPECT_NE(read_bytes(dir.file("cfg.wco")), "marker");
    std::filesystem::remove(dir.file("cfg.wco"));
    ASSERT_EQ(wco_save(s, nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("cfg.wco")));
    // Another path is always written.
    ASSERT_EQ(wco_save(s, dir.file("other.wco").c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("other.wco")));
}

TEST_F(WcoStore, ObsoleteKeysAreDroppedAndLeaveTheStoreModified)
{
    // browse_timeout in CO_common and the whole TP_table_print_window section are dropped while
    // loading; autopanning shows that other keys of the same section stay.
    const std::string file = std::string(kHead) +
                             "BEGIN[CO_common]\r\n"
                             "   browse_timeout  =  5\r\n"
                             "   autopanning  =  Ne\r\n"
                             "END[CO_common]\r\n\r\n"
                             "BEGIN[TP_table_print_window]\r\n"
                             "   text_space  =  1\r\n"
                             "END[TP_table_print_window]\r\n\r\n";
    ASSERT_EQ(load(file, "cfg.wco"), 1);
    EXPECT_EQ(text_in("CO_common", "browse_timeout"), "<missing>");
    EXPECT_EQ(text_in("CO_common", "autopanning"), "Ne");
    const char* t = nullptr;
    EXPECT_EQ(wco_get_text_ref_in(s, "TP_table_print_window", "text_space", &t), 0);

    ASSERT_EQ(wco_save(s, nullptr), 1);
    const std::string saved = read_bytes(dir.file("cfg.wco"));
    EXPECT_EQ(saved.find("browse_timeout"), std::string::npos);
    EXPECT_EQ(saved.find("TP_table_print_window"), std::string::npos);  // left empty, so removed
    EXPECT_NE(saved.find("autopanning"), std::string::npos);
}

TEST_F(WcoStore, RemoveObsoleteWithOwnTable)
{
    ASSERT_EQ(wco_put_text_in(s, "A", "x", "1"), 1);
    ASSERT_EQ(wco_put_text_in(s, "A", "y", "1"), 1);
    ASSERT_EQ(wco_put_text_in(s, "B", "z", "1"), 1);
    ASSERT_EQ(wco_put_text_in(s, "C", "w", "1"), 1);
    // Rows end at {nullptr, nullptr}. A null key removes the whole section, and a row naming an
    // absent section is passed over without a fault. Removing C's only key leaves C empty, so C is
    // not saved.
    const wco_obsolete_row table[] = {
        {"A", "x"}, {"B", nullptr}, {"missing", "q"}, {"C", "w"}, {nullptr, nullptr},
    };
    wco_remove_obsolete(s, table);
    EXPECT_EQ(text_in("A", "x"), "<missing>");
    EXPECT_EQ(text_in("A", "y"), "1");
    EXPECT_EQ(text_in("B", "z"), "<missing>");
    ASSERT_EQ(wco_save(s, dir.file("f.wco").c_str()), 1);
    const std::string saved = read_bytes(dir.file("f.wco"));
    EXPECT_EQ(saved.find("BEGIN[C]"), std::string::npos);
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(WcoStore, RemoveKey)
{
    ASSERT_EQ(wco_put_text_in(s, "A", "x", "1"), 1);
    // Unlike gets, removal trims both the section and the key. It returns 1 only when a key was
    // removed, and 0 for a key already gone or an absent section.
    EXPECT_EQ(wco_remove_key(s, " A ", " x "), 1);
    EXPECT_EQ(wco_remove_key(s, "A", "x"), 0);
    EXPECT_EQ(wco_remove_key(s, "missing", "x"), 0);
    EXPECT_EQ(text_in("A", "x"), "<missing>");
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(WcoStore, NamesAreTrimmedAndExact)
{
    // The section, key and value are all trimmed on put.
    ASSERT_EQ(wco_put_text_in(s, "  S\t", "  key ", "  v  "), 1);
    EXPECT_EQ(text_in("S", "key"), "v");
    EXPECT_EQ(text_in(" S ", "key"), "v");          // section names are trimmed for gets too
    EXPECT_EQ(text_in("S", " key"), "<missing>");   // keys are looked up as given
    // Keys differ by case: Key is a second entry beside key.
    ASSERT_EQ(wco_put_text_in(s, "S", "Key", "capital"), 1);
    EXPECT_EQ(text_in("S", "key"), "v");
    EXPECT_EQ(text_in("S", "Key"), "capital");
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(WcoStore, NamesThatCollateInACircleStayDistinct)
{
    // The collation orders a < A < Á < a: no order of insertion may store a key twice.
    const char* keys[] = {"a", "A", "Á", "á", "b"};
    auto bytewise = [](const char* x, const char* y) { return std::strcmp(x, y) < 0; };
    // Sorted bytewise first, next_permutation walks all 5! = 120 orders of insertion before
    // returning false.
    std::sort(std::begin(keys), std::end(keys), bytewise);
    int round = 0;
    do {
        SCOPED_TRACE(round);
        wco_destroy(&s);
        s = wco_create();
        const std::string section = "S" + std::to_string(round++);
        for (const char* k : keys) ASSERT_EQ(wco_put_text_in(s, section.c_str(), k, k), 1);
        // The second round of puts must find each key the first round added. The save then shows
        // exactly five key lines, counted by their " =  " separators.
        for (const char* k : keys) ASSERT_EQ(wco_put_text_in(s, section.c_str(), k, k), 1);
        for (const char* k : keys) EXPECT_EQ(text_in(section.c_str(), k), k);
        ASSERT_EQ(wco_save(s, dir.file("f.wco").c_str()), 1);
        const std::string saved = read_bytes(dir.file("f.wco"));
        size_t lines = 0;
        for (size_t at = 0; (at = saved.find(" =  ", at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, 5u);
    } while (std::next_permutation(std::begin(keys), std::end(keys), bytewise));
}

TEST_F(WcoStore, RefusedNamesAndValues)
{
    const std::string k41(41, 'k'), v1001(1001, 'v');
    struct row {
        const char* what;
        int16_t status;
        int faults;
    };
    // Each put runs as the array is built, in order. The eleven refused puts return 0. The two
    // oversize ones are cut, return 1 and still report a fault, making 13 faults.
    const row rows[] = {
        {"empty key", wco_put_text_in(s, "S", "  ", "v"), 1},
        {"null value", wco_put_text_in(s, "S", "k", nullptr), 1},
        {"key with =", wco_put_text_in(s, "S", "a=b", "v"), 1},
        {"key like BEGIN", wco_put_text_in(s, "S", "BEGIN[x", "v]"), 1},
        {"key like END", wco_put_text_in(s, "S", "END[x", "v]"), 1},
        {"key with line feed", wco_put_text_in(s, "S", "a\nb", "v"), 1},
        {"value with CR", wco_put_text_in(s, "S", "k", "a\rb"), 1},
        {"value with Ctrl-Z", wco_put_text_in(s, "S", "k", "a\x1A" "b"), 1},
        {"section with line feed", wco_put_text_in(s, "S\nT", "k", "v"), 1},
        {"empty section", wco_put_text_in(s, "", "k", "v"), 1},
        {"no current section", wco_put_text(s, "k", "v"), 1},
        {"key cut to 40", wco_put_text_in(s, "S", k41.c_str(), "v"), 1},
        {"value cut to 1000", wco_put_text_in(s, "S", "long", v1001.c_str()), 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const bool cut = std::string(r.what).find("cut") != std::string::npos;
        EXPECT_EQ(r.status, cut ? 1 : 0);
    }
    EXPECT_EQ(captured_faults(), 13);
    // The cut key keeps its first 40 characters and the value its first 1000.
    EXPECT_EQ(text_in("S", k41.substr(0, 40).c_str()), "v");
    EXPECT_EQ(text_in("S", "long"), v1001.substr(0, 1000));
    // k was never stored: the null value, the CR and the Ctrl-Z puts were all refused.
    EXPECT_EQ(text_in("S", "k"), "<missing>");
    int32_t v;
    // With no section selected, the get fails and adds the 14th fault.
    EXPECT_EQ(wco_get_int(s, "k", &v), 0);  // no current section
    EXPECT_EQ(captured_faults(), 14);
}

TEST_F(WcoStore, CurrentSectionSurvivesOtherSectionsComingAndGoing)
{
    ASSERT_EQ(wco_select(s, "M"), 1);
    ASSERT_EQ(wco_put_text(s, "first", "1"), 1);
    // The 25 sections other than M are added around it, and A is then removed, while M must stay
    // current.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char name[2] = {c, 0};
        if (c != 'M') {
            ASSERT_EQ(wco_put_text_in(s, name, "k", "v"), 1);
        }
    }
    const wco_obsolete_row table[] = {{"A", nullptr}, {"B", "k"}, {nullptr, nullptr}};
    wco_remove_obsolete(s, table);
    ASSERT_EQ(wco_put_text(s, "here", "1"), 1);
    EXPECT_EQ(text_in("M", "here"), "1");
    EXPECT_EQ(text_in("A", "k"), "<missing>");
}

TEST_F(WcoStore, ArraysGrowBeyondTheirFirstCapacity)
{
    // 7919 shares no factor with 57, so sec * 7919 % 57 visits each section number from 0 to 56
    // once, but out of order. Keys are scrambled the same way: with 3 keys, 104729 % 3 is 2,
    // giving key_0, key_2, key_1. section_0 gets the 333 keys.
    for (int sec = 0; sec < 57; ++sec) {
        const std::string section = "section_" + std::to_string(sec * 7919 % 57);
        const int keys = sec == 0 ? 333 : 3;
        for (int k = 0; k < keys; ++k) {
            const std::string key = "key_" + std::to_string(k * 104729 % keys);
            ASSERT_EQ(wco_put_text_in(s, section.c_str(), key.c_str(), (section + key).c_str()), 1);
        }
    }
    ASSERT_EQ(wco_save(s, dir.file("big.wco").c_str()), 1);
    wco_destroy(&s);
    s = wco_create();
    ASSERT_EQ(wco_load(s, dir.file("big.wco").c_str()), 1);
    // Reading back in natural order checks that every entry survived growth, save and load.
    for (int sec = 0; sec < 57; ++sec) {
        const std::string section = "section_" + std::to_string(sec);
        const int keys = sec == 0 ? 333 : 3;
        for (int k = 0; k < keys; ++k) {
            const std::string key = "key_" + std::to_string(k);
            ASSERT_EQ(text_in(section.c_str(), key.c_str()), section + key);
        }
    }
    EXPECT_EQ(captured_reports().size(), 0u);
}

TEST_F(WcoStore, EveryKeyNameSurvivesTheFile)
{
    ASSERT_EQ(wco_select(s, "keys"), 1);
    // Every key code from 0 up to wco_key_name_count goes into its own key, so each name must load
    // back as the code it was written from.
    for (int code = 0; code < wco_key_name_count; ++code)
        ASSERT_EQ(wco_put_key(s, ("k" + std::to_string(code)).c_str(), static_cast<int16_t>(code)), 1);
    ASSERT_EQ(wco_save(s, dir.file("keys.wco").c_str()), 1);
    wco_owner back_store;
    wco_store* back = back_store.get();
    ASSERT_EQ(wco_load(back, dir.file("keys.wco").c_str()), 1);
    for (int code = 0; code < wco_key_name_count; ++code) {
        int16_t v = -1;
        ASSERT_EQ(wco_get_key_in(back, "keys", ("k" + std::to_string(code)).c_str(), &v), 1);
        EXPECT_EQ(v, code) << wco_key_name(code);
    }
}

// Any key and value the store accepts reads back unchanged, however long its line.
TEST_F(WcoStore, RandomContentRoundTrip)
{
    // A fixed seed keeps the content the same on every run.
    std::mt19937 rng(20240517);
    auto random_text = [&rng](size_t length, bool is_key) {
        std::string t;
        while (t.size() < length) {
            // Bytes come from 1 to 255, so no NUL ends a string early. LF, CR, Ctrl-Z and, in
            // keys, '=' are skipped because the store refuses them.
            const char c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
            if (c == '\n' || c == '\r' || c == '\x1A' || (is_key && c == '=')) continue;
            t += c;
        }
        return t;
    };
    auto length = [&rng](size_t low, size_t high) {
        return std::uniform_int_distribution<size_t>(low, high)(rng);
    };
    auto trimmed = [](std::string t) {
        const size_t b = t.find_first_not_of(" \t");
        if (b == std::string::npos) return std::string();
        return t.substr(b, t.find_last_not_of(" \t") - b + 1);
    };
    std::map<std::pair<std::string, std::string>, std::string> expected;
    for (int i = 0; i < 400; ++i) {
        // The first keys are as long as keys get, every third value too.
        const size_t key_length = i < 40 ? 39 + i % 2 : length(1, 40);
        const size_t value_length = i % 3 == 0 ? 1000 : length(0, 1000);
        const std::string section = trimmed(random_text(length(1, 40), false));
        const std::string key = trimmed(random_text(key_length, true));
        const std::string value = trimmed(random_text(value_length, false));
        // Empty names and keys starting BEGIN[ or END[ are refused by the store, so they are not
        // put. A repeated section and key overwrites, as it does in the map.
        if (section.empty() || key.empty() || key.rfind("BEGIN[", 0) == 0 || key.rfind("END[", 0) == 0) continue;
        ASSERT_EQ(wco_put_text_in(s, section.c_str(), key.c_str(), value.c_str()), 1);
        expected[{section, key}] = value;
    }
    ASSERT_EQ(captured_faults(), 0);
    ASSERT_EQ(wco_save(s, dir.file("r.wco").c_str()), 1);

    wco_owner back_store;
    wco_store* back = back_store.get();
    ASSERT_EQ(wco_load(back, dir.file("r.wco").c_str()), 1);
    EXPECT_EQ(captured_reports().size(), 0u);
    for (const auto& [where, value] : expected) {
        const char* t = nullptr;
        ASSERT_EQ(wco_get_text_ref_in(back, where.first.c_str(), where.second.c_str(), &t), 1);
        EXPECT_EQ(std::string(t), value);
    }
    // Written again, the same lines; their order may differ where the collation runs in circles.
    ASSERT_EQ(wco_save_forced(back, dir.file("r2.wco").c_str()), 1);
    EXPECT_EQ(sorted_lines(read_bytes(dir.file("r2.wco"))), sorted_lines(read_bytes(dir.file("r.wco"))));
}

TEST_F(WcoStore, FailedSaveKeepsTheOldFileAndTheModifiedState)
{
    ASSERT_EQ(wco_put_text_in(s, "A", "k", "old"), 1);
    const std::string path = dir.file("SYSTEM.WCO");
    ASSERT_EQ(wco_save(s, path.c_str()), 1);
    const std::string old_bytes = read_bytes(path);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // Nothing can be created where the new file would be written.
    std::filesystem::create_directory(path + ".new");
    ASSERT_EQ(wco_put_text_in(s, "A", "k", "new"), 1);
    clear_reports();
    // The save fails with one report, and the old file keeps its bytes.
    EXPECT_EQ(wco_save(s, nullptr), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_NE(captured_reports()[0].text.find("nelze otevřít"), std::string::npos);
    EXPECT_EQ(read_bytes(path), old_bytes);

    // The store still knows it has something to write.
    std::filesystem::remove(path + ".new");
    // The next save writes the changed value and leaves neither a .new nor an .old file beside it.
    ASSERT_EQ(wco_save(s, nullptr), 1);
    EXPECT_NE(read_bytes(path).find("new"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(std::filesystem::exists(path + ".old"));
}

TEST_F(WcoStore, SaveOntoADirectoryLeavesItAlone)
{
    const std::string path = dir.file("SYSTEM.WCO");
    // A directory stands where the file would go. The save fails with one report, the directory's
    // contents stay, and no .new or .old file is created.
    std::filesystem::create_directory(path);
    write_bytes(path + "/inside", "kept");
    ASSERT_EQ(wco_put_text_in(s, "A", "k", "v"), 1);
    EXPECT_EQ(wco_save(s, path.c_str()), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_NE(captured_reports()[0].text.find("nelze otevřít"), std::string::npos);
    EXPECT_EQ(read_bytes(path + "/inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(std::filesystem::exists(path + ".old"));
}

TEST_F(WcoStore, SaveWithoutAPathIsAFault)
{
    // No path was given and none was loaded, so the save is a fault.
    EXPECT_EQ(wco_save(s, nullptr), 0);
    EXPECT_EQ(captured_faults(), 1);
    wco_store* none = nullptr;
    // Destroying through a null pointer adds a second fault.
    wco_destroy(&none);
    EXPECT_EQ(captured_faults(), 2);
}

}  // namespace
