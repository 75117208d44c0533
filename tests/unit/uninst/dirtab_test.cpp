/*
 * Checks the directory table through its public calls: which paths dirtab_add stores, refuses or
 * reports as duplicates, that the table keeps growing and stays searchable, and the order in which
 * dirtab_longest hands out slots while dirtab_empty clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uninst/dirtab.h"

namespace {

// dirtab_init must run before any other call on the table and dirtab_free after the last; the
// constructor and destructor keep that pairing for every test.
struct table_fixture : ::testing::Test {
    std::unique_ptr<dirtab> table{new dirtab};
    table_fixture() { dirtab_init(table.get()); }
    ~table_fixture() override { dirtab_free(table.get()); }
};

TEST_F(table_fixture, distinct_paths_by_exact_bytes)
{
    struct {
        const char* path;
        dirtab_added added;
    } cases[] = {
        {"D:\\VKD5", dirtab_stored},
        {"D:\\VKD5", dirtab_duplicate},
        {"d:\\vkd5", dirtab_stored},  // another case is another path
        {"D:\\VKD5\\EXE", dirtab_stored},
        {"D:\\VKD5 ", dirtab_stored},
        {"", dirtab_refused},
        {"D:", dirtab_refused},
        {"D:\\", dirtab_refused},
        {"\\", dirtab_refused},
        {"D:\\VKD5\\EXE", dirtab_duplicate},
    };
    for (const auto& c : cases) EXPECT_EQ(dirtab_add(table.get(), c.path), c.added) << c.path;
    // Four of the ten adds store: both spellings of D:\VKD5, D:\VKD5\EXE and the one with a
    // trailing space; the empty path and bare roots are refused.
    EXPECT_EQ(table->count, 4);
}

// The table grows as far as the list goes; what it held survives each growth.
TEST_F(table_fixture, as_many_slots_as_directories)
{
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(dirtab_add(table.get(), ("D:\\D" + std::to_string(i)).c_str()), dirtab_stored) << i;
    EXPECT_EQ(dirtab_add(table.get(), "D:\\D0"), dirtab_duplicate);
    EXPECT_EQ(dirtab_add(table.get(), "D:\\D2999"), dirtab_duplicate);
    EXPECT_EQ(table->count, 3000);
    EXPECT_STREQ(table->path[0], "D:\\D0");
    EXPECT_STREQ(table->path[2999], "D:\\D2999");
    dirtab_clear(table.get());
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(dirtab_add(table.get(), "D:\\D0"), dirtab_stored);
}

// Order of taking: longest first, the first of equal lengths, flagged slots passed over when
// asked, emptied slots never.
TEST_F(table_fixture, longest_first_with_ties_in_table_order)
{
    for (const char* p : {"X:\\P", "X:\\AB", "X:\\P\\Q", "X:\\CD", "X:\\P\\Q\\R", "X:\\EF\\G"})
        dirtab_add(table.get(), p);
    table->not_removable[2] = 1;  // X:\P\Q
    std::vector<std::string> order;
    // Each taken slot is emptied before the next call, so lengths 8, 7, 5, 5, 4 come out in turn
    // and X:\AB precedes its equal X:\CD by table position.
    for (int i; (i = dirtab_longest(table.get(), true)) >= 0;) {
        order.push_back(table->path[i]);
        dirtab_empty(table.get(), i);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"X:\\P\\Q\\R", "X:\\EF\\G", "X:\\AB", "X:\\CD", "X:\\P"}));
    EXPECT_EQ(dirtab_longest(table.get(), true), -1);
    // Only slot 2 remains, and only the call that does not skip flagged slots returns it.
    EXPECT_EQ(dirtab_longest(table.get(), false), 2);
}

}  // namespace
