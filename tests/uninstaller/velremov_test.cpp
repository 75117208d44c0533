// VELREMOV.EXE end to end: an installation laid out on a drive of the test's own with the
// installer's list writer, removed through the real window; what is left is looked at after the
// program and its batch file have ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "inst/ulist.h"
#include "tests/support/ulist_records.h"
#include "tests/support/winfs.h"
#include "uninst/ulog.h"
#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::app;
using uidriver::milliseconds;
using uidriver::wait_until;
using uidriver::window;

// Limits for a removal and for what its batch does at idle priority after the program has ended:
// generous, since a loaded machine may not run either for a long time.
constexpr milliseconds removal_wait{300000}, batch_wait{300000};

const char caption[] = "Odinstalování VELKAD";
const char warning[] =
    " Tento program VYMAŽE všechny soubory a adresáře vytvořené systémem VELKAD\n"
    " při instalaci. Pokud byla struktura adresářů změněna, odinstalace\n"
    " nemusí být úspěšná. Soubory vytvořené po instalaci uživatelem nebudou dotčeny.";
const char success[] = "Návrhový systém pro elektroniku VELKAD byl úspěšně odinstalován¨.";
constexpr int id_ok = 1, id_end = 2, id_status = 101, id_log = 102;
// Keys of the kinds the installation writes: an extension key naming one of its document
// classes, and its configuration key. The UI tests run one at a time, so no installation of
// another test holds them meanwhile.
const char class_key[] = ".vkdt";
const char machine_key[] = "SOFTWARE\\VKD\\VELKAD\\5";
// A key the installation never writes.
const char foreign_key[] = "SOFTWARE\\VKDTEST\\5";

using namespace winfs;
using ulist_records::append_records;
using ulist_records::raw_record;
using ulist_records::record;

// The installer's texts are Windows-1250.
std::string cp1250(const std::string& utf8) { return to_cp1250(utf8); }

void make_dir(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(wide(path).c_str(), nullptr)) << path; }

bool key_exists(HKEY root, const char* key)
{
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void make_key(HKEY root, const char* key, const char* value = nullptr)
{
    HKEY made;
    ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr), ERROR_SUCCESS);
    if (value)
        RegSetValueExA(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(made);
}

// An installation as the installer leaves it: the program in EXE, a library folder, the
// designs folder and the list in the root, with a class key and a machine key.
class Velremov : public ::testing::Test {
protected:
    std::string drive = std::getenv("VEL_TEST_DRIVE") ? std::getenv("VEL_TEST_DRIVE") : "";
    std::string root;  // ends with a backslash

    void SetUp() override
    {
        ASSERT_FALSE(drive.empty()) << "VEL_TEST_DRIVE is not set";
        // What a killed run of the Windows 98 case may have left.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\VELREMOV.EXE");
        // A batch of an earlier case ended with its program's job before it could delete itself.
        DeleteFileW(wide(drive + "\\~VKDRMV~.BAT").c_str());
    }

    void TearDown() override
    {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, class_key);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, machine_key);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, foreign_key);
    }

    std::string remover() const { return root + "EXE\\VELREMOV.EXE"; }

    // Each case in a folder of its own on the drive.
    std::string place() const
    {
        return drive + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The name of the n-th of the many files an installation may have beside its own few.
    static std::string many_file(int n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "SLIB\\M%04d.SLB", n);
        return name;
    }

    void install(const std::string& folder, int many = 0)
    {
        root = place() + "\\" + folder + "\\";
        std::string level = drive;
        for (size_t at = 0; (at = root.find('\\', at + 1)) != std::string::npos;) {
            level = root.substr(0, at);
            if (!exists(level)) make_dir(level);
        }
        for (const char* dir : {"EXE", "SLIB", "Navrhy"}) make_dir(root + dir);
        ASSERT_TRUE(CopyFileW(wide(uidriver::build_path("uninst/VELREMOV.EXE")).c_str(), wide(remover()).c_str(), FALSE));
        const std::vector<std::string> files = {"README.TXT", "EXE\\VKD5.EXE", "EXE\\SYSTEM.WCO", "SLIB\\NAND.SLB",
                                                "SLIB\\NOR.SLB"};
        for (const std::string& f : files) write_file(root + f, "obsah " + f);
        for (int n = 1; n <= many; ++n) write_file(root + many_file(n), "x");
        make_key(HKEY_CLASSES_ROOT, class_key, "d32_file");
        make_key(HKEY_LOCAL_MACHINE, machine_key);

        ASSERT_TRUE(SetCurrentDirectoryW(wide(root).c_str()));
        ulist_open();
        for (const char* dir : {"EXE", "SLIB", "Navrhy"}) ulist_directory(cp1250(root + dir).c_str());
        ulist_directory(cp1250(root).c_str());
        for (const std::string& f : files) ulist_file(cp1250(root + f).c_str());
        for (int n = 1; n <= many; ++n) ulist_file(cp1250(root + many_file(n)).c_str());
        ulist_file(cp1250(remover()).c_str());
        ulist_class_key(class_key);
        ulist_machine_key(machine_key);
        ulist_close();
        SetCurrentDirectoryW(wide(drive + "\\").c_str());
    }

    // After the program has ended its batch file may still be at work, at idle priority: on a
    // loaded machine that can take long.
    void expect_gone(const std::string& path)
    {
        EXPECT_TRUE(uidriver::poll_until([&] { return !exists(path); }, batch_wait)) << path << " is still there";
    }
};

