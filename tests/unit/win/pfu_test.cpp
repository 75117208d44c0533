// The function list PFU_LIST.PFU written from the function-table set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "win/pfu.h"

namespace {

// Destroys the set when the test leaves scope. The null check covers a pfu_create that failed.
struct set_owner {
    pfu_set* set = pfu_create();
    ~set_owner()
    {
        if (set) pfu_destroy(&set);
    }
};

int16_t no_handler() { return 1; }

// Collects only the report texts, so a test can compare the whole list of reports in order.
std::vector<std::string> report_texts()
{
    std::vector<std::string> texts;
    for (const captured_report& r : captured_reports()) texts.push_back(r.text);
    return texts;
}

TEST(FunctionList, EmptySetWritesTheEndLineAlone)
{
    temp_dir dir;
    clear_reports();
    set_owner owner;
    ASSERT_NE(owner.set, nullptr);
    // With no tables, the list is just the end line KONEC, and writing it raises no report.
    EXPECT_EQ(pfu_write_list(owner.set), 1);
    EXPECT_EQ(read_bytes(dir.file("PFU_LIST.PFU")), "KONEC\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

// A hidden entry and one without a text are left out, and the table ends at its end mark.
TEST(FunctionList, HiddenAndUntextedEntriesAreLeftOut)
{
    // No text source is set, so entry 102 gets no text and is left out like the hidden entry 101.
    pfu_entry table[] = {
        {101, 0, 0, pfu_type_hidden, 5001, no_handler, nullptr, "hidden_function", 0},
        {102, 0, 0, 0x0001, 5002, no_handler, nullptr, "plain_function", 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
    };
    temp_dir dir;
    clear_reports();
    set_owner owner;
    ASSERT_NE(owner.set, nullptr);
    ASSERT_EQ(pfu_add_table(owner.set, table), 1);
    EXPECT_EQ(pfu_write_list(owner.set), 1);
    EXPECT_EQ(read_bytes(dir.file("PFU_LIST.PFU")), "KONEC\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

// The texts of a program's menus, as its menu system would give them.
int16_t menu_texts(int32_t id, const char** text, const char** help)
{
    static const std::string long_help(200, 'h');
    switch (id) {
    case 301: *text = "&Otevřít návrh"; *help = "Otevře uložený návrh"; return 1;
    case 302: *text = "&Tisk"; *help = long_help.c_str(); return 1;
    case 303: *text = "Skrytá"; *help = ""; return 1;
    case 305: *text = "&Konec"; *help = nullptr; return 1;
    default: return 0;
    }
}

// Seven lines an entry, tables in order, hidden entries and those without a text left out, a
// type with its top bit set widened with its sign, a line longer than 160 characters cut.
TEST(FunctionList, EveryShownEntryInSevenLines)
{
    pfu_entry first[] = {
        {301, 0, 0, 0x0001, 5001, no_handler, nullptr, "open_design", 0},
        {302, 0, 0, static_cast<int16_t>(0x8002), 5002, no_handler, nullptr, "print", 0},
        {303, 0, 0, pfu_type_hidden, 5003, no_handler, nullptr, "hidden", 0},
        {304, 0, 0, 0x0001, 5004, no_handler, nullptr, "no_text", 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
    };
    pfu_entry second[] = {
        {305, 0, 0, 0, -1, no_handler, nullptr, nullptr, 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
    };
    temp_dir dir;
    clear_reports();
    set_owner owner;
    ASSERT_NE(owner.set, nullptr);
    ASSERT_EQ(pfu_add_table(owner.set, first), 1);
    ASSERT_EQ(pfu_add_table(owner.set, second), 1);
    pfu_set_text_source(owner.set, menu_texts);
    EXPECT_EQ(pfu_write_list(owner.set), 1);
    // The HELP label takes 11 characters, so the 200-character help is cut to 149 h's, giving a
    // line of 160 characters before CR LF.
    const std::string help_line = "HELP     : " + std::string(160 - 11, 'h');
    EXPECT_EQ(read_bytes(dir.file("PFU_LIST.PFU")),
              "ID_CODE  : 301\r\nTEXT     : &Otevřít návrh\r\nHELP     : Otevře uložený návrh\r\n"
              "CONFIG   : open_design\r\nHELP_CODE: 5001\r\nFT_TYPE  : 0x0001\r\n \r\n"
              "ID_CODE  : 302\r\nTEXT     : &Tisk\r\n" + help_line + "\r\n"
              "CONFIG   : print\r\nHELP_CODE: 5002\r\nFT_TYPE  : 0xFFFF8002\r\n \r\n"
              "ID_CODE  : 305\r\nTEXT     : &Konec\r\nHELP     : \r\n"
              "CONFIG   : \r\nHELP_CODE: -1\r\nFT_TYPE  : 0x0000\r\n \r\n"
              "KONEC\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

// Two tables that share an id, as the program's menus and toolbars do; the second entry of the
// first table is protected.
struct two_tables {
    // The entries start with a state of 0x0001, or 0x0004 in the second table, so any change
    // pfu_set_state makes shows against these values.
    pfu_entry first[4] = {
        {201, 0x0001, 0, 0, 0, no_handler, nullptr, "open", 0},
        {202, 0x0001, pfu_option_protected, 0, 0, no_handler, nullptr, "print", 0},
        {203, 0x0001, 0, 0, 0, no_handler, nullptr, "close", 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
    };
    pfu_entry second[3] = {
        {202, 0x0004, 0, 0, 0, no_handler, nullptr, "print_button", 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
        {204, 0x0001, 0, 0, 0, no_handler, nullptr, "after_the_end", 0},
    };
    set_owner owner;
    two_tables()
    {
        // The results of adding are not checked here; the look-up test checks instead that count
        // is 2.
        pfu_add_table(owner.set, first);
        pfu_add_table(owner.set, second);
    }
};

TEST(FunctionTables, LookUpByIdFindsTheFirstEntryInTableOrder)
{
    two_tables t;
    ASSERT_EQ(t.owner.set->count, 2);
    struct find_case {
        int32_t id;
        const pfu_entry* found;
    };
    const find_case cases[] = {
        {201, &t.first[0]},
        {202, &t.first[1]},   // the first table's, not the second's
        {203, &t.first[2]},
        {204, nullptr},       // past an end mark
        {0, nullptr},         // the end entry's id is no function
        {-7, nullptr},
    };
    for (const find_case& c : cases) {
        SCOPED_TRACE(c.id);
        clear_reports();
        EXPECT_EQ(pfu_find(t.owner.set, c.id), c.found);
        if (c.found)
            EXPECT_TRUE(captured_reports().empty());
        else
            EXPECT_EQ(report_texts(),
                      std::vector<std::string>{"Funkce (id=" + std::to_string(c.id) + ") není v žádné tabulce funkcí"});
    }
}

TEST(FunctionTables, StateChangeReachesEveryEntryWithTheIdUnlessProtected)
{
    struct state_case {
        const char* name;
        int32_t id;
        uint16_t state;
        bool respect_protection;
        int16_t result;
        // The states of the three function entries of the first table, followed by the one of the
        // second table.
        uint16_t after[4];  // first[0..2], second[0]
    };
    const state_case cases[] = {
        {"one entry", 201, 0x0010, true, 1, {0x0010, 0x0001, 0x0001, 0x0004}},
        {"both tables, protection ignored", 202, 0x0020, false, 1, {0x0001, 0x0020, 0x0001, 0x0020}},
        {"both tables, the protected one kept", 202, 0x0020, true, 1, {0x0001, 0x0001, 0x0001, 0x0020}},
        {"the end mark is not set", 203, 0x0201, true, 1, {0x0001, 0x0001, 0x0001, 0x0004}},
        {"no such id", 999, 0x0010, true, 0, {0x0001, 0x0001, 0x0001, 0x0004}},
        {"only after an end mark", 204, 0x0010, false, 0, {0x0001, 0x0001, 0x0001, 0x0004}},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair of tables is built for every case, so no state change carries over to the
        // next case.
        two_tables t;
        clear_reports();
        EXPECT_EQ(pfu_set_state(t.owner.set, c.id, c.state, c.respect_protection), c.result);
        const uint16_t after[] = {t.first[0].state, t.first[1].state, t.first[2].state, t.second[0].state};
        EXPECT_EQ(std::vector<uint16_t>(after, after + 4), std::vector<uint16_t>(c.after, c.after + 4));
        EXPECT_EQ(t.first[3].state, pfu_state_end);
        EXPECT_EQ(t.second[1].state, pfu_state_end);
        if (c.result)
            EXPECT_TRUE(captured_reports().empty());
        else
            EXPECT_EQ(report_texts(), std::vector<std::string>{"Změna statu funkce (id=" + std::to_string(c.id) +
                                                                ") - není v žádné tabulce funkcí"});
    }
}

// The installer's own set is empty: every look-up and state change is reported.
TEST(FunctionTables, AnEmptySetHasNoFunction)
{
    clear_reports();
    set_owner owner;
    EXPECT_EQ(pfu_find(owner.set, 1), nullptr);
    // A look-up and a state change on the empty set each give their own report, in the order the
    // calls were made.
    EXPECT_EQ(pfu_set_state(owner.set, 1, 0x0001, true), 0);
    EXPECT_EQ(report_texts(), (std::vector<std::string>{"Funkce (id=1) není v žádné tabulce funkcí",
                                                        "Změna statu funkce (id=1) - není v žádné tabulce funkcí"}));
}

TEST(FunctionTables, AFullSetIsAFault)
{
    clear_reports();
    set_owner owner;
    pfu_entry end[] = {{0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0}};
    // The same table may be added again and again, and up to pfu_max_tables tables are taken
    // without any report.
    for (int i = 0; i < pfu_max_tables; ++i) ASSERT_EQ(pfu_add_table(owner.set, end), 1);
    EXPECT_TRUE(captured_reports().empty());
    // One more table is refused with 0 and a single fault from the pfu code, and count stays at
    // the limit.
    EXPECT_EQ(pfu_add_table(owner.set, end), 0);
    EXPECT_TRUE(one_fault("..\\win\\pfu"));
    EXPECT_EQ(owner.set->count, pfu_max_tables);
}

}  // namespace
