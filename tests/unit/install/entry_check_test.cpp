// Disk-list entries that would place a file outside the target are refused; ordinary ones pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "inst/entry_check.h"
#include "tests/unit/report_capture.h"

namespace {

// One checked entry: its name, medium name and directory, and whether it must be accepted.
struct entry_case {
    const char* name;
    const char* medium_name;
    const char* directory;
    bool inside;
};

// Accepted rows are plain names in "." or a subdirectory, including blanks and non-ASCII letters.
// Refused rows use "..", drive letters, a leading, trailing or doubled backslash, an empty
// directory, a forward slash, a wildcard, an empty name, or a trailing point, blank or tab. DOS
// device names are refused in any field, with or without an extension or blanks before the point;
// "COM" and "NULL .TXT" are not device names and pass.
const entry_case cases[] = {
    {"VKD5.EXE", "00001.VK$", ".", true},
    {"NAND.SLB", "00002.VK$", "SLIB", true},
    {"a b.txt", "00003.VK$", "PRIKLADY\\Zesilovač", true},
    {"..", "00001.VK$", ".", false},
    {"x.exe", "00001.VK$", "..", false},
    {"x.exe", "00001.VK$", "EXE\\..\\..", false},
    {"x.exe", "00001.VK$", "C:", false},
    {"x.exe", "00001.VK$", "\\WINDOWS", false},
    {"x.exe", "00001.VK$", "EXE\\", false},
    {"x.exe", "00001.VK$", "EXE\\\\LIB", false},
    {"x.exe", "00001.VK$", "", false},
    {"..\\x.exe", "00001.VK$", ".", false},
    {"a/b.exe", "00001.VK$", ".", false},
    {"C:x.exe", "00001.VK$", ".", false},
    {"x?.exe", "00001.VK$", ".", false},
    {"x.exe", "..\\..\\boot.ini", ".", false},
    {"", "00001.VK$", ".", false},
    {"NUL", "00001.VK$", ".", false},
    {"con.txt", "00001.VK$", ".", false},
    {"LPT1", "00001.VK$", "EXE", false},
    {"COM", "00001.VK$", ".", true},
    {"NUL .TXT", "00001.VK$", ".", false},
    {"x.exe", "LPT1 .X", ".", false},
    {"aux  .txt", "00001.VK$", ".", false},
    {"x.exe", "00001.VK$", "EXE\\CON .D", false},
    {"NULL .TXT", "00001.VK$", ".", true},
    {"x.exe.", "00001.VK$", ".", false},
    {"x.exe ", "00001.VK$", ".", false},
    {"tab\tname", "00001.VK$", ".", false},
};

TEST(EntryCheck, AnEntryIsAcceptedOnlyWhenItStaysInTheTarget)
{
    for (const entry_case& c : cases) {
        // The trace shows all three fields of the failing row.
        SCOPED_TRACE(std::string(c.directory) + " | " + c.name + " | " + c.medium_name);
        ifl_entry entry{};
        strcpy(entry.name, c.name);
        strcpy(entry.medium_name, c.medium_name);
        strcpy(entry.directory, c.directory);
        EXPECT_EQ(ifl_entry_inside_target(entry), c.inside);
    }
}

std::vector<std::string> report_texts()
{
    std::vector<std::string> texts;
    for (const captured_report& r : captured_reports()) texts.push_back(r.text);
    return texts;
}

// A path of the given length ending with a backslash, as the window keeps the paths.
std::string folder_of(size_t length) { return "D:\\" + std::string(length - 4, 'V') + "\\"; }

// The paths a run gives an entry are refused, with the part that does not fit, when they would
// pass the path limit; a path that reaches it exactly is taken.
TEST(EntryPaths, PathsPastTheLimitAreRefusedWithThePartThatDoesNotFit)
{
    struct path_case {
        const char* name;
        // Lengths of the whole folder path including its trailing backslash: folder_of(20) is
        // "D:\" plus 16 V plus "\", 20 characters.
        size_t source, target;  // lengths
        // Nonzero adds the medium file's place in the target to the paths checked.
        int16_t packed;
        const char* directory;
        const char* entry_name;
        int16_t fits;
        const char* refused;    // the part the report names
    };
    // Each limit is traced by length. A target of path_max - 11 plus "LICENCE.TXT" (11) is
    // path_max, which fits, and one more character refuses it. "EXE\CONFIG.EXE" adds 14
    // characters. "00001.VK$" adds 9 to the source path, and to the target path only when packed.
    // Without packing, path_max - 8 plus "A.TXT" fits.
    const path_case cases[] = {
        {"the place reaches the limit", 20, path_max - 11, 0, ".", "LICENCE.TXT", 1, nullptr},
        {"the place passes it", 20, path_max - 10, 0, ".", "LICENCE.TXT", 0, "LICENCE.TXT"},
        {"the place in a directory", 20, path_max - 11, 0, "EXE", "CONFIG.EXE", 0, "EXE\\CONFIG.EXE"},
        {"the medium file in the source", path_max - 8, 20, 0, ".", "A.TXT", 0, "00001.VK$"},
        {"the medium file at the limit", path_max - 9, 20, 0, ".", "A.TXT", 1, nullptr},
        {"a plain set has no packed copy", 20, path_max - 8, 0, ".", "A.TXT", 1, nullptr},
        {"the packed copy in the target", 20, path_max - 8, 1, ".", "A.TXT", 0, "00001.VK$"},
        {"the packed copy at the limit", 20, path_max - 9, 1, ".", "A.TXT", 1, nullptr},
    };
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_reports();
        install_request request{};
        strcpy(request.source, folder_of(c.source).c_str());
        strcpy(request.target, folder_of(c.target).c_str());
        // Only the packed flag of the header matters here.
        request.header.packed = c.packed;
        ifl_entry entry{};
        strcpy(entry.name, c.entry_name);
        strcpy(entry.medium_name, "00001.VK$");
        strcpy(entry.directory, c.directory);
        EXPECT_EQ(ifl_entry_paths_fit(request, entry), c.fits);
        // Exactly one report must name the refused part; an accepted entry must leave no report.
        if (c.refused)
            EXPECT_EQ(report_texts(), std::vector<std::string>{"Cesta k " + std::string(c.refused) + " je příliš dlouhá"});
        else
            EXPECT_TRUE(captured_reports().empty());
    }
}

TEST(EntryPaths, AJoinedPathIsNeverCut)
{
    clear_reports();
    // Room for path_max characters plus the terminator.
    char out[path_max + 1];
    // path_max - 4 characters, so "ABCD" reaches the limit exactly and "ABCDE" passes it by one.
    const std::string base = folder_of(path_max - 4);
    EXPECT_EQ(ifl_join_path(out, base.c_str(), "ABCD"), 1);
    EXPECT_EQ(std::string(out), base + "ABCD");
    EXPECT_TRUE(captured_reports().empty());
    EXPECT_EQ(ifl_join_path(out, base.c_str(), "ABCDE"), 0);
    // The refused join returns 0 and reports the part that did not fit.
    EXPECT_EQ(report_texts(), std::vector<std::string>{"Cesta k ABCDE je příliš dlouhá"});
}

}  // namespace
