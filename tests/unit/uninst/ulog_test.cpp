#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uninst/ulog.h"

namespace {

struct shown {
    std::vector<std::string> texts;
};

void keep(void* context, const char* text)
{
    static_cast<shown*>(context)->texts.push_back(text);
}

struct log_fixture : ::testing::Test {
    shown seen;
    ulog log = ulog_make(keep, &seen);
    ~log_fixture() override { ulog_release(&log); }
};

TEST_F(log_fixture, each_line_ends_with_cr_lf_and_the_whole_text_is_shown)
{
    EXPECT_EQ(ulog_append(&log, "UNINSTALL start"), 1);
    EXPECT_EQ(ulog_line(&log, "Zrušený adresář : %s", "D:\\VKD5"), 1);
    ASSERT_EQ(seen.texts.size(), 2u);
    EXPECT_EQ(seen.texts[0], "UNINSTALL start\r\n");
    EXPECT_EQ(seen.texts[1], "UNINSTALL start\r\nZrušený adresář : D:\\VKD5\r\n");
    EXPECT_EQ(log.length, static_cast<long>(seen.texts[1].size()));
}

// A text is kept while its length plus the log's plus 3 stays below the buffer's size.
TEST_F(log_fixture, drop_rule_at_the_boundary)
{
    const std::string first(1000, 'a');
    ASSERT_EQ(ulog_append(&log, first.c_str()), 1);
    const long used = log.length;  // 1002
    struct {
        long text_length;
        int16_t kept;
    } cases[] = {
        {ulog_size - used - 3, 0},  // sum exactly 128000
        {ulog_size - used - 2, 0},
        {ulog_size - used - 4, 1},  // sum 127999: the last kept text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text_length);
        const std::string text(static_cast<size_t>(c.text_length), 'b');
        const size_t shows = seen.texts.size();
        EXPECT_EQ(ulog_append(&log, text.c_str()), c.kept);
        EXPECT_EQ(seen.texts.size(), shows + static_cast<size_t>(c.kept));
    }
    EXPECT_EQ(log.length, ulog_size - 2);
    // Full: even an empty line (length + 0 + 3 > 128000) is dropped, and nothing is shown.
    EXPECT_EQ(ulog_append(&log, ""), 0);
    EXPECT_EQ(seen.texts.back().size(), static_cast<size_t>(ulog_size - 2));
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
