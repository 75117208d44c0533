/*
 * Checks inst_check_medium against label files written into the request's source directory, and
 * inst_check_label against the same text given as memory lines; both must give the same answer and
 * the same reports. A label has DISK, DISK_SET and USER lines, compared with the disk's number
 * counted from 1, the header's set number and the header's owner. Each mismatch is reported and
 * reading goes on, but an unknown keyword stops the reading. A disk with no label file of its own,
 * or with no letter, is a wrong diskette.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/lines.h"
#include "common/st.h"
#include "inst/ifl.h"
#include "inst/medium.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

namespace {

// The number in brackets is the one the label gave, or 0 when it had no digits.
const char wrong_number_1[] = "Nesprávné pořadové číslo diskety (1)";
const char wrong_number_2[] = "Nesprávné pořadové číslo diskety (2)";
const char other_series[] = "Disketa je z jiné série";
const char unknown_keyword[] = "Neznámé klíčové slovo v souboru ";  // the label file's path follows

std::vector<std::string> report_texts()
{
    std::vector<std::string> texts;
    for (const captured_report& r : captured_reports()) texts.push_back(r.text);
    return texts;
}

// A source directory with one label file, and a request whose last rewind read set 7 of
// "Firma s.r.o.".
class Medium : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_reports();
        ASSERT_EQ(ifl_create(&request, "C:\\SETUP\\VELSETUP.EXE"), 1);
        // Appending an empty path element leaves a trailing separator, so label_path can add the
        // file name directly.
        st_copy(request->source, (dir.path() / "").string().c_str());
        request->header.set_number = 7;
        st_copy(request->header.set_owner, "Firma s.r.o.");
    }
    void TearDown() override { ifl_destroy(&request); }
    std::string label_path(int disk) const
    {
        // Disk 0 is A.VKD, disk 1 is B.VKD, and so on.
        return std::string(request->source) + static_cast<char>('A' + disk) + ".VKD";
    }
    void write_label(int disk, const std::string& text)
    {
        // Opened in binary mode, so line ends reach the reader exactly as written.
        std::ofstream(label_path(disk), std::ios::binary) << text;
    }

    temp_dir dir;
    install_request* request = nullptr;
};

TEST_F(Medium, LabelLinesAgainstTheDiskAndTheHeader)
{
    struct label_case {
        const char* what;
        std::string text;
        int disk;
        int16_t answer;
        std::vector<std::string> reports;  // unknown_keyword gets the path appended
    };
    const std::string user74(74, 'u');
    // Worked cases: "+2abc" reads as 2, matching disk 1; 65537 kept in 16 bits is 1, matching disk
    // 0. "USER: ", the 12-character owner and 62 blanks make exactly 80 characters, so XYZ falls
    // off and the trailing blanks are trimmed. "DISK: 2" and 193 blanks make 200 characters, so
    // "DISK: 1" becomes a line of its own and mismatches disk 1.
    const label_case cases[] = {
        {"the first medium", "DISK: 1\n", 0, 1, {}},
        {"the second medium", "DISK: 2\r\n", 1, 1, {}},
        {"the number of another medium", "DISK: 2\n", 0, 0, {wrong_number_2}},
        {"all three keywords", "DISK: 1\nDISK_SET: 7\nUSER: Firma s.r.o.\n", 0, 1, {}},
        {"blanks and tabs around the owner", "DISK:\t1\nDISK_SET: 7\nUSER: \t  Firma s.r.o.  \t\n", 0, 1, {}},
        {"the owner in capitals", "DISK: 1\nDISK_SET: 7\nUSER: FIRMA S.R.O.\n", 0, 0, {other_series}},
        {"another set number", "DISK_SET: 8\n", 0, 0, {other_series}},
        {"a wrong number and a wrong set: both reported", "DISK: 2\nDISK_SET: 9\n", 0, 0,
         {wrong_number_2, other_series}},
        {"a keyword may repeat and each is checked", "DISK: 1\nDISK: 2\nDISK: 1\nDISK: 2\n", 0, 0,
         {wrong_number_2, wrong_number_2}},
        {"an empty file passes for the first medium", "", 0, 1, {}},
        {"an empty file passes for the last medium", "", 25, 1, {}},
        {"a keyword not in capitals stops the reading", "Disk: 1\nDISK: 5\n", 0, 0, {unknown_keyword}},
        {"a keyword joined to its value is unknown", "DISK:1\n", 0, 0, {unknown_keyword}},
        {"reading stops at the unknown keyword, earlier mismatches stay", "DISK: 2\nX\nDISK_SET: 9\n", 0, 0,
         {wrong_number_2, unknown_keyword}},
        {"blank lines count for nothing", "\n   \n\t\nDISK: 1\n\n", 0, 1, {}},
        {"a sign and digits up to the first other character", "DISK: +2abc\nDISK_SET: 07x\n", 1, 1, {}},
        {"a negative set number", "DISK_SET: -3\n", 0, 0, {other_series}},
        {"the number is kept in 16 bits", "DISK: 65537\n", 0, 1, {}},
        {"a number without digits is a mismatch", "DISK: x\n", 0, 0, {"Nesprávné pořadové číslo diskety (0)"}},
        {"a missing number is a mismatch", "DISK:\n", 0, 0, {"Nesprávné pořadové číslo diskety (0)"}},
        {"a set number without digits is a mismatch, even for set 0", "DISK_SET: -\n", 0, 0, {other_series}},
        {"an empty owner", "USER:\n", 0, 0, {other_series}},
        {"only the first 80 characters of a line count", "USER: Firma s.r.o." + std::string(62, ' ') + "XYZ\n", 0,
         1, {}},
        {"the rest of a line over 200 characters is the next line", "DISK: 2" + std::string(193, ' ') + "DISK: 1\n",
         1, 0, {wrong_number_1}},
        {"Ctrl-Z ends the text", "DISK: 1\n\x1A" "DISK: 9\n", 0, 1, {}},
    };
    // Each case runs twice, through the file and through memory lines. An expected unknown-keyword
    // report has the label path added, because that report names the file it read.
    for (const label_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> want = c.reports;
        for (std::string& t : want)
            if (t == unknown_keyword) t += label_path(c.disk);

        clear_reports();
        write_label(c.disk, c.text);
        EXPECT_EQ(inst_check_medium(request, c.disk), c.answer);
        EXPECT_EQ(report_texts(), want);

        // The same lines from memory give the same.
        clear_reports();
        memory_line_source lines(c.text.data(), c.text.size());
        // The name passed here is the one an unknown-keyword report carries.
        EXPECT_EQ(inst_check_label(lines, label_path(c.disk).c_str(), request->header, c.disk), c.answer);
        EXPECT_EQ(report_texts(), want);
    }
}

TEST_F(Medium, AnOwnerOf80CharactersAgainstALongerUserLine)
{
    const std::string owner(80, 'O');
    // An owner at the reader's 80-character limit, which a label line cannot carry in full.
    st_copy(request->header.set_owner, owner.c_str());
    write_label(0, "USER: " + owner + "\n");
    // The line counts with its first 80 characters: six of them are the keyword and its blank.
    EXPECT_EQ(inst_check_medium(request, 0), 0);
    EXPECT_EQ(report_texts(), std::vector<std::string>{other_series});
    clear_reports();
    // The 74 characters that fit after "USER: " match.
    st_copy(request->header.set_owner, owner.substr(0, 74).c_str());
    EXPECT_EQ(inst_check_medium(request, 0), 1);
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(Medium, TheLabelFileOfTheDiskIsTheOneRead)
{
    write_label(0, "DISK: 1\n");
    // Only A.VKD exists, so the label for disk 1 is missing; a missing label is a wrong diskette
    // rather than a number mismatch.
    EXPECT_EQ(inst_check_medium(request, 1), 0);
    EXPECT_EQ(report_texts(), std::vector<std::string>{"Nesprávná disketa"});
    clear_reports();
    write_label(1, "DISK: 2\n");
    EXPECT_EQ(inst_check_medium(request, 1), 1);
    EXPECT_TRUE(captured_reports().empty());
}

// A disk list may name any disk index; one without a letter has no label file to be found.
TEST_F(Medium, ADiskOutsideAToZIsAWrongDiskette)
{
    write_label(0, "DISK: 1\n");
    // A.VKD exists, yet none of these indexes is taken to mean it.
    for (int disk : {-1, inst_media_max, 32767}) {
        SCOPED_TRACE(disk);
        clear_reports();
        EXPECT_EQ(inst_check_medium(request, disk), 0);
        EXPECT_EQ(report_texts(), std::vector<std::string>{"Nesprávná disketa"});
    }
    clear_reports();
    // A null request is a fault, not a wrong diskette.
    EXPECT_EQ(inst_check_medium(nullptr, 0), 0);
    EXPECT_TRUE(one_fault("..\\inst\\medium"));
}

}  // namespace
