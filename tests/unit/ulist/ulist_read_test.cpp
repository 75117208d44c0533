/*
 * Drives the uninstall-list reader over hand-built records, read both from memory and from a file,
 * and over the writer's own output. A record is 1028 bytes: a little-endian 16-bit kind, then 1026
 * text bytes, of which only the first 1025 may hold the terminator. read_all collects records
 * until the reader returns 0, then checks that the end stays reached. source.trailing holds the
 * bytes of an incomplete last record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "inst/ulist.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "uninst/ulist_read.h"

namespace {

// One record as the writer lays it out, with a text of the caller's bytes (no terminator added
// when the text fills the field).
std::string record(int16_t kind, const std::string& text)
{
    // For the text AB: bytes 0 and 1 hold the kind, bytes 2 and 3 hold AB, byte 4 is zero, bytes 5
    // to 1025 are spaces, and bytes 1026 and 1027 stay zero.
    std::string r(1028, '\0');
    r[0] = static_cast<char>(kind & 0xFF);
    r[1] = static_cast<char>((kind >> 8) & 0xFF);
    std::fill(r.begin() + 2, r.begin() + 2 + 1024, ' ');
    // Text longer than the 1026-byte field is cut. A text of exactly 1026 leaves no zero anywhere
    // in the field.
    r.replace(2, std::min<size_t>(text.size(), 1026), text.substr(0, 1026));
    if (text.size() < 1026) r[2 + text.size()] = '\0';
    return r;
}

struct read_back {
    int kind;
    bool damaged;
    std::string text;
    bool operator==(const read_back& o) const
    {
        return kind == o.kind && damaged == o.damaged && text == o.text;
    }
};

// GoogleTest prints mismatches through this, and it shows the text length instead of up to a
// thousand characters.
void PrintTo(const read_back& r, std::ostream* os)
{
    *os << "{" << r.kind << (r.damaged ? " damaged " : " ") << r.text.size() << " chars}";
}

struct read_result {
    std::vector<read_back> records;
    size_t trailing;
};

read_result read_all(ulist_source source)
{
    read_result out{{}, 0};
    ulist_record r;
    while (ulist_read(&source, &r)) out.records.push_back({r.kind, r.damaged, r.text});
    // The end stays the end.
    EXPECT_EQ(ulist_read(&source, &r), 0);
    out.trailing = source.trailing;
    return out;
}

// The same bytes give the same records from memory and from a file.
read_result read_both(const std::string& bytes)
{
    const read_result from_memory = read_all(ulist_from_memory(bytes.data(), bytes.size()));
    {
        // The stream is a temporary, so it is flushed and closed before fopen reads the file.
        std::ofstream("LIST.BIN", std::ios::binary) << bytes;
    }
    FILE* f = std::fopen("LIST.BIN", "rb");
    EXPECT_NE(f, nullptr);
    const read_result from_file = read_all(ulist_from_stream(f));
    if (f) std::fclose(f);
    EXPECT_EQ(from_file.records, from_memory.records);
    EXPECT_EQ(from_file.trailing, from_memory.trailing);
    return from_memory;
}

TEST(UlistReader, RecordsComeBackWithKindTextAndDamage)
{
    temp_dir dir;
    const std::string a1024(1024, 'a'), b1025(1025, 'b'), c1026(1026, 'c');
    // A text without its terminator, followed by a good record it must not spill into.
    std::string no_end = record(0, c1026);
    struct read_case {
        const char* name;
        std::string bytes;
        std::vector<read_back> records;
        size_t trailing;
    };
    // A damaged record reads back as its kind, with damaged set and an empty text. The reader
    // still moves on by exactly 1028 bytes, so the record after it comes back whole. b1025 puts
    // its terminator in text byte 1025, which does not count. The 1027 bytes after a whole record
    // are one byte short of another record, so they are left as trailing.
    const read_case cases[] = {
        {"empty list", "", {}, 0},
        {"every kind",
         record(0, "D:\\VKD5\\INST.LST") + record(1, "D:\\VKD5") + record(2, ".d32") +
             record(3, "SOFTWARE\\VKD"),
         {{0, false, "D:\\VKD5\\INST.LST"}, {1, false, "D:\\VKD5"}, {2, false, ".d32"},
          {3, false, "SOFTWARE\\VKD"}},
         0},
        {"other kind values pass through", record(7, "X") + record(-1, "Y") + record(256, "Z"),
         {{7, false, "X"}, {-1, false, "Y"}, {256, false, "Z"}}, 0},
        {"empty text", record(1, ""), {{1, false, ""}}, 0},
        {"text of 1024", record(1, a1024), {{1, false, a1024}}, 0},
        {"no zero in the text", no_end + record(1, "D:\\VKD5"), {{0, true, ""}, {1, false, "D:\\VKD5"}}, 0},
        // Only the first 1025 text bytes count; a zero in the last byte does not end the text.
        {"zero only in the last byte", record(2, b1025), {{2, true, ""}}, 0},
        {"text stops at the first zero", record(1, std::string("AB\0CD", 5)), {{1, false, "AB"}}, 0},
        {"partial record after a whole one", record(1, "D:\\VKD5") + std::string(1027, 'x'),
         {{1, false, "D:\\VKD5"}}, 1027},
        {"one byte only", std::string(1, '\1'), {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const read_result r = read_both(c.bytes);
        EXPECT_EQ(r.records, c.records);
        EXPECT_EQ(r.trailing, c.trailing);
    }
}

TEST(UlistReader, NothingToReadFromNullSources)
{
    ulist_record r;
    // A null buffer gives no record, even with a length that claims a whole one.
    ulist_source none = ulist_from_memory(nullptr, 1028);
    EXPECT_EQ(ulist_read(&none, &r), 0);
    ulist_source no_stream = ulist_from_stream(nullptr);
    EXPECT_EQ(ulist_read(&no_stream, &r), 0);
}

// What the installer records, the uninstaller reads back in the same order, byte for byte.
TEST(UlistReader, WriterToReaderRoundTrip)
{
    temp_dir dir;
    clear_reports();
    const std::string long_dir = "D:\\" + std::string(1021, 'n');
    ASSERT_EQ(ulist_open(), 1);
    ulist_file("D:\\VKD5\\", "README.TXT");
    ulist_directory("D:\\VKD5\\Navrhy\\");
    ulist_directory(long_dir.c_str());
    // The trailing backslash is dropped on recording, as the expected D:\VKD5 shows.
    ulist_directory("D:\\VKD5\\");
    // The three parts are joined with single backslashes.
    ulist_file("D:\\VKD5", "EXE", "SYSTEM.WCO");
    ulist_file("C:\\Nabídka Start\\Programy\\VELKAD\\Odinstalace VELKAD.LNK");
    ulist_class_key("d32_file\\Shell\\Open\\command");
    ulist_class_key(".d32");
    ulist_machine_key("SOFTWARE\\VKD\\VELKAD\\5");
    ulist_close();
    EXPECT_TRUE(captured_reports().empty());

    FILE* f = std::fopen("UNINST.LST", "rb");
    ASSERT_NE(f, nullptr);
    const read_result r = read_all(ulist_from_stream(f));
    std::fclose(f);
    const std::vector<read_back> expected = {
        {ulist_kind_file, false, "D:\\VKD5\\README.TXT"},
        {ulist_kind_directory, false, "D:\\VKD5\\Navrhy"},
        {ulist_kind_directory, false, long_dir},
        {ulist_kind_directory, false, "D:\\VKD5"},
        {ulist_kind_file, false, "D:\\VKD5\\EXE\\SYSTEM.WCO"},
        {ulist_kind_file, false, "C:\\Nabídka Start\\Programy\\VELKAD\\Odinstalace VELKAD.LNK"},
        {ulist_kind_class_key, false, "d32_file\\Shell\\Open\\command"},
        {ulist_kind_class_key, false, ".d32"},
        {ulist_kind_machine_key, false, "SOFTWARE\\VKD\\VELKAD\\5"},
    };
    EXPECT_EQ(r.records, expected);
    EXPECT_EQ(r.trailing, 0u);
}

}  // namespace
