// The function list PFU_LIST.PFU written from the function-table set.
#include <gtest/gtest.h>

#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "win/pfu.h"

namespace {

struct set_owner {
    pfu_set* set = pfu_create();
    ~set_owner()
    {
        if (set) pfu_destroy(&set);
    }
};

int16_t no_handler() { return 1; }

TEST(FunctionList, EmptySetWritesTheEndLineAlone)
{
    temp_dir dir;
    clear_reports();
    set_owner owner;
    ASSERT_NE(owner.set, nullptr);
    EXPECT_EQ(pfu_write_list(owner.set), 1);
    EXPECT_EQ(read_bytes(dir.file("PFU_LIST.PFU")), "KONEC\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

// A hidden entry and one without a text are left out, and the table ends at its end mark.
TEST(FunctionList, HiddenAndUntextedEntriesAreLeftOut)
{
    const pfu_entry table[] = {
        {101, 0, 0, pfu_type_hidden, 5001, no_handler, nullptr, "hidden_function", 0},
        {102, 0, 0, 0x0001, 5002, no_handler, nullptr, "plain_function", 0},
        {0, pfu_state_end, 0, 0, 0, nullptr, nullptr, nullptr, 0},
    };
    temp_dir dir;
    clear_reports();
    set_owner owner;
    ASSERT_NE(owner.set, nullptr);
    owner.set->tables[0] = table;
    owner.set->count = 1;
    EXPECT_EQ(pfu_write_list(owner.set), 1);
    EXPECT_EQ(read_bytes(dir.file("PFU_LIST.PFU")), "KONEC\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

}  // namespace
