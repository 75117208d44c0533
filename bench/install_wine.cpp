// The Windows half of install_bench.sh, run under Wine. Each command does one timed run and prints
// one line of figures (seconds, and for the installer its memory in MiB).
//
//   install_wine copy SET OUT            every file of SET copied into OUT by the plain stdio loop
//   install_wine inflate SET OUT         every medium file (*.VK$) of SET inflated into OUT by
//                                        zlib's streaming loop, the other files copied as above
//   install_wine setup EXE SOURCE TARGET the installer EXE driven through its window: SOURCE and
//                                        TARGET typed into its fields, timed from the press of
//                                        Start to the success text in the status line
//   install_wine run PROGRAM [ARGS...]   PROGRAM run to its end and timed (its exit code must be 0)
//   install_wine remove FOLDER PROGRAM [ARGS...]
//                                        an uninstaller run as above, timed until FOLDER is gone:
//                                        the last folders go after the program has ended (its
//                                        batch file, or the copy an NSIS uninstaller runs from)
//
// Paths are Windows paths. OUT and TARGET must not exist yet: the runs are timed into fresh folders.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/media_set.h"
#include "tests/uidriver/uidriver.h"

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

const char main_title[] = "Instalace návrhového systému pro elektroniku VELKAD";
const char main_class[] = "UNI_MAIN_WINDOW";
const wchar_t success_text[] = L"Instalace proběhla úspěšně";
const wchar_t failure_text[] = L"Instalace nebyla úspěšná";
constexpr int source_field = 7;
constexpr int target_field = 10;
constexpr int start_button = 14;
constexpr int desktop_box = 12;
constexpr int status_line_id = 32000;  // its WM_GETTEXT answers the message field
// A single big file is unpacked without a message pump in between: the status line answers late.
constexpr UINT status_answer_ms = 600000;

double since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

bool is_medium_file(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return ext == ".VK$";
}

// The files are listed before the clock starts; making the folders is timed, as the installer
// makes its own.
int run_loop(const char* set, const char* out, bool inflate)
{
    std::vector<fs::path> files;
    long long bytes_in = 0;
    for (const auto& e : fs::recursive_directory_iterator(set))
        if (e.is_regular_file()) {
            files.push_back(fs::relative(e.path(), set));
            bytes_in += static_cast<long long>(e.file_size());
        }
    if (fs::exists(out)) {
        std::fprintf(stderr, "install_wine: %s exists; the loop writes into a fresh folder\n", out);
        return 1;
    }
    const auto start = clock_type::now();
    std::error_code ec;
    fs::create_directories(out, ec);
    // Each folder is made once: a Windows file-system call costs a server round trip under Wine,
    // and the bar should not pay for calls the work does not need.
    fs::path made;
    for (const fs::path& rel : files) {
        const fs::path to = fs::path(out) / rel;
        if (rel.has_parent_path() && rel.parent_path() != made) {
            fs::create_directories(to.parent_path(), ec);
            made = rel.parent_path();
        }
        const std::string from = (fs::path(set) / rel).string();
        const bool ok = inflate && is_medium_file(rel) ? plain_inflate(from, to.string())
                                                       : plain_copy(from, to.string());
        if (!ok) {
            std::fprintf(stderr, "install_wine: failed: %s -> %s\n", from.c_str(), to.string().c_str());
            return 1;
        }
    }
    const double seconds = since(start);
    std::printf("seconds=%.3f files=%zu bytes_in=%lld\n", seconds, files.size(), bytes_in);
    return 0;
}

