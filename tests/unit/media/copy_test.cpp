#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/mm.h"
#include "common/report.h"
#include "pack/copy.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// The heap as these tests want it: the copy module's requests of refuse_copy_from bytes or more
// are refused, and every size it asked for is kept. Everything else is granted.
long refuse_copy_from = LONG_MAX;
std::vector<long> copy_requests;

bool from_copy_module(const char* module)
{
    const size_t n = module ? std::strlen(module) : 0;
    return n >= 9 && (std::strcmp(module + n - 9, "/copy.cpp") == 0 || std::strcmp(module + n - 9, "\\copy.cpp") == 0);
}

}  // namespace

// Replaces the memory manager's own answer for this test program (see common/mm.h).
bool mm_heap_allows(long size, const char* module, int)
{
    if (!from_copy_module(module)) return true;
    copy_requests.push_back(size);
    return size < refuse_copy_from;
}

namespace {

// Bytes that show a shifted, repeated or dropped block.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_reports();
        copy_requests.clear();
        refuse_copy_from = LONG_MAX;
    }
    void TearDown() override { refuse_copy_from = LONG_MAX; }
    // The only report is an error with this text.
    void expect_one_error(const std::string& text)
    {
        ASSERT_EQ(captured_reports().size(), 1u);
        EXPECT_EQ(captured_reports()[0].title, report_title_error);
        EXPECT_EQ(captured_reports()[0].text, text);
    }

    temp_dir dir;
};

TEST_F(CopyTest, CopiesFilesAroundTheBufferSizeOverALongerOne)
{
    const size_t sizes[] = {0, 1, copy_buffer_max - 1, copy_buffer_max, copy_buffer_max + 1, 3 * copy_buffer_max + 5};
    for (size_t n : sizes) {
        SCOPED_TRACE(n);
        clear_reports();
        write_bytes("SRC.BIN", pattern(n));
        write_bytes("DST.BIN", std::string(4 * copy_buffer_max, 'x'));
        EXPECT_EQ(copy_file("SRC.BIN", "DST.BIN"), 1);
        EXPECT_EQ(read_bytes("DST.BIN"), pattern(n));
        EXPECT_FALSE(std::filesystem::exists("DST.BIN.$$~"));
        EXPECT_TRUE(captured_reports().empty());
    }
}

TEST_F(CopyTest, FilesThatCannotBeOpenedAreNamed)
{
    write_bytes("SRC.BIN", "abc");
    EXPECT_EQ(copy_file("MISSING.BIN", "DST.BIN"), 0);
    expect_one_error("Nelze otevřít soubor MISSING.BIN");
    EXPECT_FALSE(std::filesystem::exists("DST.BIN"));

    clear_reports();
    EXPECT_EQ(copy_file("SRC.BIN", "NODIR/DST.BIN"), 0);
    expect_one_error("Nelze otevřít soubor NODIR/DST.BIN");
    EXPECT_EQ(read_bytes("SRC.BIN"), "abc");
}

TEST_F(CopyTest, BufferHalvesWhileTheHeapRefuses)
{
    struct halving_case {
        long refuse_from;
        std::vector<long> requests;  // the last one granted
    };
    const halving_case cases[] = {
        {LONG_MAX, {32767}},
        {32767, {32767, 16383}},
        {100, {32767, 16383, 8191, 4095, 2047, 1023, 511, 255, 127, 63}},
        {16, {32767, 16383, 8191, 4095, 2047, 1023, 511, 255, 127, 63, 31, 15}},
    };
    // Several rounds of even the smallest buffer, and a last round that is not full.
    const std::string content = pattern(100);
    write_bytes("SRC.BIN", content);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse_from);
        clear_reports();
        copy_requests.clear();
        std::filesystem::remove("DST.BIN");
        refuse_copy_from = c.refuse_from;
        EXPECT_EQ(copy_file("SRC.BIN", "DST.BIN"), 1);
        EXPECT_EQ(copy_requests, c.requests);
        EXPECT_EQ(read_bytes("DST.BIN"), content);
        EXPECT_TRUE(captured_reports().empty());
    }
}

TEST_F(CopyTest, NoBufferAtAllIsLowMemoryAndTouchesNoFile)
{
    write_bytes("SRC.BIN", "abc");
    write_bytes("DST.BIN", "old");
    refuse_copy_from = 0;
    EXPECT_EQ(copy_file("SRC.BIN", "DST.BIN"), 0);
    EXPECT_EQ(copy_requests, (std::vector<long>{32767, 16383, 8191, 4095, 2047, 1023, 511, 255, 127, 63, 31, 15}));
    expect_one_error(report_text_out_of_memory);
    EXPECT_EQ(read_bytes("DST.BIN"), "old");
}

TEST_F(CopyTest, ReadErrorIsNotTheEndOfTheFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "a directory cannot be opened for reading here, so no read fails after a good open";
#else
    // A directory opens for reading, but every read of it fails.
    std::filesystem::create_directory("SRCDIR");
    EXPECT_EQ(copy_file("SRCDIR", "DST.BIN"), 0);
    expect_one_error("Ze souboru SRCDIR nelze číst");
    EXPECT_FALSE(std::filesystem::exists("DST.BIN"));
    EXPECT_FALSE(std::filesystem::exists("DST.BIN.$$$"));
    // A file already in the destination's place stays as it was.
    write_bytes("DST.BIN", "old");
    clear_reports();
    EXPECT_EQ(copy_file("SRCDIR", "DST.BIN"), 0);
    EXPECT_EQ(read_bytes("DST.BIN"), "old");
    EXPECT_FALSE(std::filesystem::exists("DST.BIN.$$$"));
#endif
}

TEST_F(CopyTest, MissingPathIsAFault)
{
    EXPECT_EQ(copy_file(nullptr, "DST.BIN"), 0);
    EXPECT_TRUE(one_fault("..\\pack\\copy"));
    clear_reports();
    EXPECT_EQ(copy_file("SRC.BIN", nullptr), 0);
    EXPECT_TRUE(one_fault("..\\pack\\copy"));
}

}  // namespace
