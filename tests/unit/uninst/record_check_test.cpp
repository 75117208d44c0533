/*
 * Checks the rules that decide which recorded paths and registry keys the removal may touch, then
 * runs whole removals over the in-memory fake_system with lists built by record.
 * uninst_canonical_path and the two key predicates are tested as tables of inputs and expected
 * answers. The removal tests call uninst_begin, uninst_remove and uninst_end in that order, then
 * read what remains in the fake's file, directory and key sets, the calls it received and the log
 * lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/unit/uninst/fake_system.h"
#include "uninst/record_check.h"
#include "uninst/remove.h"

namespace {

using lines = std::vector<std::string>;

TEST(uninst_canonical_path, only_absolute_paths_below_a_drive_root)
{
    // min_folders is the least number of folders a path must hold before its last name: with 1,
    // D:\VKD5\README.TXT passes and D:\README.TXT is refused.
    struct {
        const char* text;
        int min_folders;
        const char* canonical;  // null: refused
    } cases[] = {
        {"D:\\VKD5", 0, "D:\\VKD5"},
        {"D:\\VKD5\\", 0, "D:\\VKD5"},
        {"D:\\VKD5\\.\\EXE", 0, "D:\\VKD5\\EXE"},
        {"D:/VKD5//EXE\\\\", 0, "D:\\VKD5\\EXE"},
        {"d:\\Návrhy 100%", 0, "d:\\Návrhy 100%"},
        {"D:\\VKD5\\README.TXT", 1, "D:\\VKD5\\README.TXT"},
        {"D:\\README.TXT", 1, nullptr},  // a file needs a folder
        {"C:\\.", 0, nullptr},
        {"C:\\\\", 0, nullptr},
        {"C:\\", 0, nullptr},
        {"C:", 0, nullptr},
        {"C:VKD5", 0, nullptr},
        {"..", 0, nullptr},
        {"..\\..", 0, nullptr},
        {"D:\\VKD5\\..", 0, nullptr},
        {"D:\\VKD5\\..\\Windows", 0, nullptr},
        {"D:\\...", 0, nullptr},
        {"D:\\VKD5.", 0, nullptr},
        {"D:\\VKD5 ", 0, nullptr},
        {"D:\\ \\x", 0, nullptr},
        {"\\\\?\\C:\\", 0, nullptr},
        {"\\\\?\\C:\\VKD5", 0, nullptr},
        {"\\\\.\\C:", 0, nullptr},
        {"\\\\server\\share\\x", 0, nullptr},
        {"\\VKD5", 0, nullptr},
        {"VKD5", 0, nullptr},
        {"NUL", 0, nullptr},
        {"COM1", 0, nullptr},
        {"D:\\VKD5\\NUL", 0, nullptr},
        {"D:\\VKD5\\nul.txt", 1, nullptr},
        {"D:\\VKD5\\NUL .TXT", 1, nullptr},
        {"D:\\VKD5\\LPT1 .X", 1, nullptr},
        {"D:\\VKD5\\CON\\A", 1, nullptr},
        {"D:\\VKD5\\COM0", 0, "D:\\VKD5\\COM0"},
        {"D:\\VKD5\\CONSOLE", 0, "D:\\VKD5\\CONSOLE"},
        {"D:\\VKD5\\A.TXT:stream", 1, nullptr},
        {"D:\\VKD5\\*.DB", 1, nullptr},
        {"D:\\VKD5\\a\tb", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const auto& c : cases) {
        char out[ulist_text_max + 1];
        const int16_t ok = uninst_canonical_path(c.text, c.min_folders, out, sizeof out);
        EXPECT_EQ(ok, c.canonical ? 1 : 0) << c.text;
        // Comparing only when an answer was expected keeps EXPECT_STREQ off a null pointer if a
        // refused case is wrongly accepted.
        if (ok && c.canonical) {
            EXPECT_STREQ(out, c.canonical) << c.text;
        }
    }
}

// machine selects the local-machine keys, otherwise the class keys; the cases expect letter case
// ignored, subkeys of an owned class accepted, and a trailing separator or extra letters rejected.
TEST(uninst_key_ours, only_the_keys_the_installation_writes)
{
    struct {
        bool machine;
        const char* key;
        bool ours;
    } cases[] = {
        {true, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VKD5.EXE", true},
        {true, "software\\microsoft\\windows\\currentversion\\uninstall\\velkad", true},
        {true, "SOFTWARE\\VKD\\VELKAD\\5", true},
        {true, "SOFTWARE\\VKD\\VELKAD", true},
        {true, "SOFTWARE\\VKD", true},
        {true, "SOFTWARE", false},
        {true, "SOFTWARE\\VKD\\OTHER", false},
        {true, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", false},
        {true, "d32_file", false},
        {false, "d32_file", true},
        {false, "S32_FILE\\Shell\\Open\\command", true},
        {false, "l32_file\\DefaultIcon", true},
        {false, "d32_file\\", false},
        {false, "d32_filex", false},
        {false, "exefile", false},
        {false, "SOFTWARE\\VKD", false},
        {false, "CLSID", false},
    };
    for (const auto& c : cases) EXPECT_EQ(uninst_key_ours(c.machine, c.key), c.ours) << c.key;
    // The extension cases expect a dot followed by one to four letters or digits and nothing else.
    for (const char* key : {".d32", ".S32", ".x", ".abcd", ".12"}) EXPECT_TRUE(uninst_extension_key(key)) << key;
    for (const char* key : {".", "d32", ".abcde", ".d-2", ".d32\\x", ""}) EXPECT_FALSE(uninst_extension_key(key)) << key;
}

// Hostile records over a system in memory: each refused with its line, nothing outside the
// list touched, the clean-up run only in the installation's folders.
TEST(uninst_remove, hostile_records_touch_nothing)
{
    const char own_exe[] = "D:\\VKD5\\EXE\\VELREMOV.EXE";
    fake_system sys;
    // The list lies in the parent directory, so uninst_find_list must look there.
    sys.list_path = "..\\UNINST.LST";
    // With keys_known set only keys in the map exist; each value is its default, and a key with a
    // longer key below it has subkeys.
    sys.keys_known = true;
    sys.keys = {
        {".exe", "exefile"},       {".d32", "d32_file"},          {".txt", ""},
        {"d32_file", "Soubor"},    {"d32_file\\shellex", ""},     {"SOFTWARE\\VKD", ""},
        {"SOFTWARE\\VKD\\OTHER", ""}, {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", ""},
    };
    const std::vector<std::string> paths = {"C:\\.", "C:\\\\", "..", "..\\..", "\\\\?\\C:\\", "\\\\.\\C:",
                                            "\\\\server\\share\\x", "NUL", "COM1", "C:\\Windows\\..", "D:\\VKD5\\NUL .TXT"};
    // Each hostile path is recorded once as a file and once as a directory, which is why every
    // refusal is expected twice below.
    for (const std::string& p : paths) sys.list += record(ulist_kind_file, p) + record(ulist_kind_directory, p);
    sys.list += record(ulist_kind_class_key, ".exe") + record(ulist_kind_class_key, ".txt") +
                record(ulist_kind_class_key, ".d32") + record(ulist_kind_class_key, "d32_file") +
                record(ulist_kind_class_key, "exefile") +
                record(ulist_kind_machine_key, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run") +
                record(ulist_kind_machine_key, "SOFTWARE\\VKD") +
                record(ulist_kind_directory, "C:\\Data") + record(ulist_kind_directory, "D:\\VKD5\\Navrhy") +
                record(ulist_kind_directory, "D:\\VKD5");
    sys.files = {"C:\\A.DB", "C:\\Data\\user.db", "D:\\VKD5\\Navrhy\\index.db", own_exe};
    sys.dirs = {"C:\\Data", "D:\\VKD5", "D:\\VKD5\\Navrhy", "D:\\VKD5\\EXE"};
    ulog log = ulog_make(nullptr, nullptr);
    std::unique_ptr<uninst_state> state{new uninst_state};
    uninst_begin(state.get(), &sys, &log, own_exe);
    uninst_remove(state.get());
    uninst_end(state.get());

    // Only ".d32" was ours; the class still has another product's subkey.
    EXPECT_EQ(sys.keys.count(".d32"), 0u);
    for (const char* kept : {".exe", ".txt", "d32_file", "d32_file\\shellex", "SOFTWARE\\VKD", "SOFTWARE\\VKD\\OTHER",
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"})
        EXPECT_EQ(sys.keys.count(kept), 1u) << kept;
    // The user's database beside a recorded folder outside the installation stays; the
    // installation's own goes.
    EXPECT_EQ(sys.files, (std::set<std::string>{"C:\\A.DB", "C:\\Data\\user.db", own_exe}));
    // D:\VKD5 stays because D:\VKD5\EXE, holding the program, remains; C:\Data stays because
    // user.db keeps it non-empty.
    EXPECT_EQ(sys.dirs, (std::set<std::string>{"C:\\Data", "D:\\VKD5", "D:\\VKD5\\EXE"}));
    // No deletion was even attempted on drive C:, not merely one that failed.
    for (const std::string& c : sys.calls) EXPECT_NE(c.compare(0, 6, "del C:"), 0) << c;

    const lines logged = log_lines(log);
    auto has = [&](const std::string& line) { return std::count(logged.begin(), logged.end(), line); };
    for (const std::string& p : paths)
        EXPECT_EQ(has("Záznam " + p + " odmítnut: není úplnou cestou do adresáře na disku"), 2) << p;
    EXPECT_EQ(has("Klíč HKEY_CLASSES_ROOT\\.exe patří jinému programu, nebude odstraněn"), 1);
    EXPECT_EQ(has("Klíč HKEY_CLASSES_ROOT\\.txt patří jinému programu, nebude odstraněn"), 1);
    EXPECT_EQ(has("Klíč HKEY_CLASSES_ROOT\\exefile nevytvořila instalace VELKAD, nebude odstraněn"), 1);
    EXPECT_EQ(has("Klíč HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run nevytvořila instalace "
                  "VELKAD, nebude odstraněn"),
              1);
    // d32_file and SOFTWARE\VKD are owned but each has a subkey in the map, so both are kept and
    // logged with the subkey note followed by their names.
    EXPECT_EQ(has("   (klíč obsahuje podklíče)"), 2);
    EXPECT_EQ(has("   HKEY_CLASSES_ROOT\\d32_file"), 1);
    EXPECT_EQ(has("   HKEY_LOCAL_MACHINE\\SOFTWARE\\VKD"), 1);
    ulog_release(&log);
}

// The program's own record under another name of the same file (a short 8.3 name) is still its
// own: left for the batch, not counted as a file that could not be deleted.
TEST(uninst_remove, own_executable_by_identity)
{
    // The base same_file only ignores letter case and would not tie the short name to the long
    // one; this override makes those two paths one file.
    struct identity_system : fake_system {
        bool same_file(const char* a, const char* b) override
        {
            return std::string(a) == "D:\\VKD5\\EXE\\VELREM~1.EXE" && std::string(b) == "D:\\VKD5\\EXE\\VELREMOV.EXE";
        }
    } sys;
    sys.list = record(ulist_kind_file, "D:\\VKD5\\EXE\\VELREM~1.EXE");
    sys.files = {"D:\\VKD5\\EXE\\VELREM~1.EXE"};
    // The file is locked, so any deletion would fail; a result of 1 shows the record was set aside
    // for the batch rather than counted as left.
    sys.locked = sys.files;
    ulog log = ulog_make(nullptr, nullptr);
    std::unique_ptr<uninst_state> state{new uninst_state};
    uninst_begin(state.get(), &sys, &log, "D:\\VKD5\\EXE\\VELREMOV.EXE");
    EXPECT_EQ(uninst_remove(state.get()), 1);
    uninst_end(state.get());
    const lines logged = log_lines(log);
    // The first line is the removal's start line, so the record's own line is second.
    EXPECT_EQ(logged[1], "Soubor D:\\VKD5\\EXE\\VELREM~1.EXE bude zrušen po skončení programu");
    ulog_release(&log);
}

}  // namespace