TEST_F(Velremov, AutomaticModeRemovesTheWholeInstallationAndItselfAndEndsWithZero)
{
    install("VKD5");
    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, class_key));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, machine_key));
    EXPECT_FALSE(exists(root + "UNINST.LST"));
    EXPECT_FALSE(exists(root + "SLIB"));
    expect_gone(remover());
    expect_gone(place() + "\\VKD5");
    expect_gone(drive + "\\~VKDRMV~.BAT");
}

TEST_F(Velremov, InteractiveRunLogsEveryStepAndLeavesTheUsersOwnFiles)
{
    install("VKD5");
    write_file(root + "Navrhy\\zesilovac.d32", "návrh uživatele");
    app program(remover());
    window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
    EXPECT_EQ(main.text(id_status), warning);
    EXPECT_EQ(main.text(id_log), "UNINSTALL program - VELKAD\r\n");
    main.click(id_ok);
    wait_until([&] { return main.text(id_status) == success; }, "the success text");
    EXPECT_FALSE(main.enabled(id_ok));
    wait_until([&] { return main.enabled(id_end); }, "Konec enabled");

    const std::string r = root;
    const std::vector<std::string> expected = {
        "UNINSTALL program - VELKAD",
        "UNINSTALL start",
        "Z registru byl odstraněn klíč:",
        "   HKEY_CLASSES_ROOT\\.vkdt",
        "Z registru byl odstraněn klíč:",
        "   HKEY_LOCAL_MACHINE\\SOFTWARE\\VKD\\VELKAD\\5",
        "Zrušený soubor : " + r + "README.TXT ",
        "Zrušený soubor : " + r + "EXE\\VKD5.EXE ",
        "Zrušený soubor : " + r + "EXE\\SYSTEM.WCO ",
        "Zrušený soubor : " + r + "SLIB\\NAND.SLB ",
        "Zrušený soubor : " + r + "SLIB\\NOR.SLB ",
        "Soubor " + r + "EXE\\VELREMOV.EXE bude zrušen po skončení programu",
        "Nelze zrušit adresář " + r + "Navrhy (není prázdný)",
        "Zrušený adresář : " + r + "SLIB",
        "Nelze zrušit adresář " + r + "EXE (není prázdný)",
        "Nelze zrušit adresář " + r.substr(0, r.size() - 1) + " (není prázdný)",
        "Adresář " + r + "Navrhy bude pravděpodobně zrušen",
        "Adresář " + r + "EXE bude pravděpodobně zrušen",
        "Adresář " + r.substr(0, r.size() - 1) + " bude pravděpodobně zrušen",
        "Systém VELKAD byl úspěšně odinstalován.",
        "Na shledanou.",
    };
    EXPECT_EQ(lines_of(main.text(id_log)), expected);

    main.click(id_end);
    EXPECT_EQ(program.wait_exit(), 0);
    expect_gone(remover());
    expect_gone(root + "EXE");
    expect_gone(drive + "\\~VKDRMV~.BAT");
    // The user's design and the folders that hold it stay.
    EXPECT_TRUE(exists(root + "Navrhy\\zesilovac.d32"));
}

