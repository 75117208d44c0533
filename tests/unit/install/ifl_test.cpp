/*
 * Builds disk lists byte by byte and checks that ifl_rewind and ifl_next, or their source variants
 * over memory, read back the header, each entry and the expected report texts. The parameterised
 * Ifl cases run once with the list written to ifl_disk_list_name and once from memory, both
 * through disk_list_reader, so the two paths must agree. IflFile covers ifl_create, ifl_destroy,
 * ifl_close and the life of the open handle across passes. The IflInstLine cases check the line
 * that ifl_inst_line and ifl_write_inst_line build from a target and an entry. A rewind must come
 * before next whenever the header counts entries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/file.h"
#include "inst/ifl.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// A disk list as the tool that makes the media writes it. Texts fill their fields byte for byte
// and are cut at the field's size, so a text as long as its field has no terminator.
struct header_fields {
    // Has no default, so every brace initialiser must give the count first; header_bytes writes it
    // at offset 86.
    int16_t count;
    int16_t set = 7;
    std::string owner = "Firma s.r.o.";
    int16_t packed = 0;
    // word is written at offset 0 and reads back as header_word; word2 is written at 84 and reads
    // back as second_header_word.
    int16_t word = 0x1234;
    int16_t word2 = -2;
};

// The aggregate order is name, directory, description, disk, size, medium_name, and the brace
// lists in the tests follow it; the byte offsets are set by entry_bytes.
struct entry_fields {
    std::string name;
    std::string directory = "EXE";
    std::string description = "Popis";
    int16_t disk = 0;
    uint32_t size = 1000;
    std::string medium_name = "";  // the name when empty
};

// Writes the low 16 bits little-endian: 0x1234 becomes 0x34 then 0x12, and -2 becomes 0xFE 0xFF.
// at + 1 must lie inside b.
void put_i16(std::string& b, size_t at, int v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put_text(std::string& b, size_t at, size_t field, const std::string& text)
{
    // Replaces exactly as many bytes as it inserts, so b keeps its length and the rest of the
    // field keeps its zeros. "EXE" in a 17-byte field leaves 14 zero bytes; a 17-character text
    // fills the field with no terminator, and a longer one is cut to 17.
    b.replace(at, std::min(field, text.size()), text.substr(0, field));
}

std::string header_bytes(const header_fields& h)
{
    // The header word sits at 0, the owner in 82 bytes from 2 and the second word at 84, then
    // count, set and packed at 86, 88 and 90. Bytes no field reaches stay zero.
    std::string b(ifl_header_size, '\0');
    put_i16(b, 0, h.word);
    put_text(b, 2, 82, h.owner);
    put_i16(b, 84, h.word2);
    put_i16(b, 86, h.count);
    put_i16(b, 88, h.set);
    put_i16(b, 90, h.packed);
    return b;
}

std::string entry_bytes(const entry_fields& e)
{
    // Name, medium name and directory take 17 bytes each, from offsets 0, 17 and 34. Size sits at
    // 52, disk at 56 and the 82-byte description at 58.
    std::string b(ifl_entry_size, '\0');
    put_text(b, 0, 17, e.name);
    // An entry without a medium name of its own gets its name here, which is what ReadsTheHeader
    // expects to read back.
    put_text(b, 17, 17, e.medium_name.empty() ? e.name : e.medium_name);
    put_text(b, 34, 17, e.directory);
    // A non-zero byte right after the directory means a reader that runs past a full 17-byte
    // directory picks up 'x' and shows it.
    b[51] = 'x';  // the unused byte is nobody's
    // Four little-endian bytes: 1234567 (0x12D687) is written as 0x87, 0xD6, 0x12, 0x00.
    for (int i = 0; i < 4; ++i) b[52 + i] = static_cast<char>((e.size >> (8 * i)) & 0xFF);
    put_i16(b, 56, e.disk);
    put_text(b, 58, 82, e.description);
    return b;
}

std::string disk_list(const header_fields& h, const std::vector<entry_fields>& entries)
{
    // The entries follow the header back to back with nothing between them, whatever count the
    // header holds.
    std::string b = header_bytes(h);
    for (const entry_fields& e : entries) b += entry_bytes(e);
    return b;
}

std::vector<entry_fields> numbered_entries(int n)
{
    std::vector<entry_fields> entries;
    // Every field except the name keeps its entry_fields default, which gives F0.DAT, F1.DAT and
    // so on.
    for (int i = 0; i < n; ++i) entries.push_back({"F" + std::to_string(i) + ".DAT"});
    return entries;
}

// The report expected when a header or an entry cannot be read in full.
const char read_failure[] = "Ze souboru DISKLIST.LST nelze číst";

std::vector<std::string> report_texts()
{
    std::vector<std::string> texts;
    // Keeps the reports in the order they were made, so the tests compare sequences rather than
    // sets.
    for (const captured_report& r : captured_reports()) texts.push_back(r.text);
    return texts;
}

// A request whose passes go over a disk list given as bytes: written as DISKLIST.LST into the
// current directory and read by ifl_rewind and ifl_next, or read from memory through the source.
class disk_list_reader {
public:
    virtual ~disk_list_reader() = default;
    virtual int16_t rewind() = 0;
    virtual int16_t next() = 0;
    // Set by ifl_create in each derived constructor and released by ifl_destroy in its destructor;
    // the tests read the header and the last entry through it.
    install_request* request = nullptr;
};

class file_reader : public disk_list_reader {
public:
    explicit file_reader(const std::string& bytes)
    {
        // Written before the request exists, because the file is opened by a rewind and not by
        // ifl_create.
        write_bytes(ifl_disk_list_name, bytes);
        ifl_create(&request, "C:\\SETUP\\VELSETUP.EXE");
    }
    ~file_reader() override { ifl_destroy(&request); }
    int16_t rewind() override { return ifl_rewind(request); }
    int16_t next() override { return ifl_next(request); }
};

class memory_reader : public disk_list_reader {
public:
    // bytes_ is declared before source_, so it is copied first and source_ points into that copy,
    // which lives as long as the reader. Swapping the two declarations would give source_ a buffer
    // not yet filled.
    explicit memory_reader(const std::string& bytes) : bytes_(bytes), source_(bytes_.data(), bytes_.size())
    {
        ifl_create(&request, "C:\\SETUP\\VELSETUP.EXE");
    }
    ~memory_reader() override { ifl_destroy(&request); }
    int16_t rewind() override { return ifl_rewind_source(request, source_); }
    int16_t next() override { return ifl_next_source(request, source_); }

private:
    std::string bytes_;
    ifl_memory_source source_;
};

using reader_maker = std::function<std::unique_ptr<disk_list_reader>(const std::string&)>;

// Every reading case runs over the file and over memory: the same parser must give the same.
class Ifl : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { clear_reports(); }
    std::unique_ptr<disk_list_reader> reader(const std::string& bytes)
    {
        // Any parameter other than "file" reads from memory.
        if (std::string(GetParam()) == "file") return std::make_unique<file_reader>(bytes);
        return std::make_unique<memory_reader>(bytes);
    }
    // Names of the entries of one pass.
    std::vector<std::string> pass(disk_list_reader& r)
    {
        // Reads until next answers 0, so a pass also ends at a read failure; each name is taken
        // from request->entry right after its read.
        std::vector<std::string> names;
        while (r.next()) names.push_back(r.request->entry.name);
        return names;
    }
    temp_dir dir;
};

TEST_P(Ifl, ReadsTheHeaderAndEveryEntryInFileOrder)
{
    // The first entry's medium name differs from its name, the second's size sets all four bytes,
    // and the third has an empty description and disk 25.
    const std::vector<entry_fields> entries = {
        {"VKD5.EXE", "EXE", "Hlavní program", 0, 1234567, "VKD5.EX_"},
        {"SYMBOLY.LIB", ".", "Knihovna značek", 1, 0xFFFFFFFFu},
        {"MODELY.LIB", "LIB\\SIM", "", 25, 0},
    };
    // In aggregate order: count 3, set -5, the owner, packed 1, word -1 and word2 0x7FFF.
    auto r = reader(disk_list({3, -5, "VKD s.r.o.", 1, -1, 0x7FFF}, entries));
    ASSERT_EQ(r->rewind(), 1);
    const ifl_header& h = r->request->header;
    EXPECT_EQ(h.header_word, -1);
    EXPECT_STREQ(h.set_owner, "VKD s.r.o.");
    EXPECT_EQ(h.second_header_word, 0x7FFF);
    EXPECT_EQ(h.entry_count, 3);
    EXPECT_EQ(h.set_number, -5);
    EXPECT_EQ(h.packed, 1);
    // A rewind reads only the header; entries_read counts the entries read since then.
    EXPECT_EQ(r->request->entries_read, 0);

    for (const entry_fields& want : entries) {
        SCOPED_TRACE(want.name);
        ASSERT_EQ(r->next(), 1);
        const ifl_entry& e = r->request->entry;
        EXPECT_STREQ(e.name, want.name.c_str());
        EXPECT_STREQ(e.medium_name, (want.medium_name.empty() ? want.name : want.medium_name).c_str());
        EXPECT_STREQ(e.directory, want.directory.c_str());
        EXPECT_EQ(e.size, want.size);
        EXPECT_EQ(e.disk, want.disk);
        EXPECT_STREQ(e.description, want.description.c_str());
    }
    EXPECT_EQ(r->request->entries_read, 3);
    // Past the last entry, next keeps answering 0 and makes no report.
    EXPECT_EQ(r->next(), 0);
    EXPECT_EQ(r->next(), 0);
    // The last entry read stays until the next read.
    EXPECT_STREQ(r->request->entry.name, "MODELY.LIB");

    // Each pass starts again at the header.
    ASSERT_EQ(r->rewind(), 1);
    EXPECT_EQ(pass(*r), (std::vector<std::string>{"VKD5.EXE", "SYMBOLY.LIB", "MODELY.LIB"}));
    EXPECT_TRUE(captured_reports().empty());
}

TEST_P(Ifl, EntryCountAgainstTheEntriesPresent)
{
    // present is how many entries follow the header; read is how many one pass should give.
    struct count_case {
        const char* what;
        int16_t count;
        int present;
        size_t tail;  // bytes of a further, partial entry
        int read;
        std::vector<std::string> reports;
    };
    const count_case cases[] = {
        {"no files", 0, 0, 0, 0, {}},
        {"count 0 with entries after it", 0, 2, 0, 0, {}},
        {"as many as the count", 3, 3, 0, 3, {}},
        {"more entries than the count: the surplus is never read", 2, 5, 0, 2, {}},
        {"fewer entries than the count: the first missing one fails", 4, 2, 0, 2, {read_failure}},
        {"a partial entry where one is missing", 3, 2, 139, 2, {read_failure}},
        {"a negative count holds no entries", -1, 3, 0, 0, {}},
        {"the most negative count", -32768, 1, 0, 0, {}},
    };
    // Each case makes two passes over one reader, so the second pass shows that a rewind resets
    // entries_read and that the same failures are reported again.
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_reports();
        std::string bytes = disk_list({c.count}, numbered_entries(c.present));
        bytes += std::string(c.tail, 'z');
        auto r = reader(bytes);
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(r->rewind(), 1);
            EXPECT_EQ(pass(*r).size(), static_cast<size_t>(c.read));
            EXPECT_EQ(r->request->entries_read, c.read);
            EXPECT_EQ(report_texts(), c.reports);
            clear_reports();
        }
    }
}

TEST_P(Ifl, AHeaderThatCannotBeReadLeavesNoEntriesToRead)
{
    // Size 0 still writes an existing empty file, so the file case gets the read failure and not
    // the open failure seen in AMissingListFailsTheRewind.
    for (size_t size : {size_t{0}, size_t{1}, size_t{ifl_header_size - 1}}) {
        SCOPED_TRACE(size);
        clear_reports();
        // A good list first, so that a stale header would show.
        auto r = reader(disk_list({2}, numbered_entries(2)).substr(0, size));
        // Set as a good rewind would leave them; the failed rewind must clear the count, or next
        // would go on reading.
        r->request->header.entry_count = 2;
        r->request->entries_read = 0;
        EXPECT_EQ(r->rewind(), 0);
        EXPECT_EQ(report_texts(), std::vector<std::string>{read_failure});
        EXPECT_EQ(r->request->header.entry_count, 0);
        clear_reports();
        EXPECT_EQ(r->next(), 0);
        EXPECT_TRUE(captured_reports().empty());
    }
}

TEST_P(Ifl, TextsWithoutTerminatorAreCutAtTheirLimits)
{
    const std::string full17(17, 'N');
    const std::string full82(82, 'D');
    const std::vector<entry_fields> entries = {
        {full17, std::string(17, 'A'), full82, 3, 77, std::string(17, 'M')},
        {std::string(16, 'n'), std::string(16, 'a'), std::string(81, 'd'), 4, 88, std::string(16, 'm')},
    };
    // The owner fills all 82 bytes of its field, with no terminator.
    auto r = reader(disk_list({2, 9, std::string(82, 'O')}, entries));
    ASSERT_EQ(r->rewind(), 1);
    // The 82-byte texts keep 80 characters and the 17-byte texts keep 16, whether or not the field
    // holds a terminator.
    EXPECT_EQ(std::string(r->request->header.set_owner), std::string(80, 'O'));
    // The fields after the owner are read from their own places.
    EXPECT_EQ(r->request->header.entry_count, 2);
    EXPECT_EQ(r->request->header.set_number, 9);

    ASSERT_EQ(r->next(), 1);
    const ifl_entry& e = r->request->entry;
    EXPECT_EQ(std::string(e.name), std::string(16, 'N'));
    EXPECT_EQ(std::string(e.medium_name), std::string(16, 'M'));
    EXPECT_EQ(std::string(e.directory), std::string(16, 'A'));
    EXPECT_EQ(std::string(e.description), std::string(80, 'D'));
    EXPECT_EQ(e.size, 77u);
    EXPECT_EQ(e.disk, 3);

    // The second entry is exactly at those limits and reads back whole, except its 81-character
    // description, which is cut to 80.
    ASSERT_EQ(r->next(), 1);
    EXPECT_EQ(std::string(e.name), std::string(16, 'n'));
    EXPECT_EQ(std::string(e.directory), std::string(16, 'a'));
    EXPECT_EQ(std::string(e.description), std::string(80, 'd'));
    EXPECT_EQ(e.disk, 4);
    EXPECT_TRUE(captured_reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Source, Ifl, ::testing::Values("file", "memory"));

class IflFile : public ::testing::Test {
protected:
    void SetUp() override { clear_reports(); }
    // ifl_destroy on a null request answers 1, so this is also harmless after a test has destroyed
    // its own request.
    void TearDown() override { ifl_destroy(&request); }
    temp_dir dir;
    install_request* request = nullptr;
};

TEST_F(IflFile, CreateTakesTheSourceFromTheProgramPath)
{
    struct create_case {
        const char* program;
        const char* source;
    };
    // The source is the program path up to and including its last backslash, in capitals, accented
    // letters included; a path with no backslash gives an empty source.
    const create_case cases[] = {
        {"d:\\instal\\velsetup.exe", "D:\\INSTAL\\"},
        {"E:\\žluťoučký\\disk1\\SETUP.EXE", "E:\\ŽLUŤOUČKÝ\\DISK1\\"},
        {"\\\\server\\share\\velsetup.exe", "\\\\SERVER\\SHARE\\"},
        {"velsetup.exe", ""},
        {"", ""},
    };
    for (const create_case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(ifl_create(&request, c.program), 1);
        EXPECT_STREQ(request->source, c.source);
        // A fresh request gets this target whatever the program path is.
        EXPECT_STREQ(request->target, "C:\\VKD5\\");
        EXPECT_EQ(request->desktop, 0);
        EXPECT_EQ(request->quick_launch, 0);
        EXPECT_EQ(request->disk_list, nullptr);
        EXPECT_EQ(request->entries_read, 0);
        EXPECT_EQ(request->header.entry_count, 0);
        // Destroying sets the caller's pointer to null, so the next ifl_create can reuse the same
        // place.
        ifl_destroy(&request);
        EXPECT_EQ(request, nullptr);
    }
    // A program path longer than a path is cut before its last backslash is looked for.
    const std::string deep = std::string(1020, 'x') + "\\abcdef\\v.exe";
    ASSERT_EQ(ifl_create(&request, deep.c_str()), 1);
    EXPECT_EQ(std::string(request->source), std::string(1020, 'X') + "\\");
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(IflFile, CreateAndDestroyWithoutAPlaceAreFaults)
{
    // Each null argument answers 0 and is one fault attributed to the ifl module.
    EXPECT_EQ(ifl_create(nullptr, "a.exe"), 0);
    EXPECT_TRUE(one_fault("..\\inst\\ifl"));
    clear_reports();
    EXPECT_EQ(ifl_create(&request, nullptr), 0);
    EXPECT_TRUE(one_fault("..\\inst\\ifl"));
    // A failed create leaves the place untouched.
    EXPECT_EQ(request, nullptr);
    clear_reports();
    EXPECT_EQ(ifl_destroy(nullptr), 0);
    EXPECT_TRUE(one_fault("..\\inst\\ifl"));
    clear_reports();
    // An empty place is nothing to do.
    EXPECT_EQ(ifl_destroy(&request), 1);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(IflFile, TheListStaysOpenAcrossPassesUntilClosed)
{
    write_bytes(ifl_disk_list_name, disk_list({1}, numbered_entries(1)));
    ASSERT_EQ(ifl_create(&request, "C:\\S\\V.EXE"), 1);
    ASSERT_EQ(ifl_rewind(request), 1);
    // Kept so the next rewind can be shown to reuse the same open handle instead of opening
    // another.
    file_handle* first = request->disk_list;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mode, file_read_binary);
    ASSERT_EQ(ifl_next(request), 1);
    ASSERT_EQ(ifl_rewind(request), 1);
    EXPECT_EQ(request->disk_list, first);

    // The list is read where it is when the pass begins: closed, it is opened anew.
    write_bytes(ifl_disk_list_name, disk_list({2}, numbered_entries(2)));
    EXPECT_EQ(ifl_close(request), 1);
    EXPECT_EQ(request->disk_list, nullptr);
    // Closing a list that is already closed is allowed and answers 1.
    EXPECT_EQ(ifl_close(request), 1);
    ASSERT_EQ(ifl_rewind(request), 1);
    EXPECT_EQ(request->header.entry_count, 2);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(IflFile, AMissingListFailsTheRewindAndLeavesNothingOpen)
{
    ASSERT_EQ(ifl_create(&request, "C:\\S\\V.EXE"), 1);
    // Without a file the open fails, which gives a different report from a short read.
    EXPECT_EQ(ifl_rewind(request), 0);
    EXPECT_EQ(report_texts(), std::vector<std::string>{"Soubor DISKLIST.LST nelze otevřít"});
    EXPECT_EQ(request->disk_list, nullptr);
    clear_reports();
    // ifl_create left entry_count at 0, so next has nothing to read and makes no report.
    EXPECT_EQ(ifl_next(request), 0);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(IflFile, NextBeforeAnyRewindWithEntriesToReadIsAFault)
{
    ASSERT_EQ(ifl_create(&request, "C:\\S\\V.EXE"), 1);
    // The header claims an entry while no list has been opened; that mismatch is the fault.
    request->header.entry_count = 1;
    EXPECT_EQ(ifl_next(request), 0);
    EXPECT_TRUE(one_fault("..\\inst\\ifl"));
}

ifl_entry make_entry(const std::string& name, const std::string& directory, const std::string& description)
{
    // Zeroed first, so medium_name stays empty and each copied text is terminated; the texts must
    // fit their fields.
    ifl_entry e{};
    std::strcpy(e.name, name.c_str());
    std::strcpy(e.directory, directory.c_str());
    std::strcpy(e.description, description.c_str());
    return e;
}

TEST(IflInstLine, TargetDirectoryNameAndDescription)
{
    struct line_case {
        const char* directory;
        const char* line;
    };
    // The line is the target, the directory, a backslash, the name, a blank and the description. A
    // directory of exactly "." puts nothing between target and name; any other directory is joined
    // as given, so an empty one gives a double backslash.
    const line_case cases[] = {
        {"EXE", "D:\\VKD5\\EXE\\VKD5.EXE Hlavní program"},
        {".", "D:\\VKD5\\VKD5.EXE Hlavní program"},
        // Only "." itself is the target directory.
        {".\\", "D:\\VKD5\\.\\\\VKD5.EXE Hlavní program"},
        {"", "D:\\VKD5\\\\VKD5.EXE Hlavní program"},
        {"..", "D:\\VKD5\\..\\VKD5.EXE Hlavní program"},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.directory);
        // One byte past the longest line, for the terminator.
        char line[ifl_inst_line_max + 1];
        ASSERT_EQ(ifl_inst_line(line, "D:\\VKD5\\", make_entry("VKD5.EXE", c.directory, "Hlavní program")), 1);
        EXPECT_STREQ(line, c.line);
    }
}

TEST(IflInstLine, AWrittenLineIsCutAt160AndEndsWithCrLf)
{
    temp_dir dir;
    clear_reports();
    // The target has 95 characters. With the 16-character directory, a backslash, the 16-character
    // name, a blank and the 80-character description, the line reaches 209 characters.
    const std::string target = "C:\\" + std::string(60, 'T') + "\\" + std::string(30, 'U') + "\\";
    const ifl_entry deep = make_entry(std::string(16, 'N'), std::string(16, 'D'), std::string(80, 'P'));
    const ifl_entry plain = make_entry("A.TXT", ".", "");
    file_handle* list = nullptr;
    ASSERT_EQ(file_create(&list, "INST.LST"), 1);
    ASSERT_EQ(file_open(list, file_write_text), 1);
    EXPECT_EQ(ifl_write_inst_line(list, target.c_str(), deep), 1);
    // An empty description still leaves the blank after the name, as the expected bytes show.
    EXPECT_EQ(ifl_write_inst_line(list, "D:\\VKD5\\", plain), 1);
    file_release(&list);

    const std::string whole = target + std::string(16, 'D') + "\\" + std::string(16, 'N') + " " + std::string(80, 'P');
    ASSERT_GT(whole.size(), 160u);
    // Only the first 160 characters of the long line are kept, and CRLF follows the cut.
    EXPECT_EQ(read_bytes("INST.LST"), whole.substr(0, 160) + "\r\n" + "D:\\VKD5\\A.TXT \r\n");
    EXPECT_TRUE(captured_reports().empty());
}

}  // namespace
