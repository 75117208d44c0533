// Disk-list entries that would place a file outside the target are refused; ordinary ones pass.
#include <gtest/gtest.h>

#include <cstring>

#include "inst/entry_check.h"

namespace {

struct entry_case {
    const char* name;
    const char* medium_name;
    const char* directory;
    bool inside;
};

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
        SCOPED_TRACE(std::string(c.directory) + " | " + c.name + " | " + c.medium_name);
        ifl_entry entry{};
        strcpy(entry.name, c.name);
        strcpy(entry.medium_name, c.medium_name);
        strcpy(entry.directory, c.directory);
        EXPECT_EQ(ifl_entry_inside_target(entry), c.inside);
    }
}

}  // namespace