TEST_F(Velremov, AMissingListLeavesTheWindowUpAndTheExitCodeSaysSo)
{
    install("VKD5");
    ASSERT_TRUE(DeleteFileW(wide(root + "UNINST.LST").c_str()));
    app program(remover(), {"-r"});
    window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
    wait_until([&] { return lines_of(main.text(id_log)).size() == 3; }, "three log lines");
    EXPECT_EQ(lines_of(main.text(id_log)).back(), "Datový soubor odinstalace UNINST.LST nenalezen");
    wait_until([&] { return main.enabled(id_ok) && main.enabled(id_end); }, "both buttons enabled again");
    EXPECT_EQ(main.text(id_status), warning);
    EXPECT_TRUE(program.running());
    main.click(id_end);
    EXPECT_NE(program.wait_exit(), 0);
    EXPECT_TRUE(exists(root + "SLIB\\NAND.SLB"));
}

TEST_F(Velremov, OnlyOneArgumentBeginningWithMinusRStartsTheRemoval)
{
    install("VKD5");
    const std::vector<std::vector<std::string>> interactive = {{"-x"}, {"-r", "x"}, {"r"}};
    for (const auto& args : interactive) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        app program(remover(), args);
        window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
        EXPECT_EQ(main.text(id_status), warning);
        EXPECT_TRUE(main.enabled(id_ok));
        main.click(id_end);
        EXPECT_NE(program.wait_exit(), 0);  // closed before a removal
        EXPECT_TRUE(exists(root + "UNINST.LST"));
    }
    app program(remover(), {"-rychle"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    expect_gone(root + "UNINST.LST");
}

// The batch file is read in the OEM code page, so folders with Czech letters and a percent sign
// are removed only when it is written in that code page with the percent sign doubled.
TEST_F(Velremov, FoldersWithCzechLettersAndAPercentSignAreRemovedCompletely)
{
    install("Žluť 100%\\Kůň");
    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    expect_gone(remover());
    expect_gone(root);
    EXPECT_TRUE(exists(place() + "\\Žluť 100%"));  // made before the installation, not recorded
}

// Directories are tried longest first and those left go to the batch file in the same order; a
// directory recorded twice in another case is tried twice; a key that is not there is logged as
// not removed. The program sits in the middle directory, with its list.
TEST_F(Velremov, NestedDirectoriesAroundTheProgramAndAKeyThatIsNotThere)
{
    const std::string p = place() + "\\P", q = p + "\\Q", r = q + "\\R", lower = place() + "\\p\\q\\r";
    for (const std::string& dir : {place(), p, q, r}) make_dir(dir);
    const std::string exe = q + "\\VELREMOV.EXE", file = r + "\\A.TXT";
    ASSERT_TRUE(CopyFileW(wide(uidriver::build_path("uninst/VELREMOV.EXE")).c_str(), wide(exe).c_str(), FALSE));
    write_file(file, "a");
    ASSERT_TRUE(SetCurrentDirectoryW(wide(q).c_str()));
    ulist_open();
    for (const std::string& dir : {p, q, r, lower}) ulist_directory(cp1250(dir).c_str());
    ulist_file(cp1250(file).c_str());
    ulist_file(cp1250(exe).c_str());
    ulist_class_key(".vkdn");
    ulist_close();
    SetCurrentDirectoryW(wide(drive + "\\").c_str());

    app program(exe);
    window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
    main.click(id_ok);
    wait_until([&] { return main.text(id_status) == success; }, "the success text");
    const std::vector<std::string> expected = {
        "UNINSTALL program - VELKAD",
        "UNINSTALL start",
        "Z registru nelze odstranit klíč",
        "   HKEY_CLASSES_ROOT\\.vkdn",
        "Zrušený soubor : " + file + " ",
        "Soubor " + exe + " bude zrušen po skončení programu",
        "Zrušený adresář : " + r,
        "Nelze zrušit adresář " + lower + " (není prázdný)",
        "Nelze zrušit adresář " + q + " (není prázdný)",
        "Nelze zrušit adresář " + p + " (není prázdný)",
        "Adresář " + lower + " bude pravděpodobně zrušen",
        "Adresář " + q + " bude pravděpodobně zrušen",
        "Adresář " + p + " bude pravděpodobně zrušen",
        "Systém VELKAD byl úspěšně odinstalován.",
        "Na shledanou.",
    };
    EXPECT_EQ(lines_of(main.text(id_log)), expected);
    main.click(id_end);
    EXPECT_EQ(program.wait_exit(), 0);
    expect_gone(exe);
    expect_gone(p);
}

// A recorded file that cannot be deleted keeps the program, its folder and the list together:
// the exit code says the removal is not done, and a second run, once the file can go, finishes.
TEST_F(Velremov, AFileLeftBehindKeepsTheProgramAndItsListForASecondRun)
{
    install("VKD5");
    const std::string held = root + "SLIB\\NOR.SLB";
    ASSERT_TRUE(SetFileAttributesW(wide(held).c_str(), FILE_ATTRIBUTE_READONLY));
    {
        app program(remover());
        window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
        main.click(id_ok);
        wait_until([&] { return main.enabled(id_ok) && main.enabled(id_end); }, "both buttons enabled again");
        EXPECT_EQ(main.text(id_status), warning);
        const std::vector<std::string> logged = lines_of(main.text(id_log));
        ASSERT_GE(logged.size(), 2u);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "Datový soubor odinstalace ..\\UNINST.LST ponechán"), 1);
        EXPECT_EQ(logged[logged.size() - 2], "Program " + remover() +
                                                 " a datový soubor odinstalace ..\\UNINST.LST zůstávají pro další odinstalaci.");
        EXPECT_EQ(logged.back(), "Systém VELKAD nebyl odinstalován úplně.");
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "Nelze zrušit soubor " + held), 1);
        main.click(id_end);
        EXPECT_NE(program.wait_exit(), 0);
        // No batch ran: give one the time it would need, then look.
        Sleep(2000);
        for (const std::string& kept : {held, root + "UNINST.LST", remover()}) EXPECT_TRUE(exists(kept)) << kept;
        EXPECT_FALSE(exists(drive + "\\~VKDRMV~.BAT"));
        EXPECT_FALSE(exists(root + "README.TXT"));
    }
    ASSERT_TRUE(SetFileAttributesW(wide(held).c_str(), FILE_ATTRIBUTE_NORMAL));
    app again(remover(), {"-r"});
    EXPECT_EQ(again.wait_exit(removal_wait), 0);
    expect_gone(remover());
    expect_gone(place() + "\\VKD5");
}