// Runs the program to its end; 0 on an exit code of 0, else 1 (said on standard error).
int run_to_end(int argc, char** argv)
{
    std::string command;
    for (int i = 0; i < argc; ++i) command += (i ? " " : "") + std::string(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        std::fprintf(stderr, "install_wine: cannot start %s (error %lu)\n", command.c_str(), GetLastError());
        return 1;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (code != 0) {
        std::fprintf(stderr, "install_wine: %s ended with %lu\n", command.c_str(), code);
        return 1;
    }
    return 0;
}

int run_program(int argc, char** argv)
{
    const auto start = clock_type::now();
    if (run_to_end(argc, argv) != 0) return 1;
    std::printf("seconds=%.3f\n", since(start));
    return 0;
}

// Waits for the folder to go, polling often enough that the wait adds next to nothing.
int run_removal(const char* folder, int argc, char** argv)
{
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "install_wine: %s is not there to be removed\n", folder);
        return 1;
    }
    const auto start = clock_type::now();
    if (run_to_end(argc, argv) != 0) return 1;
    const double program_seconds = since(start);
    while (GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES) {
        if (since(start) > 600) {
            std::fprintf(stderr, "install_wine: %s still there after 600 s\n", folder);
            return 1;
        }
        Sleep(2);
    }
    std::printf("seconds=%.3f program_seconds=%.3f\n", since(start), program_seconds);
    return 0;
}

double peak_mib(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    if (!process || !GetProcessMemoryInfo(process, &c, sizeof c)) return -1;
    return c.PeakWorkingSetSize / (1024.0 * 1024.0);
}

// The window stores a path only when its field loses the focus: the field gets the focus, its
// text, then Tab takes the focus on.
void enter_path(uidriver::window& w, int field, const std::string& path)
{
    for (int i = 0; i < 12 && w.focused_id() != field; ++i) {
        w.press(uidriver::key::tab);
        uidriver::poll_until([&] { return w.focused_id() == field; }, milliseconds(500));
    }
    if (w.focused_id() != field) throw uidriver::failure("field " + std::to_string(field) + " never got the focus");
    w.set_text(field, path);
    w.press(uidriver::key::tab);
    uidriver::wait_until([&] { return w.focused_id() != field; }, "the focus to leave field " + std::to_string(field));
    uidriver::wait_until([&] { return w.text(field) == path; }, "field " + std::to_string(field) + " to keep " + path);
}

std::string boxes_text(uidriver::app& a)
{
    std::string text;
    for (const auto& b : a.pending_boxes()) text += " [" + b.title + ": " + b.text + "]";
    return text;
}

int run_setup(const std::string& program, const std::string& source, const std::string& target)
{
    uidriver::app a(program);
    uidriver::window w = a.wait_window(main_title, main_class, milliseconds(60000));
    enter_path(w, source_field, source);
    enter_path(w, target_field, target);
    // No shortcut on the profile's desktop, which Wine links to the host's home.
    if (w.checked(desktop_box)) w.click(desktop_box);
    uidriver::wait_until([&] { return !w.checked(desktop_box); }, "the desktop check box cleared");
    const HWND status = w.control(status_line_id);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, a.pid());
    const double before = peak_mib(process);

    const auto start = clock_type::now();
    w.click(start_button);
    for (;;) {
        wchar_t text[256] = {};
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(status, WM_GETTEXT, sizeof text / sizeof *text, reinterpret_cast<LPARAM>(text),
                                 SMTO_NORMAL, status_answer_ms, &length))
            throw uidriver::failure("the status line did not answer");
        if (std::wcscmp(text, success_text) == 0) break;
        if (std::wcscmp(text, failure_text) == 0 || !a.pending_boxes().empty() || !a.running())
            throw uidriver::failure("the installation did not succeed;" + boxes_text(a));
        Sleep(10);
    }
    const double seconds = since(start);
    const double peak = peak_mib(process);
    if (process) CloseHandle(process);
    std::printf("seconds=%.3f peak_mib=%.1f before_start_mib=%.1f\n", seconds, peak, before);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if ((command == "copy" || command == "inflate") && argc == 4) return run_loop(argv[2], argv[3], command == "inflate");
        if (command == "setup" && argc == 5) return run_setup(argv[2], argv[3], argv[4]);
        if (command == "run" && argc >= 3) return run_program(argc - 2, argv + 2);
        if (command == "remove" && argc >= 4) return run_removal(argv[2], argc - 3, argv + 3);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "install_wine: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: install_wine copy|inflate SET OUT | setup EXE SOURCE TARGET | run PROGRAM [ARGS...] | "
               "remove FOLDER PROGRAM [ARGS...]\n",
               stderr);
    return 2;
}
