#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uninst/ulog.h"

namespace {

// What the window would show: the changes applied to a text, as the control gets them.
struct shown {
    std::string text;
    int changes = 0;
};

void keep(void* context, long dropped, const char* appended)
{
    shown* s = static_cast<shown*>(context);
    s->text.erase(0, static_cast<size_t>(dropped));
    s->text += appended;
    ++s->changes;
}

struct log_fixture : ::testing::Test {
    shown seen;
    ulog log = ulog_make(keep, &seen);
    ~log_fixture() override { ulog_release(&log); }
};

TEST_F(log_fixture, each_line_ends_with_cr_lf_and_only_the_new_line_is_handed_on)
{
    EXPECT_EQ(ulog_append(&log, "UNINSTALL start"), 1);
    EXPECT_EQ(seen.text, "UNINSTALL start\r\n");
    EXPECT_EQ(ulog_line(&log, "Zrušený adresář : %s", "D:\\VKD5"), 1);
    EXPECT_EQ(seen.text, "UNINSTALL start\r\nZrušený adresář : D:\\VKD5\r\n");
    EXPECT_EQ(seen.changes, 2);
    EXPECT_EQ(log.length, static_cast<long>(seen.text.size()));
}

// A full log drops its oldest whole lines, a quarter at a time, so that the newest lines (the
// failures and the verdict of a large removal) are there at the end; what is shown is the log.
TEST_F(log_fixture, a_full_log_gives_up_its_oldest_lines)
{
    const int lines = 5000;
    for (int i = 0; i < lines; ++i)
        ASSERT_EQ(ulog_line(&log, "Zrušený soubor : D:\\VKD5\\LIB\\FILE%05d.S32 ", i), 1);
    ASSERT_EQ(ulog_append(&log, "Systém VELKAD byl úspěšně odinstalován."), 1);
    EXPECT_LT(log.length, ulog_size - 2);
    EXPECT_GT(log.length, ulog_size / 2);
    EXPECT_EQ(seen.text, std::string(log.buffer, static_cast<size_t>(log.length)));
    EXPECT_EQ(std::string(log.buffer, 16), "Zrušený soubor :");  // whole lines only
    const std::string tail = "Zrušený soubor : D:\\VKD5\\LIB\\FILE04999.S32 \r\nSystém VELKAD byl úspěšně odinstalován.\r\n";
    EXPECT_EQ(seen.text.substr(seen.text.size() - tail.size()), tail);
    EXPECT_EQ(log.buffer[log.length], '\0');
}

// A text kept while its length plus the log's plus 3 stays below the buffer's size; beyond
// that the oldest line makes room.
TEST_F(log_fixture, the_boundary_where_lines_start_to_go)
{
    const std::string first(1000, 'a');
    ASSERT_EQ(ulog_append(&log, first.c_str()), 1);
    const long used = log.length;  // 1002
    const std::string fits(static_cast<size_t>(ulog_size - used - 4), 'b');  // sum 127999
    ASSERT_EQ(ulog_append(&log, fits.c_str()), 1);
    EXPECT_EQ(log.buffer[0], 'a');
    ASSERT_EQ(ulog_append(&log, "c"), 1);
    EXPECT_EQ(seen.text, "c\r\n");  // the line of b's alone was more than a quarter
    // Longer than the whole log: dropped, the log as it was.
    EXPECT_EQ(ulog_append(&log, std::string(ulog_size - 3, 'd').c_str()), 0);
    EXPECT_EQ(seen.text, "c\r\n");
}

TEST_F(log_fixture, formatted_line_is_cut_to_its_buffer)
{
    const std::string path(2000, 'p');
    ASSERT_EQ(ulog_line(&log, "Zrušený soubor : %s", path.c_str()), 1);
    EXPECT_EQ(log.length, ulog_line_size - 1 + 2);
}

TEST(ulog, released_log_starts_again_empty)
{
    ulog log = ulog_make(nullptr, nullptr);
    ulog_append(&log, "one");
    ulog_release(&log);
    EXPECT_EQ(log.buffer, nullptr);
    ulog_append(&log, "two");
    EXPECT_STREQ(log.buffer, "two\r\n");
    ulog_release(&log);
}

}  // namespace