// A list written by someone else: the drive's root as a directory, a folder outside the
// installation, keys the installation never writes and an extension that names another
// program's class. The user's database files and those keys are all still there afterwards.
TEST_F(Velremov, RecordsOutsideTheInstallationTouchNothing)
{
    install("VKD5");
    const std::string data = place() + "\\Data";
    make_dir(data);
    write_file(data + "\\user.db", "databáze uživatele");
    write_file(drive + "\\user.db", "databáze uživatele");
    write_file(root + "SLIB\\index.db", "index");  // the installation's own: goes with its folder
    make_key(HKEY_LOCAL_MACHINE, foreign_key);
    make_key(HKEY_CLASSES_ROOT, ".vkdx", "jiny_soubor");
    // Appended to the list the installation wrote.
    append_records(root + "UNINST.LST", {{1, drive + "\\."},
                                         {1, data},
                                         {0, drive + "\\user.db\\.."},
                                         {3, foreign_key},
                                         {2, ".vkdx"}});

    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    expect_gone(remover());
    EXPECT_TRUE(exists(data + "\\user.db"));
    EXPECT_TRUE(exists(drive + "\\user.db"));
    EXPECT_FALSE(exists(root + "SLIB"));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, foreign_key));
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, ".vkdx"));
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, class_key));
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ".vkdx");
}

