/*
 * Encodes disk lists with ifl_encode_list and label files with ifl_encode_label, then checks them
 * with the readers. A list must read back field by field through ifl_rewind_source and
 * ifl_next_source, and a label must pass inst_check_label for its own disk. Inputs the readers
 * could not return unchanged must be refused with one fault and no output: an unterminated field,
 * a count that disagrees with the entries, or an owner a label line cannot carry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/lines.h"
#include "common/st.h"
#include "inst/ifl.h"
#include "inst/ifl_write.h"
#include "inst/medium.h"
#include "tests/unit/report_capture.h"

namespace {

ifl_entry make_entry(const char* name, const char* medium, const char* dir, uint32_t size, int16_t disk,
                     const char* description)
{
    ifl_entry e{};
    st_copy(e.name, name);
    st_copy(e.medium_name, medium);
    st_copy(e.directory, dir);
    e.size = size;
    e.disk = disk;
    st_copy(e.description, description);
    return e;
}

ifl_header make_header(const char* owner, int16_t count)
{
    ifl_header h{};
    // These values have two distinct bytes, so a swapped byte order cannot read back the same; set
    // 300, for example, is 0x012C.
    h.header_word = -2;
    st_copy(h.set_owner, owner);
    h.second_header_word = 0x1234;
    h.entry_count = count;
    h.set_number = 300;
    h.packed = 1;
    return h;
}

// 80 characters is the most of an owner the reader keeps.
const std::string owner80(80, 'O');
// Exactly 80 bytes as strlen counts them, so the total meets the limit whatever number of bytes
// the accented letters take.
const std::string text80 = "Popis s háčky: " + std::string(80 - std::strlen("Popis s háčky: "), 'x');

}  // namespace

// Each text fills its field up to the limit, so a terminator misplaced by one byte shows as a
// cut text or as the next field run in; sizes and disks use the bytes a wrong endianness swaps.
TEST(IflWrite, EntriesReadBackThroughTheReader)
{
    const std::vector<ifl_entry> entries = {
        make_entry("VKD5.EXE", "00001.VK$", ".", 0x01020304u, 0, "Hlavní program"),
        make_entry("ŽLUŤOUČKÝ_KŮŇ.TX", "ABCDEFGHIJKLMNOP", "KNIHOVNY\\SCHEMA", 0xFFFFFFFFu, 25,
                   text80.c_str()),
        make_entry("A", "B", "C", 0, 0x0102, ""),
    };
    const ifl_header header = make_header(owner80.c_str(), static_cast<int16_t>(entries.size()));
    std::vector<unsigned char> bytes;
    // The header and entries are written back to back with no padding.
    ASSERT_EQ(ifl_encode_list(header, entries, &bytes), 1);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(ifl_header_size + 3 * ifl_entry_size));

    // Value-initialised rather than made by ifl_create, because reading from memory needs no file
    // and no program path.
    install_request request{};
    ifl_memory_source source(bytes.data(), bytes.size());
    ASSERT_EQ(ifl_rewind_source(&request, source), 1);
    EXPECT_EQ(request.header.header_word, header.header_word);
    EXPECT_EQ(request.header.second_header_word, header.second_header_word);
    EXPECT_STREQ(request.header.set_owner, owner80.c_str());
    EXPECT_EQ(request.header.entry_count, 3);
    EXPECT_EQ(request.header.set_number, 300);
    EXPECT_EQ(request.header.packed, 1);
    for (const ifl_entry& want : entries) {
        SCOPED_TRACE(want.name);
        ASSERT_EQ(ifl_next_source(&request, source), 1);
        EXPECT_STREQ(request.entry.name, want.name);
        EXPECT_STREQ(request.entry.medium_name, want.medium_name);
        EXPECT_STREQ(request.entry.directory, want.directory);
        EXPECT_EQ(request.entry.size, want.size);
        EXPECT_EQ(request.entry.disk, want.disk);
        EXPECT_STREQ(request.entry.description, want.description);
    }
    // The header counts 3 entries, so a fourth read answers 0.
    EXPECT_EQ(ifl_next_source(&request, source), 0);
}

// A field filled to its last byte has no terminator: the writer must not run into the next one.
TEST(IflWrite, AnUnterminatedTextIsAFault)
{
    struct fault_case {
        const char* what;
        // Returns the field to spoil, reached through either the header or the entry; the lambdas
        // capture nothing, so they convert to this pointer.
        char* (*field)(ifl_header&, ifl_entry&);
        size_t size;
        int16_t count;
    };
    // Each field is set to 'N' over its whole sizeof, leaving no terminator. The last case spoils
    // no field but gives a count of 2 for a single entry.
    const fault_case cases[] = {
        {"name", [](ifl_header&, ifl_entry& e) { return e.name; }, sizeof(ifl_entry::name), 1},
        {"medium name", [](ifl_header&, ifl_entry& e) { return e.medium_name; }, sizeof(ifl_entry::medium_name), 1},
        {"directory", [](ifl_header&, ifl_entry& e) { return e.directory; }, sizeof(ifl_entry::directory), 1},
        {"description", [](ifl_header&, ifl_entry& e) { return e.description; }, sizeof(ifl_entry::description), 1},
        {"owner", [](ifl_header& h, ifl_entry&) { return h.set_owner; }, sizeof(ifl_header::set_owner), 1},
        {"count differs", nullptr, 0, 2},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.what);
        ifl_header h = make_header("", c.count);
        ifl_entry e = make_entry("A.TXT", "00001.VK$", ".", 1, 0, "");
        if (c.field) std::memset(c.field(h, e), 'N', c.size);
        clear_reports();
        std::vector<unsigned char> bytes;
        EXPECT_EQ(ifl_encode_list(h, {e}, &bytes), 0);
        EXPECT_TRUE(one_fault("..\\inst\\ifl_write"));
        // A refused list leaves the output vector empty rather than half written.
        EXPECT_TRUE(bytes.empty());
    }
}

// Each label file passes the medium check of its own medium and is refused for another one.
TEST(IflWrite, LabelsPassTheMediumCheck)
{
    // The longest owner a label may carry. As the medium checks show, a label line counts only 80
    // characters and "USER: " takes six of them.
    const std::string owner74(ifl_label_owner_max, 'U');
    const char* owners[] = {"VELKAD", "Firma Žluťoučký s.r.o.", "", owner74.c_str()};
    for (const char* owner : owners) {
        for (int disk : {0, 1, 25}) {
            SCOPED_TRACE(std::string(owner) + " disk " + std::to_string(disk));
            ifl_header h = make_header(owner, 0);
            std::string text;
            ASSERT_EQ(ifl_encode_label(h, disk, &text), 1);
            // Reports are cleared after encoding, so only the check against the label's own disk
            // must stay silent; the reports of the refusal below are not checked.
            clear_reports();
            memory_line_source lines(text.data(), text.size());
            EXPECT_EQ(inst_check_label(lines, ifl_label_name(disk).c_str(), h, disk), 1);
            EXPECT_TRUE(captured_reports().empty());
            memory_line_source again(text.data(), text.size());
            // The same text checked for the next disk must answer 0, so a label fits only one
            // disk.
            EXPECT_EQ(inst_check_label(again, "X.VKD", h, disk + 1), 0);
        }
    }
    // The name is the disk's letter counted from A, followed by .VKD.
    EXPECT_EQ(ifl_label_name(0), "A.VKD");
    EXPECT_EQ(ifl_label_name(25), "Z.VKD");
}

TEST(IflWrite, AnOwnerTheLabelCannotCarryIsAFault)
{
    const std::string owner75(ifl_label_owner_max + 1, 'U');
    // One owner is too long for the line; the others have a blank at one end, which the label
    // reader trims away, so they could never match.
    const char* owners[] = {owner75.c_str(), " Firma", "Firma\t"};
    for (const char* owner : owners) {
        SCOPED_TRACE(owner);
        clear_reports();
        std::string text;
        EXPECT_EQ(ifl_encode_label(make_header(owner, 0), 0, &text), 0);
        EXPECT_TRUE(one_fault("..\\inst\\ifl_write"));
    }
}
