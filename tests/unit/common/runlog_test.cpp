/*
 * Checks the run log from common/runlog: it converts Windows-1250 text to UTF-8 within a bounded
 * buffer, gives the local time as a 19-character stamp, and appends to a log file. Each run writes
 * a separator line, and each line of an event text gets its own time. runlog_open must succeed
 * before runlog_line writes anything, and runlog_close ends the run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "common/runlog.h"
#include "tests/unit/temp_dir.h"

namespace {

// Converts a whole string into 512 bytes; the result holds exactly the n bytes the converter
// reports.
std::string utf8(const char* cp1250)
{
    char out[512];
    const size_t n = runlog_utf8(cp1250, std::strlen(cp1250), out, sizeof out);
    return std::string(out, n);
}

// Read in binary, so CR LF pairs are compared as written.
std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The literals without u8 are Windows-1250 in this build; u8 literals stay UTF-8.
TEST(runlog_utf8, czech_and_the_signs_of_the_code_page)
{
    EXPECT_EQ(utf8("Příliš žluťoučký kůň úpěl ďábelské ódy"), reinterpret_cast<const char*>(u8"Příliš žluťoučký kůň úpěl ďábelské ódy"));
    EXPECT_EQ(utf8("ĚŠČŘŽÝÁÍÉÚŮĎŤŇ ŁĄŞŻĽľŔĹĆĘŐŰŢ"), reinterpret_cast<const char*>(u8"ĚŠČŘŽÝÁÍÉÚŮĎŤŇ ŁĄŞŻĽľŔĹĆĘŐŰŢ"));
    EXPECT_EQ(utf8("„€“ – ‰ §°×÷"), reinterpret_cast<const char*>(u8"„€“ – ‰ §°×÷"));
    EXPECT_EQ(utf8("\x81\x83"), "??");  // no character there
    // A 4-byte buffer holds "až" as 1 + 2 bytes plus its terminator, so the count is 3. "abž"
    // would need 4 bytes plus a terminator, so the result stops at "ab", gives 2 and is still
    // terminated.
    char out[4];
    EXPECT_EQ(runlog_utf8("až", 2, out, sizeof out), 3u);
    EXPECT_EQ(runlog_utf8("abž", 3, out, sizeof out), 2u);  // cut before a character that does not fit
    EXPECT_STREQ(out, "ab");
}

TEST(runlog_now, local_time_in_the_log_form)
{
    // The form is YYYY-MM-DD HH:MM:SS.
    const std::string text = runlog_now().text;
    ASSERT_EQ(text.size(), 19u) << text;
    for (size_t i = 0; i < text.size(); ++i) {
        // Dashes sit at 4 and 7, a blank at 10, colons at 13 and 16, and digits everywhere else.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0')
            EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
        else
            EXPECT_EQ(text[i], expected) << text;
    }
}

// Appended, never truncated: each run opens with a separator; each line of an event gets the time.
TEST(runlog, appends_lines_with_their_time)
{
    temp_dir dir;
    const std::string path = dir.file("velsetup.log");
    // The earlier content must survive the open.
    std::ofstream(path, std::ios::binary) << "earlier run\n";
    runlog log;
    // The third argument is the time put on this run's separator line.
    ASSERT_EQ(runlog_open(&log, path.c_str(), "2026-12-13 08:00:00"), 1);
    // The CR LF inside the event splits it into two lines, and both get the event's time.
    runlog_line(&log, "2026-12-13 08:00:01", "Dotaz: Přerušit instalaci ?\r\nOdpověď: Ne\r\n");
    // An empty text still gives one line with its time and a trailing blank.
    runlog_line(&log, "2026-12-13 08:00:02", "");
    // A lone LF and a lone CR each end a line, and each line is written with CR LF.
    runlog_line(&log, "2026-12-13 08:00:03", "a\nb\rc");
    runlog_close(&log);
    EXPECT_EQ(read_all(path), reinterpret_cast<const char*>(u8"earlier run\n"
                                                              u8"2026-12-13 08:00:00 ----------------------------------------\r\n"
                                                              u8"2026-12-13 08:00:01 Dotaz: Přerušit instalaci ?\r\n"
                                                              u8"2026-12-13 08:00:01 Odpověď: Ne\r\n"
                                                              u8"2026-12-13 08:00:02 \r\n"
                                                              u8"2026-12-13 08:00:03 a\r\n"
                                                              u8"2026-12-13 08:00:03 b\r\n"
                                                              u8"2026-12-13 08:00:03 c\r\n"));
    runlog closed;
    // closed was never opened, and a line written to it is dropped.
    runlog_line(&closed, "t", "nothing");  // a log that could not be opened takes lines quietly
    // Opening in a folder that does not exist gives 0.
    EXPECT_EQ(runlog_open(&closed, dir.file("no/such/folder/x.log").c_str(), "t"), 0);
}

}  // namespace
