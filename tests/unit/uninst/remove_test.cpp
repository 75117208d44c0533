/*
 * Exercises the removal step by step over fake_system: finding the list, the registry, file and
 * directory passes, the whole uninst_remove with its batch and result, and the two matching
 * helpers. The removal fixture begins a state on its own fake and log in the constructor and ends
 * both in the destructor; restart does the same in between, so a test that replaces sys starts
 * from a fresh state and log. Each pass reads the list from the path uninst_find_list stored, so
 * found runs first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/unit/uninst/fake_system.h"
#include "uninst/remove.h"

namespace {

using lines = std::vector<std::string>;

const char own_exe[] = "D:\\VKD5\\EXE\\VELREMOV.EXE";

// How a case's path exists in the fake: absent, a file, a file the system refuses to delete, or a
// directory.
enum there { none, present, held, a_directory };

struct removal : ::testing::Test {
    fake_system sys;
    ulog log = ulog_make(nullptr, nullptr);
    std::unique_ptr<uninst_state> state{new uninst_state};
    removal() { uninst_begin(state.get(), &sys, &log, own_exe); }
    ~removal() override
    {
        uninst_end(state.get());
        ulog_release(&log);
    }
    // Ending the state and releasing the log before beginning again keeps counters such as
    // files_left, and lines, from an earlier case out of the next.
    void restart()
    {
        uninst_end(state.get());
        ulog_release(&log);
        uninst_begin(state.get(), &sys, &log, own_exe);
    }
    void found() { ASSERT_EQ(uninst_find_list(state.get()), 1); }
};

TEST_F(removal, list_in_the_current_directory_then_in_the_parent)
{
    struct {
        const char* where;
        int16_t found;
        const char* path;
        lines logged;
    } cases[] = {
        {"UNINST.LST", 1, "UNINST.LST", {}},
        {"..\\UNINST.LST", 1, "..\\UNINST.LST", {}},
        {"C:\\UNINST.LST", 0, "", {"Datový soubor odinstalace UNINST.LST nenalezen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Releasing the log first leaves only this case's lines to compare.
        ulog_release(&log);
        sys.list_path = c.where;
        EXPECT_EQ(uninst_find_list(state.get()), c.found);
        EXPECT_STREQ(state->list_path, c.path);
        EXPECT_EQ(log_lines(log), c.logged);
    }
}

TEST_F(removal, a_list_that_cannot_be_opened_fails_the_pass)
{
    found();
    // With opens_left at 0, probe still reports the list but every open_list fails, so each pass
    // fails with the same line and asks the system for nothing.
    sys.opens_left = 0;
    using pass = int16_t (*)(uninst_state*);
    for (pass p : {uninst_registry_pass, uninst_file_pass, uninst_directory_pass}) {
        ulog_release(&log);
        EXPECT_EQ(p(state.get()), 0);
        EXPECT_EQ(log_lines(log), lines{"Nelze otevřít soubor UNINST.LST"});
    }
    EXPECT_TRUE(sys.calls.empty());
}

TEST_F(removal, registry_pass_takes_class_keys_then_machine_keys)
{
    // Only class and machine key records matter here; the file record, the empty key, the
    // 1026-byte key with no terminator and the unknown kind 7 pass without a call or a line.
    sys.list = record(ulist_kind_machine_key, "SOFTWARE\\VKD") + record(ulist_kind_file, "D:\\A") +
               record(ulist_kind_class_key, ".d32") + record(ulist_kind_class_key, "") +
               record(ulist_kind_class_key, std::string(1026, 'k')) +  // damaged: no terminator
               record(7, "odd") + record(ulist_kind_class_key, "d32_file");
    // keys_known stays false, so every key counts as present, empty and owned; only d32_file's
    // deletion fails, and every flush fails.
    sys.keys_failing = {"d32_file"};
    sys.flush_fails = true;
    found();
    ASSERT_EQ(uninst_registry_pass(state.get()), 1);
    // Class keys go before machine keys although the machine record comes first in the list; the
    // change is announced once at the end.
    EXPECT_EQ(sys.calls, (lines{"key HKCR .d32", "key HKCR d32_file", "key HKLM SOFTWARE\\VKD", "notify"}));
    EXPECT_EQ(log_lines(log), (lines{
                                  "Z registru byl odstraněn klíč:",
                                  "   HKEY_CLASSES_ROOT\\.d32",
                                  "Z registru nelze odstranit klíč",
                                  "   HKEY_CLASSES_ROOT\\d32_file",
                                  "Z registru byl odstraněn klíč:",
                                  "   HKEY_LOCAL_MACHINE\\SOFTWARE\\VKD",
                                  "Chyba při ukládání registru (RegFlushKey)",
                                  "Chyba při ukládání registru (RegFlushKey)",
                              }));
}

// Every kind of file record, with what the system holds, the calls made and the line logged.
TEST_F(removal, file_pass_deletes_only_files_and_says_what_happened)
{
    // An absent file and a path that is a directory give no call and no line; the program's own
    // path, even in lower case, is not deleted but logged for after the program ends.
    struct {
        const char* path;
        there on_disk;
        lines calls;
        lines logged;
    } cases[] = {
        {"D:\\VKD5\\README.TXT", present, {"del D:\\VKD5\\README.TXT"}, {"Zrušený soubor : D:\\VKD5\\README.TXT "}},
        {"D:\\VKD5\\EXE\\VKD5.EXE", held, {"del D:\\VKD5\\EXE\\VKD5.EXE"},
         {"Nelze zrušit soubor D:\\VKD5\\EXE\\VKD5.EXE"}},
        {"D:\\VKD5\\GONE.ZIP", none, {}, {}},
        {"D:\\VKD5\\EXE", a_directory, {}, {}},
        {"d:\\vkd5\\exe\\velremov.exe", present, {}, {"Soubor d:\\vkd5\\exe\\velremov.exe bude zrušen po skončení programu"}},
    };
    // files_left is summed over cases; only the held file adds to it.
    int16_t left = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        sys = fake_system();
        // The directory record of the same path comes first, so a file pass that acted on it would
        // show an extra call.
        sys.list = record(ulist_kind_directory, c.path) + record(ulist_kind_file, c.path);
        if (c.on_disk == present || c.on_disk == held) sys.files.insert(c.path);
        if (c.on_disk == held) sys.locked.insert(c.path);
        if (c.on_disk == a_directory) sys.dirs.insert(c.path);
        restart();
        found();
        EXPECT_EQ(uninst_file_pass(state.get()), 1);
        EXPECT_EQ(sys.calls, c.calls);
        EXPECT_EQ(log_lines(log), c.logged);
        left += state->files_left;
    }
    EXPECT_EQ(left, 1);
}

// Builds n directory records named D:\D followed by first, first + 1 and so on.
std::string directories(int n, int first = 0)
{
    std::string list;
    for (int i = first; i < first + n; ++i) list += record(ulist_kind_directory, "D:\\D" + std::to_string(i));
    return list;
}

// Every distinct directory is removed, however many the list holds.
TEST_F(removal, every_distinct_directory_however_many)
{
    // Repeats count once, root and empty records take no slot, and counts around 30 and up to 300
    // show no fixed limit.
    struct {
        const char* name;
        std::string list;
        int removed;
    } cases[] = {
        {"28 with repeats", directories(28) + directories(28), 28},
        {"30", directories(30), 30},
        {"31", directories(31), 31},
        {"300 after repeats", directories(10) + directories(10) + directories(290, 10), 300},
        {"roots take no slot", record(ulist_kind_directory, "D:\\") + record(ulist_kind_directory, "") + directories(2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sys = fake_system();
        // D:\LATE always comes last in the list, so it is removed only if every earlier record,
        // repeated or not, was read through.
        sys.list = c.list + record(ulist_kind_directory, "D:\\LATE");
        for (int i = 0; i < 300; ++i) sys.dirs.insert("D:\\D" + std::to_string(i));
        sys.dirs.insert("D:\\LATE");
        restart();
        found();
        ASSERT_EQ(uninst_directory_pass(state.get()), 1);
        EXPECT_EQ(std::count_if(sys.calls.begin(), sys.calls.end(),
                                [](const std::string& s) { return s.compare(0, 6, "rmdir ") == 0; }),
                  c.removed + 1);
        EXPECT_EQ(std::count(sys.calls.begin(), sys.calls.end(), "rmdir D:\\LATE"), 1);
        EXPECT_EQ(std::count(sys.calls.begin(), sys.calls.end(), "rmdir D:\\"), 0);
        EXPECT_EQ(sys.dirs.size(), 300u - static_cast<size_t>(c.removed));
        // Every slot was emptied, so even the call that counts flagged slots finds none.
        EXPECT_EQ(dirtab_longest(&state->dirs, false), -1);
    }
}

// The program's own directory cannot go while it runs: it and its parents stay for the batch.
TEST_F(removal, nested_directories_longest_first_and_the_left_ones_flagged)
{
    // X:\P and x:\p differ in case and so take two slots, each with its own rmdir.
    sys.list = record(ulist_kind_directory, "X:\\P") + record(ulist_kind_directory, "X:\\P\\Q") +
               record(ulist_kind_directory, "X:\\P\\Q\\R") + record(ulist_kind_directory, "x:\\p");
    sys.dirs = {"X:\\P", "X:\\P\\Q", "X:\\P\\Q\\R"};
    // This file keeps X:\P\Q non-empty, so Q and every directory above it fail; only R goes.
    sys.files = {"X:\\P\\Q\\VELREMOV.EXE"};
    found();
    ASSERT_EQ(uninst_directory_pass(state.get()), 1);
    lines rmdirs;
    for (const std::string& c : sys.calls)
        if (c.compare(0, 6, "rmdir ") == 0) rmdirs.push_back(c);
    EXPECT_EQ(rmdirs, (lines{"rmdir X:\\P\\Q\\R", "rmdir X:\\P\\Q", "rmdir X:\\P", "rmdir x:\\p"}));
    // With no recorded file left, the list is deleted before the first rmdir.
    EXPECT_EQ(sys.calls.front(), "del UNINST.LST");  // before any directory
    EXPECT_EQ(state->list_deleted, 1);
    const dirtab& t = state->dirs;
    // R's slot is emptied; the three that failed keep their paths and are flagged for the batch.
    EXPECT_EQ(std::string(t.path[0]) + "|" + t.path[1] + "|" + t.path[2] + "|" + t.path[3], "X:\\P|X:\\P\\Q||x:\\p");
    EXPECT_EQ(std::vector<int16_t>(t.not_removable, t.not_removable + 4), (std::vector<int16_t>{1, 1, 0, 1}));
    const lines logged = log_lines(log);
    EXPECT_EQ(logged, (lines{"Zrušený adresář : X:\\P\\Q\\R", "Nelze zrušit adresář X:\\P\\Q (není prázdný)",
                             "Nelze zrušit adresář X:\\P (není prázdný)", "Nelze zrušit adresář x:\\p (není prázdný)"}));
}

// Before its removal a directory loses the installer's temporary and database files, and only those.
TEST_F(removal, directory_clean_up_takes_only_its_patterns)
{
    sys.list = record(ulist_kind_directory, "D:\\VKD5\\EXE\\V");
    sys.dirs = {"D:\\VKD5\\EXE\\V"};
    const lines gone = {"D:\\VKD5\\EXE\\V\\A.$$$", "D:\\VKD5\\EXE\\V\\b.$1", "D:\\VKD5\\EXE\\V\\c.$", "D:\\VKD5\\EXE\\V\\d.db", "D:\\VKD5\\EXE\\V\\E.x.DB"};
    const lines kept = {"D:\\VKD5\\EXE\\V\\f.dbx", "D:\\VKD5\\EXE\\V\\g.$abc", "D:\\VKD5\\EXE\\V\\h.txt", "D:\\VKD5\\EXE\\V\\.db", "D:\\VKD5\\EXE\\V\\db"};
    sys.files.insert(gone.begin(), gone.end());
    sys.files.insert(kept.begin(), kept.end());
    found();
    ASSERT_EQ(uninst_directory_pass(state.get()), 1);
    EXPECT_EQ(sys.files, std::set<std::string>(kept.begin(), kept.end()));
    // The kept files leave the directory non-empty, so it is flagged rather than emptied.
    EXPECT_EQ(state->dirs.not_removable[0], 1);
}

// The cases expect a trailing ? to match one character or none, extensions compared without regard
// to case, the last dot to start the extension, and a name before it.
TEST(uninst_pattern, dos_rules)
{
    struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.$$$", "*.$??", true}, {"a.$1", "*.$??", true},   {"a.$", "*.$??", true},
        {"a.$abc", "*.$??", false}, {"a.$1", "*.$?", true},  {"a.$12", "*.$?", false},
        {"A.DB", "*.DB", true},   {"a.db", "*.DB", true},    {"a.dbx", "*.DB", false},
        {"a.b.db", "*.DB", true}, {"a.db.txt", "*.DB", false}, {"db", "*.DB", false},
        {".db", "*.DB", false},   {"a.x$1", "*.$??", false},
    };
    for (const auto& c : cases) EXPECT_EQ(uninst_pattern_match(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// A recorded file left behind keeps the list, so that another run can finish the job.
TEST_F(removal, list_kept_while_recorded_files_are_left)
{
    sys.list = record(ulist_kind_file, "D:\\V\\A") + record(ulist_kind_directory, "D:\\V");
    sys.files = {"D:\\V\\A"};
    sys.locked = {"D:\\V\\A"};
    sys.dirs = {"D:\\V"};
    found();
    // The locked file counts as left, so the directory pass keeps the list; a successful deletion
    // of the list would have cleared the fake's list_path.
    ASSERT_EQ(uninst_file_pass(state.get()), 1);
    ASSERT_EQ(uninst_directory_pass(state.get()), 1);
    EXPECT_EQ(state->list_deleted, 0);
    EXPECT_EQ(sys.list_path, "UNINST.LST");
    EXPECT_EQ(log_lines(log)[1], "Datový soubor odinstalace UNINST.LST ponechán");
}

}  // namespace

namespace {

// The whole removal: its result, whether the batch ran, the log's first and last lines.
TEST(uninst_remove, result_is_success_only_when_everything_recorded_went)
{
    // Each trouble changes one thing in an otherwise complete removal.
    enum trouble { nothing, no_list, list_unreadable, file_held, list_held, batch_fails };
    struct {
        trouble what;
        int16_t result;
        bool batch;
        const char* last;
    } cases[] = {
        {nothing, 1, true, "Na shledanou."},
        {no_list, 0, false, "Datový soubor odinstalace UNINST.LST nenalezen"},
        {list_unreadable, 0, false, "Nelze otevřít soubor UNINST.LST"},
        // What is left keeps the program and its list together for another run.
        {file_held, 0, false, "Systém VELKAD nebyl odinstalován úplně."},
        {list_held, 0, false, "Systém VELKAD nebyl odinstalován úplně."},
        {batch_fails, 0, false, "Systém VELKAD nebyl odinstalován úplně."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_system sys;
        sys.list = record(ulist_kind_class_key, ".d32") + record(ulist_kind_file, "D:\\VKD5\\A.TXT") +
                   record(ulist_kind_file, own_exe) + record(ulist_kind_directory, "D:\\VKD5\\EXE") +
                   record(ulist_kind_directory, "D:\\VKD5");
        sys.files = {"D:\\VKD5\\A.TXT", own_exe};
        sys.dirs = {"D:\\VKD5", "D:\\VKD5\\EXE"};
        if (c.what == no_list) sys.list_path = "elsewhere";
        // Two opens succeed; the third fails and drops opens_left to -1, after which probe no
        // longer reports the list; A.TXT surviving shows its deletion never ran.
        if (c.what == list_unreadable) sys.opens_left = 2;  // the file pass finds it gone
        if (c.what == file_held) sys.locked.insert("D:\\VKD5\\A.TXT");
        // Locking UNINST.LST makes its deletion fail.
        if (c.what == list_held) sys.locked.insert("UNINST.LST");
        sys.batch_fails = c.what == batch_fails;
        ulog log = ulog_make(nullptr, nullptr);
        std::unique_ptr<uninst_state> state{new uninst_state};
        uninst_begin(state.get(), &sys, &log, own_exe);
        EXPECT_EQ(uninst_remove(state.get()), c.result);
        uninst_end(state.get());
        // Only a complete removal runs the batch; on any failure the program and list stay for
        // another run.
        EXPECT_EQ(sys.batches.size(), c.batch ? 1u : 0u);
        const lines logged = log_lines(log);
        EXPECT_EQ(logged.front(), "UNINSTALL start");
        EXPECT_EQ(logged.back(), c.last);
        if (c.what == list_unreadable) {
            EXPECT_TRUE(sys.files.count("D:\\VKD5\\A.TXT"));
        }
        if (c.what == file_held || c.what == list_held) {
            EXPECT_EQ(logged[logged.size() - 2],
                      "Program D:\\VKD5\\EXE\\VELREMOV.EXE a datový soubor odinstalace UNINST.LST zůstávají pro další "
                      "odinstalaci.");
            EXPECT_TRUE(sys.files.count(own_exe));
        }
        if (c.what == batch_fails) {
            EXPECT_EQ(logged[logged.size() - 2],
                      "Dávkový soubor \\~VKDRMV~.BAT nelze vytvořit nebo spustit: program D:\\VKD5\\EXE\\VELREMOV.EXE "
                      "zůstává.");
        }
        if (c.what == nothing) {
            const std::string batch = sys.batches[0];
            // 83 bytes are own_exe's delete line (32) and its check line (51).
            EXPECT_EQ(batch.substr(0, 83), "del \"D:\\VKD5\\EXE\\VELREMOV.EXE\"\r\n"
                                           "if not exist \"D:\\VKD5\\EXE\\VELREMOV.EXE\" goto Gone\r\n");
            // After the label, directories go longest first and the batch deletes itself last.
            const std::string tail = ":Gone\r\nrmdir \"D:\\VKD5\\EXE\"\r\nrmdir \"D:\\VKD5\"\r\ndel \\~VKDRMV~.BAT\r\n";
            EXPECT_EQ(batch.substr(batch.size() - tail.size()), tail);
        }
        ulog_release(&log);
    }
}

}  // namespace

namespace {

// Both argument orders are checked, so the answer must not depend on which side holds which case;
// the cases expect accented capitals to match their small forms, while × and ÷, E and É, and a
// trailing separator keep paths apart.
TEST(uninst_same_path, letters_in_either_case)
{
    struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"D:\\VKD5\\EXE\\VELREMOV.EXE", "d:\\vkd5\\exe\\velremov.exe", true},
        {"D:\\NÁVRHY\\ŽLUŤOUČKÝ KŮŇ\\ŠŘĚĎ", "d:\\návrhy\\žluťoučký kůň\\šřěď", true},
        {"D:\\Ł\\Ą\\Ş\\Ľ\\Ż\\Ś\\Ź", "d:\\ł\\ą\\ş\\ľ\\ż\\ś\\ź", true},
        {"D:\\A", "D:\\A\\", false},
        {"D:\\A×", "D:\\A÷", false},  // signs, not letters
        {"D:\\E", "D:\\É", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uninst_same_path(c.a, c.b), c.same) << c.a;
        EXPECT_EQ(uninst_same_path(c.b, c.a), c.same) << c.b;
    }
}

}  // namespace
