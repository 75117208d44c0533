/*
 * Checks the debug mode that the "$m" argument switches on, by running the separate probe program
 * in a fresh temporary directory. run_probe starts the probe with its standard output and error
 * sent to a file, waits for it and returns its exit code. The fixture makes a directory and
 * console path named after this process and removes both afterwards. One test reads the binary log
 * MMBIN.MM through mmread_file and the DATA.FI text. The other checks that without "$m" neither
 * file appears.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/mm.h"
#include "tools/mmdump/mmread.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary mode, so the "\r\n" line endings the tests compare stay as
    // written.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path own_directory()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(std::string(path, n)).parent_path();
}

// Runs the probe with the arguments in dir, its console output going to console; the exit code.
DWORD run_probe(const std::string& arguments, const fs::path& dir, const fs::path& console)
{
    // The handle is made inheritable, and CreateProcessA below passes TRUE for inheritance, so the
    // child can write into the console file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(console.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    std::string command = "\"" + (own_directory() / "mmdebug_probe.exe").string() + "\" " + arguments;
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        dir.string().c_str(), &si, &pi);
    // Only the parent's copy is closed here; the child holds its own inherited handle.
    CloseHandle(out);
    EXPECT_TRUE(started) << command;
    // 0xFFFF is returned when the probe did not start, a code neither test expects.
    if (!started) return 0xFFFF;
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0xFFFF;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

class MmDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        // remove_all clears any directory left by an earlier run with the same process id, since
        // create_directory returns false when the directory already exists.
        dir = fs::temp_directory_path() / ("vel-mmdebug-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(dir);
        ASSERT_TRUE(fs::create_directory(dir));
        console = fs::temp_directory_path() / ("vel-mmdebug-" + std::to_string(GetCurrentProcessId()) + ".out");
    }
    void TearDown() override
    {
        std::error_code ec;
        // These error_code overloads report failures in ec instead of throwing during cleanup.
        fs::remove_all(dir, ec);
        fs::remove(console, ec);
    }
    fs::path dir, console;
};

TEST_F(MmDebug, OverrunAndOpenFileAreLogged)
{
    ASSERT_EQ(run_probe("$m", dir, console), 0u);
    EXPECT_EQ(slurp(console),
              "Statistika otevrenych souboru : DATA.FI\r\n"
              "\r\nStatistika alokace pameti aktivni - spust program VEDE32.EXE !!!\r\n");

    std::vector<mm_event> events;
    ASSERT_TRUE(mmread_file((dir / "MMBIN.MM").string().c_str(), events));
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().type, mm_event_start);
    EXPECT_NE(events.front().context.find("mmdebug_probe.exe $m"), std::string::npos) << events.front().context;
    EXPECT_EQ(events.back().type, mm_event_end);

    const auto alloc = std::find_if(events.begin(), events.end(), [](const mm_event& e) {
        return e.type == mm_event_alloc && e.size == 24 && e.module == "probe.cpp";
    });
    ASSERT_NE(alloc, events.end());
    EXPECT_GT(alloc->line, 0);
    EXPECT_NE(alloc->address, 0u);
    // The free event comes first, then the message about the same block.
    const auto freed = std::find_if(alloc, events.end(), [&](const mm_event& e) {
        return e.type == mm_event_free && e.address == alloc->address;
    });
    ASSERT_NE(freed, events.end());
    // The free event carries the same sequence number as its allocation, which pairs the two.
    EXPECT_EQ(freed->sequence, alloc->sequence);
    EXPECT_EQ(freed->module, "probe.cpp");
    ASSERT_NE(freed + 1, events.end());
    EXPECT_EQ(freed[1].type, mm_event_message);
    EXPECT_EQ(freed[1].address, alloc->address);
    EXPECT_EQ(freed[1].context, "      Chyba! Uvolnovana pamet byla na zacatku nebo konci bloku prepsana");
    // Only that block was damaged.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const mm_event& e) { return e.type == mm_event_message; }),
              1);

    EXPECT_EQ(slurp(dir / "DATA.FI"),
              "Statistika otevrenych souboru\r\n"
              "Otevreni souboru OTEVRENY.TXT v rezimu w+t\r\n"
              "!!! Nebyl uzavren soubor OTEVRENY.TXT\r\n"
              "Konec statistiky otevrenych souboru\r\n");
}

TEST_F(MmDebug, WithoutDollarMNothingIsLogged)
{
    // The probe returns 1 when mm_debug_on() is false after debug_mode_start.
    EXPECT_EQ(run_probe("-r", dir, console), 1u);
    EXPECT_FALSE(fs::exists(dir / "MMBIN.MM"));
    EXPECT_FALSE(fs::exists(dir / "DATA.FI"));
}

}  // namespace