// Started by a short name of its folder, the program still knows its own record.
TEST_F(Velremov, StartedByAShortNameItKnowsItsOwnExecutable)
{
    install("VELKAD Version 5");
    wchar_t short_path[MAX_PATH];
    const DWORD n = GetShortPathNameW(wide(remover()).c_str(), short_path, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    std::string started(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, short_path, static_cast<int>(n), &started[0], static_cast<int>(n), nullptr, nullptr);
    ASSERT_NE(started, remover());
    app program(started, {"-r"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    expect_gone(remover());
    expect_gone(root);
}

// The batch file: a file already at its name is never run; an executable that cannot be deleted
// (held open by another program) is given up after about a minute, and the batch deletes itself.
TEST_F(Velremov, TheBatchIsOurOwnAndEndsWhenTheProgramCannotGo)
{
    install("VKD5");
    write_file(drive + "\\~VKDRMV~.BAT", "echo planted> " + drive + "\\planted.txt\r\n");
    const HANDLE held = CreateFileW(wide(remover()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(removal_wait), 0);
    const DWORD started = GetTickCount();
    EXPECT_TRUE(uidriver::poll_until([&] { return !exists(drive + "\\~VKDRMV~.BAT"); }, 2 * batch_wait))
        << "the batch never ended";
    const DWORD seconds = (GetTickCount() - started) / 1000;
    EXPECT_GE(seconds, 30u) << "the batch gave up at once";
    EXPECT_TRUE(exists(remover()));
    EXPECT_FALSE(exists(drive + "\\planted.txt"));
    CloseHandle(held);
}

// Windows 98: a key that has subkeys is not deleted (there its delete would take them all), and
// the batch runs through the interpreter the environment names, since there is no cmd.exe there.
TEST_F(Velremov, OnWindows98TheBatchGoesThroughItsInterpreterAndParentKeysStay)
{
    const char app_defaults[] = "Software\\Wine\\AppDefaults\\VELREMOV.EXE";
    HKEY version;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, app_defaults, 0, nullptr, 0, KEY_WRITE, nullptr, &version, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(version, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("win98"), 6);
    RegCloseKey(version);
    install("VKD5");
    make_key(HKEY_CLASSES_ROOT, "d32_file\\shellex\\jiny");
    append_records(root + "UNINST.LST", {{2, "d32_file"}});
    const std::string interpreter = drive + "\\COMMAND.EXE";
    ASSERT_TRUE(CopyFileW(wide(uidriver::build_path("tests/standins/COMMAND.EXE")).c_str(), wide(interpreter).c_str(), FALSE));
    SetEnvironmentVariableW(L"COMSPEC", wide(interpreter).c_str());

    app program(remover());
    window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
    main.click(id_ok);
    wait_until([&] { return main.text(id_status) == success; }, "the success text");
    const std::vector<std::string> logged = lines_of(main.text(id_log));
    const auto at = std::find(logged.begin(), logged.end(), "   HKEY_CLASSES_ROOT\\d32_file");
    ASSERT_NE(at, logged.end()) << main.text(id_log);
    EXPECT_EQ(*(at - 1), "Z registru nelze odstranit klíč");
    EXPECT_EQ(*(at + 1), "   (klíč obsahuje podklíče)");
    main.click(id_end);
    EXPECT_EQ(program.wait_exit(), 0);
    expect_gone(remover());
    expect_gone(drive + "\\~VKDRMV~.BAT");
    SetEnvironmentVariableW(L"COMSPEC", nullptr);
    RegDeleteKeyA(HKEY_CURRENT_USER, app_defaults);
    EXPECT_TRUE(key_exists(HKEY_CLASSES_ROOT, "d32_file\\shellex\\jiny"));
    std::string line;
    if (FILE* ran = _wfopen(wide(drive + "\\COMMAND.RAN").c_str(), L"r")) {
        char text[1024] = {};
        if (fgets(text, sizeof text, ran)) line = text;
        fclose(ran);
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    EXPECT_EQ(line, "\"" + interpreter + "\" /c " + drive + "\\~VKDRMV~.BAT");
    for (const char* key : {"d32_file\\shellex\\jiny", "d32_file\\shellex", "d32_file"}) RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
}

// A large installation: fifty folders of a hundred files each, five thousand and fifty records
// more than the usual ones. Automatic, it removes all of it and itself; with its window, the log
// keeps to its size by dropping its oldest lines, and still ends with the verdict.
TEST_F(Velremov, FiveThousandRecordsAreAllRemoved)
{
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "-r" : "window");
        install(automatic ? "VELKE-R" : "VELKE");
        std::vector<record> records;
        for (int d = 0; d < 50; ++d) {
            char folder[16];
            std::snprintf(folder, sizeof folder, "D%02d", d);
            const std::string dir = root + folder;
            make_dir(dir);
            records.push_back({1, dir});
            for (int f = 0; f < 100; ++f) {
                char name[16];
                std::snprintf(name, sizeof name, "\\F%03d.DAT", f);
                write_file(dir + name, name);
                records.push_back({0, dir + name});
            }
        }
        append_records(root + "UNINST.LST", records);
        // Kept until the batch has done its work: the program's end would end the batch too.
        std::unique_ptr<app> started;
        if (automatic) {
            started = std::make_unique<app>(remover(), std::vector<std::string>{"-r"});
            EXPECT_EQ(started->wait_exit(removal_wait), 0);
        } else {
            started = std::make_unique<app>(remover());
            app& program = *started;
            window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
            main.click(id_ok);
            // The window answers no message while the removal runs; the wait looks again until it does.
            wait_until(
                [&] {
                    try {
                        return main.text(id_status) == success;
                    } catch (const uidriver::failure&) {
                        if (!program.running()) throw;
                        return false;
                    }
                },
                "the success text", removal_wait);
            wait_until([&] { return main.enabled(id_end); }, "Konec enabled");
            const std::string log = main.text(id_log);
            EXPECT_LE(cp1250(log).size(), 128000u - 1);
            const std::vector<std::string> logged = lines_of(log);
            ASSERT_GE(logged.size(), 2u);
            EXPECT_EQ(logged[logged.size() - 2], "Systém VELKAD byl úspěšně odinstalován.");
            EXPECT_EQ(logged.back(), "Na shledanou.");
            EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                    [](const std::string& l) { return l.rfind("Nelze zrušit", 0) == 0 && l.find("\\D") != std::string::npos; }),
                      0);
            main.click(id_end);
            EXPECT_EQ(program.wait_exit(), 0);
        }
        expect_gone(remover());
        expect_gone(root);
        EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, machine_key));
    }
}

