// VELREMOV.EXE end to end: an installation laid out on a drive of the test's own with the
// installer's list writer, removed through the real window; what is left is looked at after the
// program and its batch file have ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "inst/ulist.h"
#include "tests/uidriver/uidriver.h"

namespace {

using uidriver::app;
using uidriver::milliseconds;
using uidriver::wait_until;
using uidriver::window;

const char caption[] = "Odinstalování VELKAD";
const char warning[] =
    " Tento program VYMAŽE všechny soubory a adresáře vytvořené systémem VELKAD\n"
    " při instalaci. Pokud byla struktura adresářů změněna, odinstalace\n"
    " nemusí být úspěšná. Soubory vytvořené po instalaci uživatelem nebudou dotčeny.";
const char success[] = "Návrhový systém pro elektroniku VELKAD byl úspěšně odinstalován¨.";
constexpr int id_ok = 1, id_end = 2, id_status = 101, id_log = 102;
// Keys under the roots the uninstaller cleans; nothing else in the prefix uses them.
const char class_key[] = ".vkdtest";
const char machine_key[] = "SOFTWARE\\VKDTEST\\5";

std::wstring wide(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

// The installer's texts are Windows-1250.
std::string cp1250(const std::string& utf8)
{
    const std::wstring w = wide(utf8);
    const int n = WideCharToMultiByte(1250, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(1250, 0, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr, nullptr);
    return out;
}

bool exists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void make_dir(const std::string& path) { ASSERT_TRUE(CreateDirectoryW(wide(path).c_str(), nullptr)) << path; }

void write_file(const std::string& path, const std::string& content)
{
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
}

bool key_exists(HKEY root, const char* key)
{
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void make_key(HKEY root, const char* key)
{
    HKEY made;
    ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr), ERROR_SUCCESS);
    RegCloseKey(made);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// An installation as the installer leaves it: the program in EXE, a library folder, the
// designs folder and the list in the root, with a class key and a machine key.
class Velremov : public ::testing::Test {
protected:
    std::string drive = std::getenv("VEL_TEST_DRIVE") ? std::getenv("VEL_TEST_DRIVE") : "";
    std::string root;  // ends with a backslash

    void SetUp() override { ASSERT_FALSE(drive.empty()) << "VEL_TEST_DRIVE is not set"; }

    void TearDown() override
    {
        RegDeleteKeyA(HKEY_CLASSES_ROOT, class_key);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, machine_key);
    }

    std::string remover() const { return root + "EXE\\VELREMOV.EXE"; }

    // Each case in a folder of its own on the drive.
    std::string place() const
    {
        return drive + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void install(const std::string& folder)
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
        make_key(HKEY_CLASSES_ROOT, class_key);
        make_key(HKEY_LOCAL_MACHINE, machine_key);

        ASSERT_TRUE(SetCurrentDirectoryW(wide(root).c_str()));
        ulist_open();
        for (const char* dir : {"EXE", "SLIB", "Navrhy"}) ulist_directory(cp1250(root + dir).c_str());
        ulist_directory(cp1250(root).c_str());
        for (const std::string& f : files) ulist_file(cp1250(root + f).c_str());
        ulist_file(cp1250(remover()).c_str());
        ulist_class_key(class_key);
        ulist_machine_key(machine_key);
        ulist_close();
        SetCurrentDirectoryW(wide(drive + "\\").c_str());
    }

    // After the program has ended its batch file may still be at work.
    void expect_gone(const std::string& path)
    {
        EXPECT_TRUE(uidriver::poll_until([&] { return !exists(path); }, milliseconds(20000))) << path << " is still there";
    }
};

TEST_F(Velremov, AutomaticModeRemovesTheWholeInstallationAndItselfAndEndsWithZero)
{
    install("VKD5");
    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(milliseconds(30000)), 0);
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
        "   HKEY_CLASSES_ROOT\\.vkdtest",
        "Z registru byl odstraněn klíč:",
        "   HKEY_LOCAL_MACHINE\\SOFTWARE\\VKDTEST\\5",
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
    EXPECT_EQ(program.wait_exit(milliseconds(30000)), 0);
    expect_gone(root + "UNINST.LST");
}

// The batch file is read in the OEM code page, so folders with Czech letters and a percent sign
// are removed only when it is written in that code page with the percent sign doubled.
TEST_F(Velremov, FoldersWithCzechLettersAndAPercentSignAreRemovedCompletely)
{
    install("Žluť 100%\\Kůň");
    app program(remover(), {"-r"});
    EXPECT_EQ(program.wait_exit(milliseconds(30000)), 0);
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
    ulist_class_key(".vkdnotthere");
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
        "   HKEY_CLASSES_ROOT\\.vkdnotthere",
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

}  // namespace
