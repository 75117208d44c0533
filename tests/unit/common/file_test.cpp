/*
 * Tests the file module. A file_handle made by file_create holds the path, file_open picks a mode
 * by number, and read, write, line, position and close calls then work on its stream. file_release
 * closes the handle and sets the caller's variable to null. The fixture keeps one handle h in a
 * temporary directory, which make replaces and TearDown releases. Ordinary I/O failures raise one
 * error report naming the file, while bad arguments, line calls in the wrong mode and mode numbers
 * outside 1 to 8 raise one fault.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/file.h"
#include "common/report.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// True when the file can be opened for reading, i.e. it exists here.
bool file_there(const std::string& path) { return std::ifstream(path).good(); }

// A handle on a file of the temporary directory, released at the end of the test.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { clear_reports(); }
    void TearDown() override
    {
        // Releases whatever handle the test made last, open or not.
        if (h) file_release(&h);
    }
    file_handle* make(const std::string& name)
    {
        // Drops the previous handle first, so one variable can move from file to file.
        if (h) file_release(&h);
        EXPECT_EQ(file_create(&h, name.c_str()), 1);
        return h;
    }
    // Lines read until the first failure.
    std::vector<std::string> read_lines(int capacity)
    {
        std::vector<std::string> lines;
        // One byte more than the capacity, for the terminator after a line that fills it.
        std::vector<char> buffer(capacity + 1);
        while (file_read_line(h, buffer.data(), capacity)) lines.emplace_back(buffer.data());
        return lines;
    }

    temp_dir dir;
    file_handle* h = nullptr;
};

TEST_F(FileTest, ModesOpenExistingAndMissingFiles)
{
    struct mode_case {
        int mode;
        bool opens_missing;  // creates the file
        bool keeps_content;
    };
    // Modes 2, 3, 6 and 7 create a missing file and empty an existing one; the others need the
    // file and keep its five bytes.
    const mode_case cases[] = {
        {1, false, true}, {2, true, false}, {3, true, false}, {4, false, true},
        {5, false, true}, {6, true, false}, {7, true, false}, {8, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        write_bytes("HAVE.TXT", "hello");
        make("HAVE.TXT");
        ASSERT_EQ(file_open(h, c.mode), 1);
        // file_open stores the mode in the handle and file_close puts it back to 0.
        EXPECT_EQ(h->mode, c.mode);
        EXPECT_EQ(file_size(h), c.keeps_content ? 5 : 0);
        EXPECT_EQ(file_close(h, 0), 1);
        EXPECT_EQ(h->mode, 0);

        // Removed each round because the creating modes leave the file behind.
        std::remove("MISSING.TXT");
        make("MISSING.TXT");
        EXPECT_EQ(file_open(h, c.mode), c.opens_missing ? 1 : 0);
        EXPECT_EQ(file_there("MISSING.TXT"), c.opens_missing);
        file_close(h, 0);
    }
    // Only the failed opens of missing files have spoken.
    EXPECT_EQ(captured_reports().size(), 4u);
    EXPECT_EQ(captured_faults(), 0);
}

TEST_F(FileTest, MissingFileIsReportedAndHandleStaysUsable)
{
    const std::string path = dir.file("NOSUCH.VKD");
    make(path);
    // A failed open leaves the handle with its name and no stream, so the same handle opens the
    // file once it exists.
    EXPECT_EQ(file_open(h, 1), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].title, report_title_error);
    EXPECT_EQ(captured_reports()[0].text, "Soubor " + path + " nelze otevřít");
    EXPECT_EQ(h->mode, 0);
    EXPECT_EQ(h->stream, nullptr);

    write_bytes(path, "DISK: 1\r\n");
    ASSERT_EQ(file_open(h, 1), 1);
    char line[81];
    ASSERT_EQ(file_read_line(h, line, 80), 1);
    EXPECT_STREQ(line, "DISK: 1");
}

TEST_F(FileTest, ModeNumbersOutsideTheTableFail)
{
    struct bad_mode {
        int mode;
        const char* title;
    };
    // Numbers from 9 to 14 are reported under report_title_internal, others such as 0, -1 and 15
    // under report_title_switch; none opens a stream.
    const bad_mode cases[] = {
        {0, report_title_switch},    {-1, report_title_switch},   {15, report_title_switch},
        {9, report_title_internal},  {14, report_title_internal},
    };
    make("X.TXT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clear_reports();
        EXPECT_EQ(file_open(h, c.mode), 0);
        EXPECT_TRUE(one_fault("..\\common\\file", c.title));
        EXPECT_EQ(h->stream, nullptr);
    }
    // No refused mode created the file.
    EXPECT_FALSE(file_there("X.TXT"));
}

TEST_F(FileTest, BadArgumentsAreInternalFaults)
{
    write_bytes("DATA.BIN", "0123456789");
    // One handle never opened and one with an empty path, both kept valid for the calls below.
    file_handle* closed = nullptr;
    ASSERT_EQ(file_create(&closed, "DATA.BIN"), 1);
    file_handle* empty_name = nullptr;
    ASSERT_EQ(file_create(&empty_name, ""), 1);
    make("DATA.BIN");
    ASSERT_EQ(file_open(h, 8), 1);
    char buffer[16];

    // Among the cases, h is already open, so a second open is refused, and a length of 0 is
    // refused for reads and writes alike.
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"create null variable", [] { return file_create(nullptr, "A"); }},
        {"create null path", [] { file_handle* x = nullptr; return file_create(&x, nullptr); }},
        {"open null", [] { return file_open(nullptr, 1); }},
        {"open empty name", [&] { return file_open(empty_name, 5); }},
        {"open twice", [&] { return file_open(h, 5); }},
        {"close null", [] { return file_close(nullptr, 0); }},
        {"release null variable", [] { return file_release(nullptr); }},
        {"release null handle", [] { file_handle* x = nullptr; return file_release(&x); }},
        {"read null buffer", [&] { return file_read(h, nullptr, 4); }},
        {"read length 0", [&] { return file_read(h, buffer, 0); }},
        {"read length -1", [&] { return file_read(h, buffer, -1); }},
        {"read closed", [&] { return file_read(closed, buffer, 4); }},
        {"write null buffer", [&] { return file_write(h, nullptr, 4); }},
        {"write length 0", [&] { return file_write(h, buffer, 0); }},
        {"write closed", [&] { return file_write(closed, "x", 1); }},
        {"read line capacity 0", [&] { return file_read_line(h, buffer, 0); }},
        {"read line null buffer", [&] { return file_read_line(h, nullptr, 10); }},
        {"read line closed", [&] { return file_read_line(closed, buffer, 10); }},
        {"write line null text", [&] { return file_write_line(h, nullptr); }},
        {"write line closed", [&] { return file_write_line(closed, "x"); }},
        {"tell closed", [&] { return static_cast<int>(file_tell(closed)); }},
        {"size closed", [&] { return static_cast<int>(file_size(closed)); }},
        {"seek closed", [&] { return static_cast<int>(file_seek(closed, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        clear_reports();
        EXPECT_EQ(c.second(), 0);
        EXPECT_TRUE(one_fault("..\\common\\file"));
    }
    // The open handle was not disturbed.
    ASSERT_EQ(file_seek(h, 2), 1);
    ASSERT_EQ(file_read(h, buffer, 3), 1);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // Freed by hand because the fixture releases only h.
    file_release(&closed);
    file_release(&empty_name);
}

// The bytes on disk and the lines read are the same for the Windows runtime and for the native build.
TEST_F(FileTest, TextLinesReadAsTheWindowsRuntimeReadsThem)
{
    const std::string a250(250, 'a'), b200(200, 'b'), c199(199, 'c'), d120(120, 'd');
    struct line_case {
        const char* name;
        std::string bytes;
        int capacity;
        std::vector<std::string> lines;
    };
    // A line ends at CR LF or a bare LF; a CR not followed by LF stays in the text, and Ctrl-Z
    // ends the file. A line over 200 characters is cut there and the rest returned as the next
    // line, so at exactly 200 the line break comes back as an empty line. A line over the capacity
    // is cut and the rest is dropped, e.g. 120 characters read with capacity 80 give one
    // 80-character line.
    const line_case cases[] = {
        {"CR LF", "ab\r\ncd\r\n", 80, {"ab", "cd"}},
        {"bare LF", "ab\ncd\n", 80, {"ab", "cd"}},
        {"no final line break", "ab\r\ncd", 80, {"ab", "cd"}},
        {"empty lines", "\r\n\r\nx\r\n", 80, {"", "", "x"}},
        {"lone CR stays", "a\rb\r\n", 80, {"a\rb"}},
        {"CR before CR LF", "a\r\r\n", 80, {"a\r"}},
        {"CR at the end", "ab\r", 80, {"ab\r"}},
        {"Ctrl-Z ends the file", "ab\r\n\x1a" "cd\r\n", 80, {"ab"}},
        {"Ctrl-Z inside a line", "ab\x1a\r\n", 80, {"ab"}},
        {"over 200: rest is the next line", a250 + "\r\nnext\r\n", 300, {a250.substr(0, 200), a250.substr(200), "next"}},
        {"exactly 200: line break comes alone", b200 + "\r\nx\r\n", 300, {b200, "", "x"}},
        {"199 and the line break", c199 + "\r\nx\r\n", 300, {c199, "x"}},
        {"capacity 80", d120 + "\r\n", 80, {d120.substr(0, 80)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes("LINES.TXT", c.bytes);
        make("LINES.TXT");
        ASSERT_EQ(file_open(h, 1), 1);
        EXPECT_EQ(read_lines(c.capacity), c.lines);
        // The end of the file stays the end.
        char extra[8];
        // Once at the end, further reads keep failing.
        EXPECT_EQ(file_read_line(h, extra, 7), 0);
    }
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(FileTest, TextLinesWrittenAsTheWindowsRuntimeWritesThem)
{
    const std::string x300(300, 'x'), y160(160, 'y');
    struct write_case {
        int mode;
        std::string text;
        std::string bytes;
    };
    // A written line is cut to 160 characters before its CR LF. An embedded LF gains a CR and a
    // lone CR stays, and an empty text still writes CR LF.
    const write_case cases[] = {
        {2, "Hlavní program", "Hlavn\xED program\r\n"},
        {2, x300, x300.substr(0, 160) + "\r\n"},
        {3, y160, y160 + "\r\n"},
        {2, "", "\r\n"},
        {3, "a\nb", "a\r\nb\r\n"},
        {2, "a\rb", "a\rb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        make("OUT.TXT");
        ASSERT_EQ(file_open(h, c.mode), 1);
        EXPECT_EQ(file_write_line(h, c.text.c_str()), 1);
        EXPECT_EQ(file_close(h, 0), 1);
        EXPECT_EQ(read_bytes("OUT.TXT"), c.bytes);
    }
    // An update opens an existing file; what is written there lands as text too.
    write_bytes("OUT.TXT", "first\r\n");
    make("OUT.TXT");
    ASSERT_EQ(file_open(h, 4), 1);
    char line[81];
    ASSERT_EQ(file_read_line(h, line, 80), 1);
    EXPECT_STREQ(line, "first");
    // Seeking to the current position sits between the read and the write, as C requires when an
    // update stream turns from reading to writing.
    ASSERT_EQ(file_seek(h, file_tell(h)), 1);
    EXPECT_EQ(file_write_line(h, "second"), 1);
    file_close(h, 0);
    EXPECT_EQ(read_bytes("OUT.TXT"), "first\r\nsecond\r\n");
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(FileTest, LinesWrittenInModeThreeReadBack)
{
    make("BOTH.TXT");
    ASSERT_EQ(file_open(h, 3), 1);
    EXPECT_EQ(file_write_line(h, "jedna"), 1);
    EXPECT_EQ(file_write_line(h, "dva"), 1);
    // Seeking back to 0 lets the same mode-3 handle read what it wrote.
    ASSERT_EQ(file_seek(h, 0), 1);
    EXPECT_EQ(read_lines(80), (std::vector<std::string>{"jedna", "dva"}));
}

TEST_F(FileTest, LineCallsInModesThatDoNotAllowThem)
{
    write_bytes("IN.TXT", "keep\r\n");
    struct mode_case {
        int mode;
        bool write;
    };
    // Modes 1 and 5 refuse line writes and mode 6 refuses line reads, each with one internal
    // report.
    const mode_case cases[] = {{1, true}, {5, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clear_reports();
        // Mode 6 creates and empties its file, so it gets another name and IN.TXT keeps its
        // content.
        make(c.mode == 6 ? "OUT.BIN" : "IN.TXT");
        ASSERT_EQ(file_open(h, c.mode), 1);
        char buffer[11];
        EXPECT_EQ(c.write ? file_write_line(h, "x") : file_read_line(h, buffer, 10), 0);
        ASSERT_EQ(captured_reports().size(), 1u);
        EXPECT_EQ(captured_reports()[0].title, report_title_internal);
        file_close(h, 0);
    }
    EXPECT_EQ(read_bytes("IN.TXT"), "keep\r\n");
}

TEST_F(FileTest, CloseWithDeleteRemovesTheFile)
{
    make("GONE.BIN");
    ASSERT_EQ(file_open(h, 6), 1);
    ASSERT_EQ(file_write(h, "abc", 3), 1);
    // With 1 the file is deleted after closing, and the stream is cleared.
    EXPECT_EQ(file_close(h, 1), 1);
    EXPECT_FALSE(file_there("GONE.BIN"));
    EXPECT_EQ(h->stream, nullptr);

    // A handle without a stream fails to close, but the file still goes when asked.
    write_bytes("GONE.BIN", "x");
    // With no stream the close gives 0 and no report; asked to delete, it still removes the file
    // by name.
    EXPECT_EQ(file_close(h, 0), 0);
    EXPECT_TRUE(file_there("GONE.BIN"));
    EXPECT_EQ(file_close(h, 1), 0);
    EXPECT_FALSE(file_there("GONE.BIN"));
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(FileTest, ReleaseClosesAndClearsTheVariable)
{
    make("KEPT.BIN");
    ASSERT_EQ(file_open(h, 6), 1);
    ASSERT_EQ(file_write(h, "data", 4), 1);
    EXPECT_EQ(file_release(&h), 1);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(read_bytes("KEPT.BIN"), "data");
}

TEST_F(FileTest, CreateKeepsAtMost1024CharactersOfThePath)
{
    const std::string path(1500, 'p');
    make(path);
    // The path is cut at 1024 characters; creating opens nothing.
    EXPECT_EQ(std::string(h->name), path.substr(0, 1024));
    EXPECT_EQ(h->mode, 0);
    EXPECT_EQ(h->stream, nullptr);
}

TEST_F(FileTest, BlocksAndPositions)
{
    make("BLOCK.BIN");
    ASSERT_EQ(file_open(h, 7), 1);
    ASSERT_EQ(file_write(h, "0123456789", 10), 1);
    // Writes move the position, and file_size gives the length but leaves the position at the end.
    EXPECT_EQ(file_tell(h), 10);
    ASSERT_EQ(file_seek(h, 3), 1);
    EXPECT_EQ(file_tell(h), 3);
    EXPECT_EQ(file_size(h), 10);
    EXPECT_EQ(file_tell(h), 10);
    // A negative offset fails, still without a report.
    EXPECT_EQ(file_seek(h, -1), 0);
    ASSERT_EQ(file_seek(h, 6), 1);
    char block[8] = {};
    ASSERT_EQ(file_read(h, block, 4), 1);
    EXPECT_STREQ(block, "6789");
    EXPECT_TRUE(captured_reports().empty());

    // A block that is not there whole is a read failure.
    ASSERT_EQ(file_seek(h, 8), 1);
    // Four bytes from offset 8 of a 10-byte file fail as a whole, with an error report.
    EXPECT_EQ(file_read(h, block, 4), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].text, "Ze souboru BLOCK.BIN nelze číst");
}

TEST_F(FileTest, WriteThatTheStreamRefusesIsReported)
{
    write_bytes("RO.BIN", "abc");
    make("RO.BIN");
    // The stream opened in mode 5 refuses writes, so the write fails with the disk-full report.
    ASSERT_EQ(file_open(h, 5), 1);
    EXPECT_EQ(file_write(h, "xyz", 3), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].title, report_title_error);
    EXPECT_EQ(captured_reports()[0].text, "Do souboru RO.BIN nelze zapisovat (plný disk?)");
}

#ifndef _WIN32
// A full disk: the write fails at once or when the buffered data is flushed at the close.
TEST_F(FileTest, FullDiskIsAFailedWriteNotASuccess)
{
    // /dev/full opens but every write fails for lack of space.
    make("/dev/full");
    ASSERT_EQ(file_open(h, 6), 1);
    std::string big(1 << 20, 'z');
    EXPECT_EQ(file_write(h, big.data(), static_cast<long>(big.size())), 0);
    file_close(h, 0);
    // Whatever the close still finds unwritten was reported with the write.
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].text, "Do souboru /dev/full nelze zapisovat (plný disk?)");

    clear_reports();
    ASSERT_EQ(file_open(h, 2), 1);
    EXPECT_EQ(file_write_line(h, "short"), 1);  // still in the buffer
    // The buffered line meets the full disk only at the close, which then gives 0 and the report.
    EXPECT_EQ(file_close(h, 0), 0);
    ASSERT_EQ(captured_reports().size(), 1u);
    EXPECT_EQ(captured_reports()[0].text, "Do souboru /dev/full nelze zapisovat (plný disk?)");
}
#endif

TEST_F(FileTest, CountedStrings)
{
    make("COUNTED.BIN");
    ASSERT_EQ(file_open(h, 7), 1);
    EXPECT_EQ(file_write_line(h, "hello"), 1);
    EXPECT_EQ(file_write_line(h, ""), 1);
    file_close(h, 0);
    // Each record is a four-byte tag, a little-endian four-byte length and the characters: 8 + 5 +
    // 8 bytes in all.
    EXPECT_EQ(read_bytes("COUNTED.BIN"), std::string("\x84\x03\x0A\x00\x05\x00\x00\x00hello"
                                                     "\x84\x03\x0A\x00\x00\x00\x00\x00", 21));

    ASSERT_EQ(file_open(h, 5), 1);
    char buffer[11];
    ASSERT_EQ(file_read_line(h, buffer, 10), 1);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(std::string(buffer + 6, 4), "    ");  // the rest of the capacity is blanks
    ASSERT_EQ(file_read_line(h, buffer, 10), 1);
    EXPECT_STREQ(buffer, "");
    // After the last record the next read gives 0 without a report.
    EXPECT_EQ(file_read_line(h, buffer, 10), 0);
    EXPECT_TRUE(captured_reports().empty());

    struct read_case {
        const char* name;
        std::string bytes;
        int capacity;
        int result;
        const char* text;        // the buffer afterwards
        const char* report;      // title of the one report, if any
    };
    // Reading ignores the tag and takes a negative length as empty. A length above the capacity is
    // an internal fault, while a length or text ending early is an error report.
    const read_case cases[] = {
        {"tag is ignored", std::string("\0\0\0\0\x02\0\0\0ok", 10), 10, 1, "ok", nullptr},
        {"negative length is empty", std::string("\x84\x03\x0A\0\xFF\xFF\xFF\xFF", 8), 10, 1, "", nullptr},
        {"longer than the capacity", std::string("\x84\x03\x0A\0\x05\0\0\0hello", 13), 3, 0, nullptr,
         report_title_internal},
        // The blanks the buffer was filled with stay, and it is still a string.
        {"text cut short", std::string("\x84\x03\x0A\0\x0A\0\0\0abc", 11), 20, 0, "abc                 ",
         report_title_error},
        {"length cut short", std::string("\x84\x03\x0A\0\x0A\0", 6), 20, 0, nullptr, report_title_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_reports();
        write_bytes("CASE.BIN", c.bytes);
        make("CASE.BIN");
        ASSERT_EQ(file_open(h, 8), 1);
        char text[21];
        // Filled with 'x' so the checks show which bytes the read wrote and that the text still
        // ends inside the buffer.
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(file_read_line(h, text, c.capacity), c.result);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        }
        if (c.report) {
            ASSERT_EQ(captured_reports().size(), 1u);
            EXPECT_EQ(captured_reports()[0].title, c.report);
        } else {
            EXPECT_TRUE(captured_reports().empty());
        }
    }
}

TEST_F(FileTest, StatisticsLogOpensAndCloses)
{
    // Opening the log; from then on each open, failed open and close adds a CR LF line to
    // STATS.FI.
    ASSERT_EQ(file_stats_start("STATS.FI"), 1);
    file_handle* a = nullptr;
    ASSERT_EQ(file_create(&a, "A.TXT"), 1);
    ASSERT_EQ(file_open(a, 2), 1);
    make("MISSING.TXT");
    EXPECT_EQ(file_open(h, 1), 0);
    EXPECT_EQ(file_close(a, 0), 1);

    // 25 slots: the 26th open is logged as one too many.
    std::vector<file_handle*> many(26);
    for (size_t i = 0; i < many.size(); ++i) {
        ASSERT_EQ(file_create(&many[i], ("F" + std::to_string(i) + ".BIN").c_str()), 1);
        ASSERT_EQ(file_open(many[i], 6), 1);
    }
    EXPECT_EQ(file_close(many[25], 0), 1);  // never registered
    // F1 to F24 are closed now; F0 stays open until after the log ends.
    for (size_t i = 1; i < 25; ++i) file_release(&many[i]);

    // file_stats_end prints one line naming the log and stops logging, so the releases after it
    // add nothing.
    testing::internal::CaptureStdout();
    file_stats_end();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Statistika otevrenych souboru : STATS.FI\n");
    file_release(&many[0]);  // after the end nothing more is logged
    file_release(&many[25]);
    file_release(&a);

    // The expected log, in the order of the calls above: after the 26th open comes the warning for
    // too many files, then the close of the unregistered handle. F0, still open at the end, is
    // named as not closed.
    std::string expected =
        "Statistika otevrenych souboru\r\n"
        "Otevreni souboru A.TXT v rezimu w+t\r\n"
        "!!! Neuspesne otevreni souboru MISSING.TXT\r\n"
        "Zavreni souboru A.TXT otevreneho jako A.TXT\r\n";
    for (int i = 0; i < 26; ++i) {
        expected += "Otevreni souboru F" + std::to_string(i) + ".BIN v rezimu wb\r\n";
        if (i == 25) expected += "!!! Bylo otevreno vice nez 25 souboru !!!\r\n";
    }
    expected += "!!! Zavirany soubor nebyl otevren\r\n";
    for (int i = 1; i < 25; ++i)
        expected += "Zavreni souboru F" + std::to_string(i) + ".BIN otevreneho jako F" + std::to_string(i) + ".BIN\r\n";
    expected +=
        "!!! Nebyl uzavren soubor F0.BIN\r\n"
        "Konec statistiky otevrenych souboru\r\n";
    EXPECT_EQ(read_bytes("STATS.FI"), expected);
}

}  // namespace