std::string read_text(const std::string& path) { return read_file(path); }

// The log file's lines without their time ("YYYY-MM-DD HH:MM:SS ").
std::vector<std::string> logged_events(const std::string& path)
{
    std::vector<std::string> out;
    for (const std::string& line : lines_of(read_text(path))) out.push_back(line.size() > 20 ? line.substr(20) : "");
    return out;
}

// /S as deployment tools run it: no window, no one waited for, the outcome in the exit code and
// the log file (UTF-8, appended to). Each row a removal.
TEST_F(Velremov, SilentRemovalTellsItsOutcomeByExitCodeAndLog)
{
    enum trouble { none, lower_case, read_only, no_list, bad_switch };
    struct {
        trouble what;
        std::vector<std::string> args;
        int code;
        const char* last_event;
    } cases[] = {
        {none, {"/S"}, 0, "Návratový kód 0"},
        {lower_case, {"/s"}, 0, "Návratový kód 0"},
        {read_only, {"/S"}, 1, "Návratový kód 1"},
        {no_list, {"/S"}, 1, "Návratový kód 1"},
        {bad_switch, {"/S", "/X"}, 2, "Návratový kód 2"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install("VKD5-" + std::to_string(++round));
        const std::string log = place() + "\\removal-" + std::to_string(round) + ".log";
        write_file(log, "earlier\n");
        const std::string held = root + "SLIB\\NOR.SLB";
        if (c.what == read_only) ASSERT_TRUE(SetFileAttributesW(wide(held).c_str(), FILE_ATTRIBUTE_READONLY));
        if (c.what == no_list) ASSERT_TRUE(DeleteFileW(wide(root + "UNINST.LST").c_str()));
        std::vector<std::string> args = c.args;
        args.push_back("/LOG=" + log);
        {
            app program(remover(), args);
            EXPECT_EQ(program.wait_exit(removal_wait), c.code);
            EXPECT_TRUE(program.windows().empty());
            if (c.code == 0) {
                expect_gone(remover());
                expect_gone(root);
            }
        }
        const std::vector<std::string> events = logged_events(log);
        ASSERT_GE(events.size(), 4u) << read_text(log);
        EXPECT_EQ(read_text(log).substr(0, 8), "earlier\n");
        EXPECT_EQ(events[1], "----------------------------------------");
        EXPECT_EQ(events[2].substr(0, 19), "VELREMOV 5.003-028:");
        EXPECT_EQ(events.back(), c.last_event);
        auto has = [&](const std::string& e) { return std::count(events.begin(), events.end(), e) == 1; };
        switch (c.what) {
        case none:
        case lower_case:
            EXPECT_TRUE(has("Zrušený soubor : " + root + "SLIB\\NOR.SLB ")) << read_text(log);
            EXPECT_TRUE(has("Systém VELKAD byl úspěšně odinstalován."));
            break;
        case read_only:
            EXPECT_TRUE(has("Nelze zrušit soubor " + held));
            EXPECT_TRUE(exists(held) && exists(remover()) && exists(root + "UNINST.LST"));
            SetFileAttributesW(wide(held).c_str(), FILE_ATTRIBUTE_NORMAL);
            break;
        case no_list:
            EXPECT_TRUE(has("Datový soubor odinstalace UNINST.LST nenalezen"));
            EXPECT_TRUE(exists(root + "SLIB\\NAND.SLB"));
            break;
        case bad_switch:
            EXPECT_TRUE(has("Neznámý přepínač /X"));
            EXPECT_TRUE(exists(root + "UNINST.LST") && exists(root + "SLIB\\NAND.SLB"));
            break;
        }
    }
}

// A removal of thousands of files: the log the window shows at the end is the log whole, that is
// its newest lines up to its size, every one of them complete and in order.
TEST_F(Velremov, TheLogOfThousandsOfFilesIsWholeAtTheEnd)
{
    constexpr int many = 3000;
    install("VKD5", many);
    write_file(root + "Navrhy\\zesilovac.d32", "návrh uživatele");
    app program(remover());
    window main = program.wait_window(caption, "UNINSTALL_CLASS_NAME");
    main.click(id_ok);
    // The removal runs inside the press and the window answers no message meanwhile: the end is
    // waited for by the buttons' states, which are read without asking the program (OK stays
    // disabled after a removal that succeeded, Konec is enabled again at its end).
    wait_until([&] { return !main.enabled(id_ok) && main.enabled(id_end); }, "the removal's end", removal_wait);
    EXPECT_EQ(main.text(id_status), success);

    const std::string r = root;
    std::vector<std::string> all = {
        "UNINSTALL program - VELKAD",
        "UNINSTALL start",
        "Z registru byl odstraněn klíč:",
        "   HKEY_CLASSES_ROOT\\.vkdt",
        "Z registru byl odstraněn klíč:",
        "   HKEY_LOCAL_MACHINE\\SOFTWARE\\VKD\\VELKAD\\5",
    };
    for (const char* f : {"README.TXT", "EXE\\VKD5.EXE", "EXE\\SYSTEM.WCO", "SLIB\\NAND.SLB", "SLIB\\NOR.SLB"})
        all.push_back("Zrušený soubor : " + r + f + " ");
    for (int n = 1; n <= many; ++n) all.push_back("Zrušený soubor : " + r + many_file(n) + " ");
    const std::vector<std::string> rest = {
        "Soubor " + r + "EXE\\VELREMOV.EXE bude zrušen po skončení programu",
        "Nelze zrušit adresář " + r + "Navrhy (není prázdný)",
        "Zrušený adresář : " + r + "SLIB",
        "Nelze zrušit adresář " + r + "EXE (není prázdný)",
        "Nelze zrušit adresář " + r.substr(0, r.size() - 1) + " (není prázdný)",
        "Adresář " + r + "Navrhy bude pravděpodobně zrušen",
        "Adresář " + r + "EXE bude pravděpodobně zrušen",
        "Adresář " + r.substr(0, r.size() - 1) + " bude pravděpodobně zrušen",
        "Systém VELKAD byl úspěšně odinstalován.",
        "Na shledanou.",
    };
    all.insert(all.end(), rest.begin(), rest.end());

    const std::string shown = main.text(id_log);
    const std::vector<std::string> lines = lines_of(shown);
    // The log outgrew its size: the oldest lines gave way, whole.
    ASSERT_LT(lines.size(), all.size());
    EXPECT_LT(cp1250(shown).size(), static_cast<size_t>(ulog_size));
    EXPECT_GT(cp1250(shown).size(), static_cast<size_t>(ulog_size / 2));
    EXPECT_EQ(lines, std::vector<std::string>(all.end() - static_cast<long>(lines.size()), all.end()));
    EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n");

    main.click(id_end);
    EXPECT_EQ(program.wait_exit(), 0);
    expect_gone(remover());
    expect_gone(root + "EXE");
}

}  // namespace
