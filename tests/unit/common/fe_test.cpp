/*
 * Tests the fe file-system wrappers for existence and directory checks, delete, rename, replace,
 * and current directory and drive changes, each in a fresh temporary directory. The fixture clears
 * the captured reports and then puts FILE.TXT and an empty DIR there. The tests rely on temp_dir
 * making that directory current, so relative paths resolve inside it. Ordinary failures return 0
 * without any report, while null arguments or a missing drive return 0 with one internal fault.
 * The drive test branches on _WIN32: a Wine prefix with C: and Z: on Windows, no drives elsewhere.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <algorithm>

#include "common/fe.h"
#include "common/report.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#include <direct.h>
#endif

namespace fs = std::filesystem;

namespace {

// Writes in binary mode so the bytes on disk are exactly text; the temporary stream closes at the
// end of the statement.
void touch(const std::string& path, const char* text = "x") { std::ofstream(path, std::ios::binary) << text; }

// Whole file as bytes; a missing file gives an empty string because the stream fails.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string cwd()
{
    // fe_getcwd takes no size, so the buffer is sized for a path of up to 1024 characters and its
    // terminator.
    char buffer[1025];
    EXPECT_EQ(fe_getcwd(buffer), 1);
    return buffer;
}

class FeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_reports();
        touch("FILE.TXT");
        fs::create_directory("DIR");
    }
    // Constructed before SetUp runs, so the files SetUp makes land in the temporary directory.
    temp_dir dir;
};

TEST_F(FeTest, ExistsAndIsDir)
{
    struct path_case {
        const char* path;
        int exists;
        int is_dir;
    };
    // fe_is_dir looks at the directory part of the path: a file or missing folder there gives 0,
    // an existing folder gives 1.
    const path_case cases[] = {
        {"FILE.TXT", 1, 1},        // anything that exists counts
        {"DIR", 1, 1},
        {"NEW.TXT", 0, 0},         // an empty directory part tells the runtime nothing
        {"DIR/NEW.TXT", 0, 1},     // the directory part is a directory
        {"FILE.TXT/NEW.TXT", 0, 0},
        {"NONE/NEW.TXT", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fe_exists(c.path), c.exists);
        EXPECT_EQ(fe_is_dir(c.path), c.is_dir);
    }
    // An absolute path works as well as a relative one.
    EXPECT_EQ(fe_is_dir(dir.file("DIR").c_str()), 1);
    // No lookup here, even of a missing path, may raise a report.
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(FeTest, DeleteAndRename)
{
    EXPECT_EQ(fe_delete("FILE.TXT"), 1);
    EXPECT_FALSE(fs::exists("FILE.TXT"));
    // Deleting a file that is already gone returns 0 quietly.
    EXPECT_EQ(fe_delete("FILE.TXT"), 0);

    touch("A.TXT", "a");
    touch("B.TXT", "b");
    EXPECT_EQ(fe_rename("A.TXT", "C.TXT"), 1);
    EXPECT_EQ(slurp("C.TXT"), "a");
    EXPECT_FALSE(fs::exists("A.TXT"));
    // A move never replaces a file.
    EXPECT_EQ(fe_rename("C.TXT", "B.TXT"), 0);
    EXPECT_EQ(slurp("B.TXT"), "b");
    EXPECT_EQ(slurp("C.TXT"), "a");
    EXPECT_EQ(fe_rename("C.TXT", "DIR/C.TXT"), 1);
    EXPECT_EQ(slurp("DIR/C.TXT"), "a");
    // A missing source fails with 0 and, as checked next, without a report.
    EXPECT_EQ(fe_rename("NONE.TXT", "D.TXT"), 0);
    EXPECT_TRUE(captured_reports().empty());
}

// Every name in the current directory, sorted, folders with a trailing slash.
std::vector<std::string> listing()
{
    std::vector<std::string> names;
    // Recursive, so files inside a kept folder appear, e.g. "T/design.sch".
    for (const auto& e : fs::recursive_directory_iterator("."))
        names.push_back(fs::relative(e.path(), ".").generic_string() + (e.is_directory() ? "/" : ""));
    // Sorted so the comparison does not depend on the order the directory is walked in.
    std::sort(names.begin(), names.end());
    return names;
}

// A finished copy takes the place of a plain file that may be deleted; anything else in its
// way stays untouched under its own name, and no temporary is left either way.
TEST_F(FeTest, ReplaceTakesOnlyThePlaceOfAFileThatMayBeDeleted)
{
    struct replace_case {
        const char* name;
        std::function<void()> lay_out;  // what is in the place of "T" before
        int result;
        std::vector<std::string> after;
    };
    // The listing when a folder holding a file blocks the replace.
    const std::vector<std::string> kept_dir = {"DIR/", "T/", "T/design.sch"};
    // Only an empty place or a plain file that may be deleted gives 1; a folder, even an empty
    // one, and a read-only file give 0 and stay.
    const replace_case cases[] = {
        {"nothing", [] {}, 1, {"DIR/", "T"}},
        {"a plain file", [] { touch("T", "old"); }, 1, {"DIR/", "T"}},
        {"a folder with the user's file",
         [] {
             fs::create_directory("T");
             touch("T/design.sch", "user");
         },
         0, kept_dir},
        {"an empty folder", [] { fs::create_directory("T"); }, 0, {"DIR/", "T/"}},
        {"a read-only file",
         [] {
             touch("T", "old");
             fs::permissions("T", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         0, {"DIR/", "T"}},
    };
    // Removed so each listing holds only DIR and what the case lays out.
    fs::remove("FILE.TXT");
    for (const replace_case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_reports();
        c.lay_out();
        // The old content is kept so a refused replace can be shown to leave the file unchanged.
        const bool had_file = fs::is_regular_file("T");
        const std::string before = had_file ? slurp("T") : "";
        // The new copy; the listing shows that "T.$$$" is gone whether the replace succeeds or
        // fails.
        touch("T.$$$", "new");
        EXPECT_EQ(fe_replace("T.$$$", "T"), c.result);
        EXPECT_EQ(listing(), c.after);
        if (c.result) {
            EXPECT_EQ(slurp("T"), "new");
        } else if (had_file) {
            EXPECT_EQ(slurp("T"), before);
        }
        if (fs::exists("T/design.sch")) {
            EXPECT_EQ(slurp("T/design.sch"), "user");
        }
        EXPECT_TRUE(captured_reports().empty());
        // Gives back write permission after the read-only case, so remove_all can clear T before
        // the next case.
        fs::permissions("T", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all("T");
    }
}

#ifdef _WIN32
// Windows does not delete a file that another program holds open without sharing its deletion.
TEST_F(FeTest, ReplaceLeavesAFileInUse)
{
    touch("T", "old");
    // Shares reading but not deletion, so while the handle is open T cannot be removed.
    HANDLE held = CreateFileA("T", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    touch("T.$$$", "new");
    // fe_replace gives 0; the listing and content checks below show the old T kept and no
    // temporary left.
    EXPECT_EQ(fe_replace("T.$$$", "T"), 0);
    CloseHandle(held);
    fs::remove("FILE.TXT");
    EXPECT_EQ(listing(), (std::vector<std::string>{"DIR/", "T"}));
    EXPECT_EQ(slurp("T"), "old");
}
#endif

TEST_F(FeTest, CurrentDirectory)
{
    const std::string start = cwd();
    // equivalent compares the files themselves, so different spellings of one path still match.
    EXPECT_TRUE(fs::equivalent(start, fs::current_path()));
    EXPECT_EQ(fe_chdir("DIR"), 1);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path() / "DIR"));
    // A missing directory fails with 0 and, as checked at the end, no report.
    EXPECT_EQ(fe_chdir("NONE"), 0);
    // fe_chdrive_dir takes an absolute path as well as a relative one.
    EXPECT_EQ(fe_chdrive_dir(start.c_str()), 1);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    EXPECT_EQ(fe_chdrive_dir("DIR"), 1);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path() / "DIR"));
    EXPECT_TRUE(captured_reports().empty());
}

TEST_F(FeTest, BadArgumentsAreInternalFaults)
{
    // Each call has a null argument, apart from the last, which names a drive that is not there;
    // every one must fail with one fault.
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"exists", [] { return fe_exists(nullptr); }},
        {"delete", [] { return fe_delete(nullptr); }},
        {"rename from", [] { return fe_rename(nullptr, "X"); }},
        {"rename to", [] { return fe_rename("FILE.TXT", nullptr); }},
        {"replace from", [] { return fe_replace(nullptr, "FILE.TXT"); }},
        {"replace to", [] { return fe_replace("FILE.TXT", nullptr); }},
        {"is_dir", [] { return fe_is_dir(nullptr); }},
        {"chdir", [] { return fe_chdir(nullptr); }},
        {"chdrive_dir", [] { return fe_chdrive_dir(nullptr); }},
        {"getcwd", [] { return fe_getcwd(nullptr); }},
        {"chdrive_dir to a drive that is not there", [] { return fe_chdrive_dir("Q:\\VKD5"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        clear_reports();
        EXPECT_EQ(c.second(), 0);
        EXPECT_TRUE(one_fault("..\\common\\fe"));
    }
    // The refused calls leave the file and the current directory where they were.
    EXPECT_TRUE(fs::exists("FILE.TXT"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
}

TEST_F(FeTest, Drives)
{
    const std::string start = cwd();
#ifdef _WIN32
    // The Wine prefix maps C: and Z: and nothing at Q:.
    const int drive = _getdrive() - 1;
    struct drive_case {
        const char* name;
        std::function<int()> call;
        int result;
    };
    // The last three name no usable drive and give 0; after each call the drive and directory are
    // checked to be unchanged.
    const drive_case cases[] = {
        {"Q exists", [] { return fe_drive_exists('Q' - 'A'); }, 0},
        {"Z exists", [] { return fe_drive_exists('Z' - 'A'); }, 1},
        {"C exists", [] { return fe_drive_exists(2); }, 1},
        {"letter q", [] { return fe_drive_letter_usable('q'); }, 0},
        {"letter 1", [] { return fe_drive_letter_usable('1'); }, 0},
        {"number 30", [] { return fe_drive_usable(30); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(cwd(), start);  // drive and directory as they were
        EXPECT_EQ(_getdrive() - 1, drive);
    }
    // Unlike the failing checks, a usable letter leaves Z: as the current drive, which _getdrive
    // reports as 26.
    EXPECT_EQ(fe_drive_letter_usable('z'), 1);
    EXPECT_EQ(_getdrive(), 26);
    // Back to the start through its drive letter, in lower case.
    std::string lower = start;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Changes drive as well as directory, and takes the drive letter in lower case.
    EXPECT_EQ(fe_chdrive_dir(lower.c_str()), 1);
    EXPECT_EQ(_getdrive() - 1, drive);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
#else
    // No drive letters here.
    for (int d : {0, 2, 25}) {
        EXPECT_EQ(fe_drive_exists(d), 0);
        EXPECT_EQ(fe_drive_usable(d), 0);
    }
    EXPECT_EQ(fe_drive_letter_usable('c'), 0);
    EXPECT_EQ(cwd(), start);
#endif
    EXPECT_TRUE(captured_reports().empty());
}

}  // namespace
