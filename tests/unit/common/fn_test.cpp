/*
 * Runs the file-name helpers from common/fn over a table of names, checking what each helper finds
 * for the extension, the name without it and the directory part. It also checks appending an
 * extension within a capacity, cutting the directory part to a small buffer, and that every null
 * or zero argument is refused. Valid input must leave no report behind, and each refused call must
 * leave exactly one internal fault. Reports are cleared before each checked call so that the
 * capture holds only that call's output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/fn.h"
#include "common/report.h"
#include "tests/unit/report_capture.h"

namespace {

TEST(Fn, NamesAndTheirParts)
{
    clear_reports();
    // Each case holds a name, its expected extension, the name after stripping, and its directory
    // part; a null extension means fname_has_ext gives 0 and fname_ext gives null.
    struct name_case {
        const char* name;
        const char* ext;       // null: none
        const char* stripped;
        const char* dir;
    };
    // The extension is what follows the last dot, but stripping cuts at the first dot of the last
    // component, so "C:\\A\\B.TAR.GZ" gives "GZ" and "C:\\A\\B". A dot in a directory does not
    // count, a trailing separator is dropped from the directory, "C:" alone is a directory, and a
    // trailing dot is an empty extension that still counts.
    const name_case cases[] = {
        {"NAME.TXT", "TXT", "NAME", ""},
        {"C:\\VKD5\\EXE\\VKD5.EXE", "EXE", "C:\\VKD5\\EXE\\VKD5", "C:\\VKD5\\EXE"},
        {"C:\\A\\B.TAR.GZ", "GZ", "C:\\A\\B", "C:\\A"},
        {"C:\\DIR.X\\NAME", nullptr, "C:\\DIR.X\\NAME", "C:\\DIR.X"},
        {"C:\\NAME", nullptr, "C:\\NAME", "C:"},
        {"C:NAME.D32", "D32", "C:NAME", "C:"},
        {"C:\\VKD5\\", nullptr, "C:\\VKD5\\", "C:\\VKD5"},
        {"..\\SETUP", nullptr, "..\\SETUP", ".."},
        {"lib/sym.d/part", nullptr, "lib/sym.d/part", "lib/sym.d"},
        {"NAME.", "", "NAME", ""},
        {"", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fname_has_ext(c.name), c.ext ? 1 : 0);
        const char* ext = fname_ext(c.name);
        if (c.ext) {
            ASSERT_NE(ext, nullptr);
            EXPECT_STREQ(ext, c.ext);
        } else {
            EXPECT_EQ(ext, nullptr);
        }
        // Stripping works in place, so the name is copied into a writable buffer; every name in
        // the table is shorter than 63 characters.
        char buffer[64];
        std::string name = c.name;
        // std::string::copy writes no terminator, so one is set by hand.
        name.copy(buffer, name.size());
        buffer[name.size()] = 0;
        // Stripping reports 1 whenever there was an extension, even an empty one ("NAME." becomes
        // "NAME").
        EXPECT_EQ(fname_strip_ext(buffer), c.ext ? 1 : 0);
        EXPECT_STREQ(buffer, c.stripped);
        // A capacity of 63 leaves room for the terminator in the 64-byte buffer, and the result is
        // 1 even when the directory part is empty.
        EXPECT_EQ(fname_dir_part(c.name, buffer, 63), 1);
        EXPECT_STREQ(buffer, c.dir);
    }
    // None of the valid names may raise a report.
    EXPECT_TRUE(captured_reports().empty());
}

TEST(Fn, AddExtension)
{
    struct add_case {
        const char* name;
        const char* ext;
        int capacity;
        int result;
        const char* after;
    };
    // A name that already has an extension is left alone with result 0. In the last case
    // "ABCDEFGH" plus ".TXT" needs 12 characters against a capacity of 10, so "ABCDEFGH." is kept
    // and the mark fills the tenth character.
    const add_case cases[] = {
        {"SYSTEM", "WCO", 20, 1, "SYSTEM.WCO"},
        {"SYSTEM.BAK", "WCO", 20, 0, "SYSTEM.BAK"},
        {"C:\\DIR.X\\NAME", "L32", 30, 1, "C:\\DIR.X\\NAME.L32"},
        // A bounded append: the cut leaves its mark as the last character.
        {"ABCDEFGH", "TXT", 10, 1, "ABCDEFGH.\xAF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zeroed buffer keeps the copied name terminated, because copy stops at 63 characters
        // without writing a terminator.
        char buffer[64] = {};
        std::string(c.name).copy(buffer, 63);
        EXPECT_EQ(fname_add_ext(buffer, c.ext, c.capacity), c.result);
        EXPECT_STREQ(buffer, c.after);
    }
}

TEST(Fn, DirectoryPartIsCutToCapacity)
{
    // A capacity of 4 keeps "C:\\L" and its terminator in five bytes, so the capacity excludes the
    // terminator; the cut still gives 1.
    char dir[5];
    EXPECT_EQ(fname_dir_part("C:\\LONG\\NAME", dir, 4), 1);
    EXPECT_STREQ(dir, "C:\\L");
}

TEST(Fn, BadArgumentsAreInternalFaults)
{
    char buffer[16] = "NAME";
    // Each call passes one null pointer or a zero capacity and must give 0.
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"add_ext name", [] { return fname_add_ext(nullptr, "TXT", 10); }},
        {"add_ext ext", [&] { return fname_add_ext(buffer, nullptr, 10); }},
        {"add_ext capacity", [&] { return fname_add_ext(buffer, "TXT", 0); }},
        {"has_ext", [] { return fname_has_ext(nullptr); }},
        {"strip_ext", [] { return fname_strip_ext(nullptr); }},
        {"ext", [] { return fname_ext(nullptr) ? 1 : 0; }},
        {"dir_part path", [&] { return fname_dir_part(nullptr, buffer, 10); }},
        {"dir_part buffer", [] { return fname_dir_part("A\\B", nullptr, 10); }},
        {"dir_part capacity", [&] { return fname_dir_part("A\\B", buffer, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Cleared per case so that one_fault sees only this call's report.
        clear_reports();
        EXPECT_EQ(c.second(), 0);
        EXPECT_TRUE(one_fault("..\\common\\fn"));
    }
    // No refused call may write into the buffer it was handed.
    EXPECT_STREQ(buffer, "NAME");
}

}  // namespace
