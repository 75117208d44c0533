#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "tests/unit/temp_dir.h"

namespace {

// The programs speak Windows-1250: Wine must run them with that ANSI code page.
TEST(CodePage, AnsiCodePageIsCentralEuropean)
{
    EXPECT_EQ(GetACP(), 1250u);
    const char c_caron[] = "č";  // a literal of the build: one byte
    ASSERT_EQ(sizeof c_caron, 2u);
    EXPECT_EQ(static_cast<unsigned char>(c_caron[0]), 0xE8);
    wchar_t wide[2] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, c_caron, 1, wide, 2), 1);
    EXPECT_EQ(wide[0], 0x010D);
}

// Wine keeps host file names in the host's character set; a wrong one loses Czech names.
TEST(CodePage, CzechFileNamesSurvive)
{
    temp_dir dir;
    std::FILE* f = std::fopen("Žluťoučký kůň.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(L"*.txt", &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148.txt");
    FindClose(search);
}

}  // namespace
