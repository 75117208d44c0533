/*
 * Checks the uninstall-list writer by reading UNINST.LST back through offsets alone, independent
 * of the reader. The writer is process-wide state. ulist_open creates or truncates the list in the
 * current directory, and the recording calls append fixed 1028-byte records while it is open. Once
 * ulist_close ends the list, the recording calls do nothing. Every recording call returns 1 even
 * when it records nothing, so outcomes are judged by the file contents and the captured reports.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/report.h"
#include "inst/ulist.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "uninst/ulist_format.h"

namespace {

struct stored {
    int kind;
    std::string text;
};

// The records of UNINST.LST, taken apart here by offsets, independently of the reader.
std::vector<stored> records_on_disk()
{
    const std::string bytes = read_bytes(ulist_file_name);
    // Every record is whole, so the size must be a multiple of 1028.
    EXPECT_EQ(bytes.size() % 1028, 0u);
    std::vector<stored> out;
    for (size_t at = 0; at + 1028 <= bytes.size(); at += 1028) {
        const auto lo = static_cast<unsigned char>(bytes[at]);
        const auto hi = static_cast<unsigned char>(bytes[at + 1]);
        // The kind is read as a signed little-endian 16-bit value. The text is read from its
        // offset up to the first zero, which relies on the terminator the writer puts within the
        // 1026 text bytes.
        out.push_back({static_cast<int16_t>(lo | hi << 8), std::string(bytes.c_str() + at + 2)});
    }
    return out;
}

// Each test runs in its own directory, where the list lands, and leaves the list closed.
class UlistWriter : public ::testing::Test {
protected:
    void SetUp() override { clear_reports(); }
    // Closing in TearDown keeps a list left open from carrying into the next test, which runs in
    // another directory.
    void TearDown() override { ulist_close(); }
    temp_dir dir;
};

TEST_F(UlistWriter, RecordLayoutIsKindTextSpacesAndTerminators)
{
    ASSERT_EQ(ulist_open(), 1);
    ulist_machine_key("SOFTWARE\\VKD");
    ulist_close();
    const std::string bytes = read_bytes(ulist_file_name);
    ASSERT_EQ(bytes.size(), 1028u);
    // The length 14 is given because the literal contains a zero byte. The expected record is kind
    // 3, then 12 text characters, a zero, 1011 spaces up to text byte 1023, and two zeros: 2 + 12
    // + 1 + 1011 + 1 + 1 = 1028.
    std::string expected("\x03\x00" "SOFTWARE\\VKD", 14);
    expected += '\0';
    expected += std::string(1023 - 12, ' ');
    expected += '\0';  // text byte 1024
    expected += '\0';  // text byte 1025, which means nothing; written as zero
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(UlistWriter, FilePartsAreJoinedWithOneBackslash)
{
    struct file_case {
        const char* base;
        const char* part2;
        const char* part3;
        const char* text;
    };
    // A backslash is added between parts only where the left side does not already end in one.
    // Null parts are skipped, doubled backslashes already in a part are kept, and an empty base
    // still gets its separator.
    const file_case cases[] = {
        {"D:\\VKD5\\", "EXE", "SYSTEM.WCO", "D:\\VKD5\\EXE\\SYSTEM.WCO"},
        {"D:\\VKD5\\", "INST.LST", nullptr, "D:\\VKD5\\INST.LST"},
        {"D:\\VKD5", "INST.LST", nullptr, "D:\\VKD5\\INST.LST"},
        {"D:\\VKD5\\README.TXT", nullptr, nullptr, "D:\\VKD5\\README.TXT"},
        {"D:\\VKD5\\", nullptr, "VKD5.EXE", "D:\\VKD5\\VKD5.EXE"},
        {"D:\\VKD5", "EXE\\", "VKD5.EXE", "D:\\VKD5\\EXE\\VKD5.EXE"},
        {"D:\\VKD5\\\\", "A", nullptr, "D:\\VKD5\\\\A"},  // stored as formed, not normalised
        {"", "A", nullptr, "\\A"},
        {"C:\\Programy\\VELKAD\\Návrhy", "Žluťoučký kůň.D32", nullptr,
         "C:\\Programy\\VELKAD\\Návrhy\\Žluťoučký kůň.D32"},
    };
    ASSERT_EQ(ulist_open(), 1);
    // Records appear in call order, so record i matches case i.
    for (const auto& c : cases) EXPECT_EQ(ulist_file(c.base, c.part2, c.part3), 1);
    ulist_close();
    const auto records = records_on_disk();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(records[i].kind, ulist_kind_file);
        EXPECT_EQ(records[i].text, cases[i].text);
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(UlistWriter, DirectoriesLoseOneTrailingBackslashKeysNone)
{
    struct text_case {
        int16_t (*record)(const char*);
        const char* given;
        int kind;
        const char* text;
    };
    const text_case cases[] = {
        {ulist_directory, "D:\\VKD5\\", ulist_kind_directory, "D:\\VKD5"},
        {ulist_directory, "D:\\VKD5", ulist_kind_directory, "D:\\VKD5"},
        {ulist_directory, "D:\\VKD5\\\\", ulist_kind_directory, "D:\\VKD5\\"},
        {ulist_directory, "D:\\", ulist_kind_directory, "D:"},
        {ulist_directory, "", ulist_kind_directory, ""},
        {ulist_class_key, "d32_file\\Shell\\Open\\command", ulist_kind_class_key,
         "d32_file\\Shell\\Open\\command"},
        {ulist_class_key, ".d32\\", ulist_kind_class_key, ".d32\\"},
        {ulist_machine_key, "SOFTWARE\\VKD\\VELKAD\\5", ulist_kind_machine_key, "SOFTWARE\\VKD\\VELKAD\\5"},
    };
    ASSERT_EQ(ulist_open(), 1);
    for (const auto& c : cases) EXPECT_EQ(c.record(c.given), 1);
    ulist_close();
    const auto records = records_on_disk();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].given);
        EXPECT_EQ(records[i].kind, cases[i].kind);
        EXPECT_EQ(records[i].text, cases[i].text);
    }
    EXPECT_TRUE(captured_reports().empty());
}

// 1024 characters fill the text up to its terminator in text byte 1024; one more is refused as an
// internal fault and not recorded cut, since a cut path could name something else.
TEST_F(UlistWriter, TextsOverTheRecordAreRefusedNotCut)
{
    // s1020 is 3 + 1017 = 1020 characters. Joining A and B adds two backslashes and two letters
    // for 1024, joining A and BC makes 1025, and joining \ABCD makes 1025.
    const std::string s1020 = "D:\\" + std::string(1017, 'a');
    const std::string s1024 = "D:\\" + std::string(1021, 'b');
    const std::string s1025 = "D:\\" + std::string(1022, 'c');
    struct call {
        const char* name;
        std::function<int16_t()> run;
        std::string stored;  // empty: refused
    };
    // The limit applies after the directory's trailing backslash is dropped, so 1025 characters
    // ending in a backslash are stored as 1024.
    const call calls[] = {
        {"file of 1024", [&] { return ulist_file(s1024.c_str()); }, s1024},
        {"file of 1025", [&] { return ulist_file(s1025.c_str()); }, ""},
        {"parts to 1024", [&] { return ulist_file(s1020.c_str(), "A", "B"); }, s1020 + "\\A\\B"},
        {"parts to 1025", [&] { return ulist_file(s1020.c_str(), "A", "BC"); }, ""},
        {"second part to 1025", [&] { return ulist_file(s1020.c_str(), "ABCD"); }, ""},
        {"directory of 1024", [&] { return ulist_directory(s1024.c_str()); }, s1024},
        {"directory of 1024 and a backslash", [&] { return ulist_directory((s1024 + "\\").c_str()); }, s1024},
        {"directory of 1025", [&] { return ulist_directory(s1025.c_str()); }, ""},
        {"class key of 1024", [&] { return ulist_class_key(s1024.c_str()); }, s1024},
        {"class key of 1025", [&] { return ulist_class_key(s1025.c_str()); }, ""},
        {"machine key of 1024", [&] { return ulist_machine_key(s1024.c_str()); }, s1024},
        {"machine key of 1025", [&] { return ulist_machine_key(s1025.c_str()); }, ""},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        clear_reports();
        ASSERT_EQ(ulist_open(), 1);
        // A refused text still returns 1. The refusal shows only as one internal fault and an
        // empty list file.
        EXPECT_EQ(c.run(), 1);
        ulist_close();
        const std::string bytes = read_bytes(ulist_file_name);
        if (c.stored.empty()) {
            EXPECT_TRUE(one_fault("..\\inst\\inst"));
            EXPECT_EQ(bytes.size(), 0u);
            continue;
        }
        EXPECT_TRUE(captured_reports().empty());
        ASSERT_EQ(bytes.size(), 1028u);
        EXPECT_EQ(bytes.substr(2, 1024), c.stored);
        // Text byte 1024 must be the terminator even when the text fills bytes 0 to 1023.
        EXPECT_EQ(bytes[2 + 1024], '\0');
    }
}

TEST_F(UlistWriter, NullPathIsAFaultAndTheListGoesOn)
{
    ASSERT_EQ(ulist_open(), 1);
    const std::function<int16_t()> calls[] = {
        [] { return ulist_file(nullptr, "A", "B"); },
        [] { return ulist_directory(nullptr); },
        [] { return ulist_class_key(nullptr); },
        [] { return ulist_machine_key(nullptr); },
    };
    for (const auto& run : calls) {
        clear_reports();
        // Each null path raises one fault and records nothing. The list stays open for the
        // directory recorded afterwards.
        EXPECT_EQ(run(), 1);
        EXPECT_TRUE(one_fault("..\\inst\\inst"));
    }
    ulist_directory("D:\\VKD5");
    ulist_close();
    const auto records = records_on_disk();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "D:\\VKD5");
}

TEST_F(UlistWriter, ClosedListRecordsNothingAndSucceeds)
{
    const auto record_all = [] {
        EXPECT_EQ(ulist_file("D:\\VKD5\\", "INST.LST"), 1);
        EXPECT_EQ(ulist_directory("D:\\VKD5\\"), 1);
        EXPECT_EQ(ulist_class_key(".d32"), 1);
        EXPECT_EQ(ulist_machine_key("SOFTWARE\\VKD"), 1);
        EXPECT_EQ(ulist_close(), 1);
    };
    record_all();  // before any open
    // Recording before any open creates no list file.
    EXPECT_FALSE(std::ifstream(ulist_file_name).good());

    ASSERT_EQ(ulist_open(), 1);
    ulist_directory("D:\\VKD5");
    ASSERT_EQ(ulist_close(), 1);
    record_all();  // after close
    // Calls after the close are not appended, so only the one directory remains.
    EXPECT_EQ(records_on_disk().size(), 1u);
    EXPECT_TRUE(captured_reports().empty());
}

// A second run in the same process describes only itself; an open list is closed by a new open.
TEST_F(UlistWriter, OpeningAgainStartsANewList)
{
    ASSERT_EQ(ulist_open(), 1);
    ulist_directory("D:\\FIRST");
    // Opening while a list is open closes it and starts a new one, and the later open truncates
    // again, so only the third run's record survives.
    ASSERT_EQ(ulist_open(), 1);
    ulist_directory("D:\\SECOND");
    ulist_close();
    ASSERT_EQ(ulist_open(), 1);
    ulist_directory("D:\\THIRD");
    ulist_close();
    const auto records = records_on_disk();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "D:\\THIRD");
    EXPECT_TRUE(captured_reports().empty());
}

// The file layer says why; the installation goes on without a list.
TEST_F(UlistWriter, ListThatCannotBeCreatedStaysClosed)
{
    // A directory under the list's name makes creating the file fail.
    std::filesystem::create_directory(ulist_file_name);
    // ulist_open still returns 1. The error comes from the file layer, and later calls quietly
    // record nothing.
    EXPECT_EQ(ulist_open(), 1);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].title, report_title_error);
    EXPECT_EQ(captured_reports()[0].text, "Soubor UNINST.LST nelze otevřít");
    clear_reports();
    EXPECT_EQ(ulist_file("D:\\VKD5\\", "INST.LST"), 1);
    EXPECT_EQ(ulist_directory("D:\\VKD5"), 1);
    EXPECT_EQ(ulist_close(), 1);
    EXPECT_TRUE(captured_reports().empty());
    // The directory in the list's place is left untouched.
    EXPECT_TRUE(std::filesystem::is_directory(ulist_file_name));
}

#ifndef _WIN32
// A list on a full device: the writes are reported by the file layer, every operation still succeeds.
TEST_F(UlistWriter, WritesOntoAFullDeviceAreReportedNotFatal)
{
    std::error_code ec;
    // Opening through a link to /dev/full succeeds, but writes through it fail with no space left.
    std::filesystem::create_symlink("/dev/full", ulist_file_name, ec);
    if (ec) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(ulist_open(), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ulist_file("D:\\VKD5\\", "EXE", "VKD5.EXE"), 1);
    EXPECT_EQ(ulist_close(), 1);
    ASSERT_FALSE(captured_reports().empty());
    // The file layer may report each failed write, so there can be several reports, all with the
    // same full-disk error.
    for (const auto& r : captured_reports()) {
        EXPECT_EQ(r.title, report_title_error);
        EXPECT_EQ(r.text, "Do souboru UNINST.LST nelze zapisovat (plný disk?)");
    }
}
#endif

}  // namespace
