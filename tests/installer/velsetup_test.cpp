// The installer end to end: installation sources made by velmedia from the sample product,
// installed by velsetup.exe as a user would drive it, and what the run leaves behind: the tree,
// UNINST.LST record by record, INST.LST line by line, SYSTEM.WCO and the boxes shown on the way.
// run.sh gives each run fresh drives (source, target, a small one) and names them in the
// environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/mm.h"
#include "inst/ifl_write.h"
#include "swin/sbar.h"
#include "tests/demo/screenshot.h"
#include "tests/support/ulist_records.h"
#include "tests/support/winfs.h"
#include "tests/uidriver/uidriver.h"
#include "tools/mmdump/mmread.h"
#include "tools/velmedia/media_maker.h"

namespace {

using uidriver::app;
using uidriver::box;
using uidriver::key;
using uidriver::wait_until;
using uidriver::window;
using namespace std::chrono_literals;

constexpr char main_title[] = "Instalace návrhového systému pro elektroniku VELKAD";
constexpr int id_source = 7, id_source_browse = 8, id_target = 10, id_target_browse = 11;
constexpr int id_desktop = 12, id_quick_launch = 13, id_start = 14, id_end = 15, id_abort = 16;
constexpr int id_first_line = 18;
constexpr int answer_yes = 1, answer_no = 7, answer_ok = 1;
// Limits for a whole run and for what the old uninstaller's batch does at idle priority after it
// has ended: generous, since a loaded machine may not run either for a long time.
constexpr std::chrono::milliseconds run_wait = std::chrono::seconds(300), batch_wait = std::chrono::seconds(300);

const char succeeded[] = "Instalace proběhla úspěšně";
const char failed[] = "Instalace nebyla úspěšná";
const char error_title[] = " Chyba ";
const char query_title[] = "Dotaz";
const char notice_title[] = "Oznámení";

const std::vector<std::string> success_lines = {
    "Instalace systému VELKAD proběhla úspěšně. Další informace o systému najdete v souboru",
    "README.TXT a v systému nápovědy. VELKAD spustíte výběrem z nabídky",
    "\"Start | Programy | VELKAD\" kliknutím na ikonu VELKAD.",
    "Hodně štěstí ve Vaší práci přejí" + std::string(37, ' ') + "Autoři" + std::string(7, ' '),
};

// --- files, texts and the uninstall list (tests/support) ---

using namespace winfs;
using namespace ulist_records;

// The lines of a Windows-1250 text file with CR LF ends, in UTF-8; the last line must end too.
std::vector<std::string> text_lines(const std::string& path)
{
    bool unended = false;
    std::vector<std::string> lines = winfs::text_lines(path, &unended);
    if (unended) ADD_FAILURE() << path << ": the last line has no CR LF";
    return lines;
}

std::vector<record> uninstall_list(const std::string& path)
{
    const read_back list = read_list(path);
    EXPECT_EQ(list.damaged, 0u) << path << " holds damaged records";
    EXPECT_EQ(list.trailing, 0u) << path << " ends with a partial record";
    return list.records;
}

// --- the configuration file: section -> key -> value ---

using config = std::map<std::string, std::map<std::string, std::string>>;

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

config read_config(const std::string& path)
{
    config out;
    std::string section;
    for (const std::string& line : text_lines(path)) {
        if (line.rfind("BEGIN[", 0) == 0 && line.back() == ']') {
            section = line.substr(6, line.size() - 7);
            continue;
        }
        size_t eq = line.find('=');
        if (!section.empty() && eq != std::string::npos)
            out[section][trimmed(line.substr(0, eq))] = trimmed(line.substr(eq + 1));
    }
    return out;
}

// --- the sample product and its installation sources ---

// A file of the installation in disk-list order, as velmedia lists the sample product.
struct entry {
    std::string directory;  // "." for the target itself
    std::string name;
    std::string description;
    std::string relative() const { return directory == "." ? name : directory + "\\" + name; }
};

std::string drive(const char* variable)
{
    const char* letter = std::getenv(variable);
    return letter && *letter ? std::string(letter) + ":" : std::string();
}

std::string host_path(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path[0] == '\\' ? "Z:" + path : path;
}

const std::string samples = host_path(VEL_SAMPLES_DIR);
const std::string velsetup_exe = host_path(VEL_VELSETUP);
const std::string vkd5_exe = host_path(VEL_STANDIN_VKD5);
const std::string config_exe = host_path(VEL_STANDIN_CONFIG);
const std::string velremov_exe = host_path(VEL_VELREMOV);
const std::string planted_library = host_path(VEL_PLANTED_LIBRARY);

struct sources {
    std::string source_drive, target_drive, small_drive, missing_drive;
    std::string product;            // the sample product with its programs
    std::vector<entry> entries;     // its disk list, in order
    std::string plain, packed, disks, big;
    std::string big_tree;           // the product with a folder of large files
    std::vector<entry> big_entries;
};
sources* media = nullptr;

// The descriptions file: relative path (slashes) -> description.
std::map<std::string, std::string> descriptions()
{
    std::map<std::string, std::string> out;
    std::istringstream lines(read_file(samples + "\\popisy.txt"));
    for (std::string line; std::getline(lines, line);) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

int make_set(const std::vector<std::string>& args, std::string* summary)
{
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int status = velmedia_main(static_cast<int>(argv.size()), argv.data(), out, err, false);
    *summary = out.str() + err.str();
    return status;
}

void make_sources()
{
    media = new sources;
    sources& m = *media;
    m.source_drive = drive("VEL_SOURCE_DRIVE");
    m.target_drive = drive("VEL_TARGET_DRIVE");
    m.small_drive = drive("VEL_SMALL_DRIVE");
    m.missing_drive = drive("VEL_MISSING_DRIVE");
    if (m.source_drive.empty() || m.target_drive.empty())
        throw uidriver::failure("no drives: run the test through tests/installer/run.sh");

    // The product as it ships: the sample tree with the uninstaller and stand-ins for the main
    // program and the configuration program, which the installer starts or points at.
    m.product = m.source_drive + "\\PRODUCT";
    copy_tree(samples + "\\product", m.product);
    const std::pair<std::string, const char*> programs[] = {
        {vkd5_exe, "VKD5.EXE"}, {config_exe, "CONFIG.EXE"}, {velremov_exe, "VELREMOV.EXE"}};
    for (const auto& p : programs)
        if (!CopyFileW(wide(p.first).c_str(), wide(m.product + "\\EXE\\" + p.second).c_str(), FALSE))
            throw uidriver::failure("cannot copy " + p.first);
    // Three diskettes: the uninstaller fills the second, the main program and the rest the third.
    const std::string capacity = std::to_string(read_file(velremov_exe).size() + 1024);

    const auto described = descriptions();
    const char* order[] = {"LICENCE.TXT",         "EXE/CONFIG.EXE",       "EXE/PLOSNY.EXE",     "EXE/SCHEMA.EXE",
                           "EXE/VELREMOV.EXE",    "EXE/VKD5.EXE",         "LLIB/POUZDRA.LIB",   "LLIB/SMD.LIB",
                           "PRIKLADY/MŮSTEK.SCH", "PRIKLADY/PRAZDNY.TXT", "PRIKLADY/ZDROJ.PCB", "PRIKLADY/ZDROJ.SCH",
                           "PRIKLADY/ZESIL.SCH",  "SLIB/KONDENZ.LIB",     "SLIB/ODPORY.LIB",    "SLIB/ZAKLAD.LIB"};
    for (std::string path : order) {
        size_t slash = path.find('/');
        m.entries.push_back({slash == std::string::npos ? "." : path.substr(0, slash), path.substr(slash + 1),
                             described.at(path)});
    }

    const std::string readme = samples + "\\README.TXT", describe = samples + "\\popisy.txt";
    make_dirs(m.source_drive + "\\SETS");
    struct set {
        std::string* folder;
        const char* name;
        std::vector<std::string> options;
        const char* summary;  // the start of velmedia's summary line
    };
    const set sets[] = {
        {&m.plain, "PLAIN", {}, "16 entries, 1 medium,"},
        {&m.packed, "PACKED", {"--packed"}, "16 entries, 1 medium,"},
        {&m.disks, "DISKS", {"--capacity", capacity}, "16 entries, 3 media,"},
    };
    for (const set& s : sets) {
        *s.folder = m.source_drive + "\\SETS\\" + s.name;
        std::vector<std::string> args = {m.product, *s.folder, "--readme", readme, "--describe", describe};
        args.insert(args.end(), s.options.begin(), s.options.end());
        std::string summary;
        if (make_set(args, &summary) != 0 || summary.rfind(s.summary, 0) != 0)
            throw uidriver::failure(std::string("velmedia made no set ") + s.name + ": " + summary);
    }

    // The product with enough data that the copy takes a while: forty files of 4 MiB in DATA,
    // which comes right after the files of the target itself.
    m.big_tree = m.source_drive + "\\BIGTREE";
    copy_tree(m.product, m.big_tree);
    make_dirs(m.big_tree + "\\DATA");
    m.big_entries.push_back(m.entries.front());
    std::string block(4 << 20, '\0');
    for (int i = 0; i < 40; ++i) {
        for (size_t at = 0; at < block.size(); at += 4096) block[at] = static_cast<char>('a' + (i + at / 4096) % 26);
        char name[16];
        std::snprintf(name, sizeof name, "BLOK%02d.DAT", i + 1);
        write_file(m.big_tree + "\\DATA\\" + name, block);
        m.big_entries.push_back({"DATA", name, std::string("DATA\\") + name});
    }
    m.big_entries.insert(m.big_entries.end(), m.entries.begin() + 1, m.entries.end());
    m.big = m.source_drive + "\\SETS\\BIG";
    std::string summary;
    if (make_set({m.big_tree, m.big, "--readme", readme, "--describe", describe}, &summary) != 0)
        throw uidriver::failure("velmedia made no big set: " + summary);
}

// The medium file of the entry numbered n (from 1) in the disk list, as velmedia names it.
std::string medium_name(int n) { return media_file_name(n); }

std::string common_programs()
{
    char value[1024] = "";
    DWORD size = sizeof value;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, "Common Programs", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
    }
    std::string folder = from_cp1250(value);
    if (!folder.empty() && folder.back() != '\\') folder += "\\";
    return folder + "VELKAD";
}

// What a run that got past the configuration records, in order (targets end with a backslash).
struct expected_run {
    expected_run(std::string target_, std::vector<entry> entries_, std::string tree_)
        : target(std::move(target_)), entries(std::move(entries_)), tree(std::move(tree_))
    {
    }
    std::string target;
    std::vector<entry> entries;
    std::string tree;  // the product the set was made from
    // Levels of the target path the run had to create, but the target itself.
    std::vector<std::string> created;
    // The target itself was made by the run: only then is it recorded, since the removal clears
    // temporary and database files from the folders it is given.
    bool target_made = true;
    bool packed = false;
    // Entries whose packed file does not unpack: nothing of them is left or recorded.
    std::vector<int> damaged;
    // Entries the user chose to skip: nothing of them is made or recorded.
    std::vector<int> skipped;
    // The document extensions registered, and the shortcuts made besides the Start menu's (on
    // the desktop, in the quick-launch bar), each recorded after the Start menu's.
    std::vector<std::string> extensions = {".d32", ".s32", ".l32"};
    std::vector<std::string> icons;
    // The main program wrote its function list, and the run recorded it (last): a program that
    // ends with a failure may still leave the file, which is then not recorded.
    bool function_list = true;
    bool function_list_recorded = true;
    // Files of the user's in the target, relative to it, which the run leaves alone.
    std::vector<std::string> user_files;
    // The designs folder SYSTEM.WCO names when a taken-over configuration named another one.
    std::string initial_directory;
    bool is(const std::vector<int>& which, size_t index) const
    {
        return std::count(which.begin(), which.end(), static_cast<int>(index)) != 0;
    }
};

std::vector<record> records_before_copy(const expected_run& run)
{
    const std::string& t = run.target;
    std::vector<record> r;
    for (const std::string& level : run.created) r.push_back(dir_record(level));
    r.push_back(file_record(t + "README.TXT"));
    r.push_back(file_record(t + "DISKLIST.LST"));
    for (const entry& e : run.entries)
        if (e.directory != ".") r.push_back(dir_record(t + e.directory));
    r.push_back(dir_record(t + "Navrhy"));
    if (run.target_made) r.push_back(dir_record(t.substr(0, t.size() - 1)));
    return r;
}

std::vector<record> entry_records(const expected_run& run, size_t index)
{
    const entry& e = run.entries[index];
    const std::string& t = run.target;
    if (run.is(run.skipped, index) || run.is(run.damaged, index)) return {};
    if (!run.packed) return {file_record(t + e.relative())};
    std::vector<record> r = {file_record(t + medium_name(static_cast<int>(index) + 1))};
    r.push_back(file_record(t + e.name));
    if (e.directory != ".") r.push_back(file_record(t + e.relative()));
    return r;
}

// Up to the configuration file.
std::vector<record> records_of_success(const expected_run& run)
{
    const std::string& t = run.target;
    std::vector<record> r = records_before_copy(run);
    for (size_t i = 0; i < run.entries.size(); ++i) {
        auto more = entry_records(run, i);
        r.insert(r.end(), more.begin(), more.end());
    }
    r.push_back(file_record(t + "INST.LST"));
    r.push_back(file_record(t + "EXE\\SYSTEM.WCO"));
    return r;
}

// The shell and registry steps after the configuration file.
std::vector<record> records_of_shell_steps(const expected_run& run)
{
    const std::string programs = common_programs();
    std::vector<record> r = {
        dir_record(programs),
        file_record(programs + "\\VELKAD.LNK"),
        file_record(programs + "\\Konfigurace VELKAD.LNK"),
        file_record(programs + "\\Odinstalace VELKAD.LNK"),
    };
    for (const std::string& icon : run.icons) r.push_back(file_record(icon));
    r.push_back(machine_record("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VKD5.EXE"));
    r.push_back(machine_record("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELKAD"));
    for (const std::string& extension : run.extensions) r.push_back(class_record(extension));
    for (const char* below : {"\\Shell\\Open\\command", "\\Shell\\Open", "\\Shell", "\\DefaultIcon", ""})
        for (const char* type : {"d32_file", "s32_file", "l32_file"}) r.push_back(class_record(type + std::string(below)));
    for (const char* key : {"SOFTWARE\\VKD\\VELKAD\\5", "SOFTWARE\\VKD\\VELKAD", "SOFTWARE\\VKD"}) r.push_back(machine_record(key));
    if (run.function_list && run.function_list_recorded) r.push_back(file_record(run.target + "EXE\\PFU_LIST.PFU"));
    return r;
}
std::vector<record> records_of_shell_steps(const std::string& t)
{
    return records_of_shell_steps(expected_run{t, {}, {}});
}

// Every record of a successful run.
std::vector<record> records_of_whole_run(const expected_run& run)
{
    std::vector<record> r = records_of_success(run);
    const std::vector<record> shell = records_of_shell_steps(run);
    r.insert(r.end(), shell.begin(), shell.end());
    return r;
}

std::vector<std::string> inst_lines(const std::string& target, const std::vector<entry>& entries,
                                    const std::vector<int>& left_out = {})
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!std::count(left_out.begin(), left_out.end(), static_cast<int>(i)))
            lines.push_back(target + entries[i].relative() + " " + entries[i].description);
    return lines;
}

// The tree a successful run leaves, relative to the target.
std::vector<std::string> installed_tree(const std::vector<entry>& entries)
{
    std::vector<std::string> out = {"EXE\\SYSTEM.WCO", "INST.LST", "Navrhy\\", "README.TXT", "UNINST.LST"};
    for (const entry& e : entries) {
        out.push_back(e.relative());
        if (e.directory != ".") out.push_back(e.directory + "\\");
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

template <typename T>
std::string listing(const std::vector<T>& items)
{
    std::ostringstream out;
    for (const T& item : items) out << "\n  " << item;
    return out.str();
}

// A text value of the registry, empty when missing.
std::string registry_text(HKEY root, const char* key, const char* value)
{
    char data[1024] = "";
    DWORD size = sizeof data - 1;
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return "";
    if (RegQueryValueExA(opened, value, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        data[0] = '\0';
    RegCloseKey(opened);
    return from_cp1250(data);
}

// What the guards below change in the shared prefix is marked there until it is undone, so that
// a run killed by its time limit is undone by the next run's start (undo_what_a_killed_run_left).
const char wine_key[] = "Software\\Wine";
const char saved_version[] = "Version.vel";  // the value Version had, "" for none
const char help_runtime_aside[] = "\\hhctrl.ocx.vel";
const char* const overridden_programs[] = {"CONFIG.EXE", "velsetup.exe"};

std::string help_runtime_path()
{
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\hhctrl.ocx";
}

void set_text_value(HKEY key, const char* name, const std::string& text)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

// Puts the Windows version back from its mark.
void restore_wine_version()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, wine_key, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char old[256] = "";
    DWORD size = sizeof old - 1;
    if (RegQueryValueExA(key, saved_version, nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS) {
        if (old[0])
            set_text_value(key, "Version", old);
        else
            RegDeleteValueA(key, "Version");
        RegDeleteValueA(key, saved_version);
    }
    RegCloseKey(key);
}

// The help runtime back in the system directory.
void restore_help_runtime()
{
    const std::string path = help_runtime_path(), away = path.substr(0, path.size() - 11) + help_runtime_aside;
    if (!exists(away)) return;
    if (!exists(path)) MoveFileA(away.c_str(), path.c_str());
}

void remove_dll_overrides(const std::string& program)
{
    const std::string key = "Software\\Wine\\AppDefaults\\" + program;
    RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

std::string quick_launch_folder();

void undo_what_a_killed_run_left()
{
    restore_wine_version();
    restore_help_runtime();
    for (const char* program : overridden_programs) remove_dll_overrides(program);
    // The quick-launch case makes the folder the profile does not have; left empty, it is ours.
    const std::string folder = quick_launch_folder();
    if (!folder.empty() && names_in(folder).empty()) {
        RemoveDirectoryW(wide(folder).c_str());
        RemoveDirectoryW(wide(folder.substr(0, folder.rfind('\\'))).c_str());
    }
}

// The profile's quick-launch folder, "" when the profile names no AppData.
std::string quick_launch_folder()
{
    const std::string app_data =
        registry_text(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
    return app_data.empty() ? "" : app_data + "\\Microsoft\\Internet Explorer\\Quick Launch";
}

// The Windows version Wine reports to programs started while the guard lives.
class wine_version {
public:
    explicit wine_version(const char* version)
    {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, wine_key, 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
            throw uidriver::failure("no key HKCU\\Software\\Wine");
        set_text_value(key_, saved_version, registry_text(HKEY_CURRENT_USER, wine_key, "Version"));
        set_text_value(key_, "Version", version);
    }
    ~wine_version()
    {
        RegCloseKey(key_);
        restore_wine_version();
    }
    wine_version(const wine_version&) = delete;
    wine_version& operator=(const wine_version&) = delete;
private:
    HKEY key_ = nullptr;
};

// The HTML Help runtime moved out of the system directory while the guard lives.
class help_runtime_away {
public:
    help_runtime_away()
    {
        const std::string path = help_runtime_path();
        away_ = path.substr(0, path.size() - 11) + help_runtime_aside;
        if (!MoveFileA(path.c_str(), away_.c_str())) throw uidriver::failure("cannot move " + path);
    }
    ~help_runtime_away() { restore_help_runtime(); }
    help_runtime_away(const help_runtime_away&) = delete;
    help_runtime_away& operator=(const help_runtime_away&) = delete;
    const std::string& runtime() const { return away_; }
private:
    std::string away_;
};

// An environment variable of this process and the programs it starts while the guard lives;
// the value it had comes back after.
class environment_value {
public:
    environment_value(const char* name, const char* value) : name_(name)
    {
        char old[4096];
        const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
        had_ = length > 0 && length < sizeof old;
        if (had_) old_ = old;
        SetEnvironmentVariableA(name, value);
    }
    ~environment_value() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    environment_value(const environment_value&) = delete;
    environment_value& operator=(const environment_value&) = delete;
private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Wine told to prefer a library's native copy to its own for one program, while the guard lives.
class native_preferred {
public:
    // The program must be one of overridden_programs, which a new run cleans up after.
    native_preferred(const std::string& program, const char* library)
        : program_(program), key_("Software\\Wine\\AppDefaults\\" + program)
    {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            throw uidriver::failure("cannot make the key " + key_);
        const char order[] = "native,builtin";
        RegSetValueExA(key, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
        RegCloseKey(key);
    }
    ~native_preferred() { remove_dll_overrides(program_); }
    native_preferred(const native_preferred&) = delete;
    native_preferred& operator=(const native_preferred&) = delete;
private:
    std::string program_, key_;
};

// --- the installer as the user drives it ---

class Installer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        undo_what_a_killed_run_left();
        if (!media) make_sources();
    }

    void SetUp() override
    {
        target_root = media->target_drive + "\\";
        empty_folder(media->target_drive);
    }

    std::string target_root;
    std::unique_ptr<app> program;
    window main;
    bool quick_launch_offered = false;  // item 13 enabled when the window opened

    // Starts the installer; it opens with the desktop check box cleared, so that no test writes
    // into the profile's real desktop folder.
    void start(const std::vector<std::string>& args = {}, const std::string& installer = velsetup_exe,
               const std::string& workdir = {})
    {
        program = std::make_unique<app>(installer, args, workdir);
        main = program->wait_window(main_title, "UNI_MAIN_WINDOW");
        expect_focus(id_source);
        quick_launch_offered = main.enabled(id_quick_launch);
        if (main.checked(id_desktop)) {
            main.click(id_desktop);
            wait_until([&] { return !main.checked(id_desktop); }, "the desktop check box cleared");
        }
    }

    void expect_focus(int id)
    {
        wait_until([&] { return main.focused_id() == id; }, "the focus on item " + std::to_string(id));
    }

    // Types a path into field 7 or 10 and leaves the field, as a user does; the field then shows
    // what the installer keeps.
    void type_path(int id, const std::string& text, const std::string& kept)
    {
        main.alt(id == id_source ? 'Z' : 'C');
        expect_focus(id);
        main.set_text(id, text);
        main.press(key::tab);
        wait_until([&] { return main.focused_id() != id && main.text(id) == kept; },
                   "field " + std::to_string(id) + " showing \"" + kept + "\" after \"" + text + "\"");
    }

    void choose(const std::string& source, const std::string& target)
    {
        type_path(id_source, source, source);
        type_path(id_target, target, target);
    }

    // "" while the installer does not answer: it dispatches no messages while it waits for a
    // program it started (the old uninstaller, the main program writing its list).
    std::string status()
    {
        try {
            return main.text(sbar_window_id);
        } catch (const uidriver::failure&) {
            if (!program->running()) throw;
            return "";
        }
    }

    // What fields 1 and 2 of the status line (the copy's progress) show, as the pixels in the
    // colour of text, one character for each ('1' ink, '0' none): the line answers only field 0
    // as its window text, so the screen is read. Fields lie from the right: the size grip, the
    // clock (160 pixels), field 2 and field 1 (100 each). Pixels of another colour (a bar drawn
    // behind the figures, say) do not count.
    struct field_ink {
        std::string field1, field2;
        int count1() const { return static_cast<int>(std::count(field1.begin(), field1.end(), '1')); }
        int count2() const { return static_cast<int>(std::count(field2.begin(), field2.end(), '1')); }
    };
    field_ink progress_ink()
    {
        HWND bar = main.control(sbar_window_id);
        main.wait_painted();
        screen_image image = capture_window(bar);
        RECT frame, client;
        GetWindowRect(bar, &frame);
        GetClientRect(bar, &client);
        POINT origin{0, 0};
        ClientToScreen(bar, &origin);
        const int dx = origin.x - frame.left, dy = origin.y - frame.top;
        const int edge3 = client.right - GetSystemMetrics(SM_CXVSCROLL) - 160, edge2 = edge3 - 100, edge1 = edge2 - 100;
        const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
        auto read = [&](int left, int right) {
            std::string pixels;
            for (int y = client.top + 4; y < client.bottom - 4; ++y)
                for (int x = left + 4; x < right - 4; ++x) pixels += image.pixel(dx + x, dy + y) == ink ? '1' : '0';
            return pixels;
        };
        return {read(edge1, edge2), read(edge2, edge3)};
    }
    void expect_progress_shown()
    {
        const field_ink ink = progress_ink();
        EXPECT_GT(ink.count1(), 0) << "no entry count in the status line";
        EXPECT_GT(ink.count2(), 0) << "no percentage in the status line";
    }
    void expect_progress_cleared()
    {
        const field_ink ink = progress_ink();
        EXPECT_EQ(ink.count1(), 0) << "the entry count left in the status line";
        EXPECT_EQ(ink.count2(), 0) << "the percentage left in the status line";
    }

    void expect_outcome(const char* outcome, std::chrono::milliseconds limit = run_wait)
    {
        wait_until([&] { return status() == outcome; }, std::string("the status line showing \"") + outcome + "\"",
                   limit);
    }

    void answer(const char* title, const std::string& text, int button)
    {
        window b = program->expect_box(title, text);
        b.click(button);
        program->wait_gone(b);
    }

    void expect_boxes(const std::vector<box>& boxes)
    {
        program->expect_no_pending_boxes();
        EXPECT_EQ(program->transcript(), boxes);
    }

    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.push_back(main.text(id_first_line + i));
        return out;
    }

    // The lines the copy step shows for the entry it is at; the fourth stays empty.
    static std::vector<std::string> entry_lines(const std::string& target, const entry& e, int disk)
    {
        return {"Instaluje se  : " + target + e.relative(), "Popis souboru : " + e.description,
                "Číslo diskety : " + std::to_string(disk), ""};
    }

    // Which of the window's inputs take input, in the order 7, 8, 10, 11, 12, 14, 15, 16.
    std::string enabled_inputs()
    {
        std::string out;
        for (int id : {id_source, id_source_browse, id_target, id_target_browse, id_desktop, id_start, id_end, id_abort})
            out += main.enabled(id) ? '1' : '0';
        return out;
    }

    // The window sets the status line first, then the rest.
    void expect_finished()
    {
        wait_until([&] { return enabled_inputs() == "00000010"; }, "only \"&Konec\" enabled");
        EXPECT_FALSE(main.enabled(id_quick_launch));
        EXPECT_EQ(lines(), success_lines);
        expect_focus(id_end);
    }

    // Back to where the user started; the quick-launch box only if it was offered then.
    void expect_ready_after_failure()
    {
        wait_until([&] { return enabled_inputs() == "11111110"; }, "the inputs enabled again");
        EXPECT_EQ(main.enabled(id_quick_launch), quick_launch_offered);
        EXPECT_EQ(lines(), std::vector<std::string>(4, ""));
    }

    // While the sequence runs, only the abort button takes input.
    void expect_running()
    {
        EXPECT_EQ(enabled_inputs(), "00000001");
        EXPECT_FALSE(main.enabled(id_quick_launch));
    }

    // Everything a successful run leaves behind, exactly: the tree of the target (nothing more,
    // nothing less), each file's bytes, INST.LST line by line, UNINST.LST record by record to its
    // end, and the paths in SYSTEM.WCO.
    void expect_installed(const expected_run& run)
    {
        const std::string& t = run.target;
        std::vector<std::string> want = installed_tree(run.entries);
        for (int i : run.damaged) want.erase(std::remove(want.begin(), want.end(), run.entries[i].relative()), want.end());
        for (int i : run.skipped) want.erase(std::remove(want.begin(), want.end(), run.entries[i].relative()), want.end());
        if (run.function_list) want.push_back("EXE\\PFU_LIST.PFU");
        want.insert(want.end(), run.user_files.begin(), run.user_files.end());
        std::sort(want.begin(), want.end());
        const std::vector<std::string> got_tree = tree(t);
        EXPECT_EQ(got_tree, want) << "installed:" << listing(got_tree);

        for (size_t i = 0; i < run.entries.size(); ++i) {
            if (run.is(run.damaged, i) || run.is(run.skipped, i)) continue;
            const entry& e = run.entries[i];
            EXPECT_EQ(read_file(t + e.relative()), read_file(run.tree + "\\" + e.relative())) << e.relative();
        }
        EXPECT_EQ(read_file(t + "README.TXT"), read_file(samples + "\\README.TXT"));
        std::vector<int> left_out = run.damaged;
        left_out.insert(left_out.end(), run.skipped.begin(), run.skipped.end());
        EXPECT_EQ(text_lines(t + "INST.LST"), inst_lines(t, run.entries, left_out));
        const std::vector<record> got = uninstall_list(t + "UNINST.LST");
        EXPECT_EQ(got, records_of_whole_run(run)) << "UNINST.LST:" << listing(got);

        config c = read_config(t + "EXE\\SYSTEM.WCO");
        struct path_key {
            const char* section;
            const char* key;
            std::string value;
        };
        const path_key keys[] = {
            {"CO_common", "system_path", t.substr(2)},
            {"CO_common", "initial_directory", run.initial_directory.empty() ? t + "Navrhy" : run.initial_directory},
            {"CO_schematic", "schema_default_library_path", t + "SLIB\\"},
            {"CO_layout", "layout_default_library_path", t + "LLIB\\"},
            {"CO_edit", "edit_default_library_path", t + "ELIB\\"},
            {"CO_simulator", "default_model_library_path", t + "MLIB\\"},
        };
        for (const path_key& k : keys) EXPECT_EQ(c[k.section][k.key], k.value) << k.section << " " << k.key;
    }

    // One exact check of a successful run: the boxes it showed, in order and nothing else, the
    // finished window and everything it left behind.
    void expect_run(const expected_run& run, const std::vector<box>& boxes)
    {
        expect_boxes(boxes);
        expect_finished();
        expect_installed(run);
    }

    // Presses the abort button once the copy step has reached the large files, so that the press
    // is seen by one of its polls and not by an earlier step's.
    void abort_while_copying()
    {
        wait_until([&] { return main.text(id_first_line).find("\\DATA\\BLOK") != std::string::npos; },
                   "the copy step at the large files", run_wait);
        main.click(id_abort);
    }

    void expect_target_refused(const std::string& target, const std::string& message);

    // A picture of the whole window for the record (build/screens/).
    void keep_picture(const char* name)
    {
        main.wait_painted();
        EXPECT_TRUE(save_png(capture_window(main.hwnd()), VEL_SCREENS_DIR, name)) << name;
    }

    void finish_with_enter()
    {
        main.press(key::enter);
        EXPECT_EQ(program->wait_exit(), 0);
    }
};

// A box the run shows and the button the user answers it with.
struct answered {
    box shown;
    int button;
};

// A copy of a set in a folder of its own, for a case that damages it.
std::string copy_of_set(const std::string& set, const char* name)
{
    const std::string copy = media->source_drive + "\\SETS\\" + name;
    if (is_dir(copy)) empty_folder(copy);
    copy_tree(set, copy);
    return copy;
}

// Runs that succeed, each checked exactly: the boxes, the finished window, the tree, INST.LST,
// UNINST.LST to its end and SYSTEM.WCO. A packed set unpacks in the root and moves each file
// into its directory; missing levels of the target are made and recorded first (the existing
// one is not); a packed file that is no zlib stream and one cut short are each reported and left
// packed; a file missing from a medium that is the right one may be skipped.
TEST_F(Installer, SuccessfulRunsLeaveExactlyWhatTheyRecord)
{
    const int garbage = 0;  // LICENCE.TXT
    const int cut = 7;      // LLIB\SMD.LIB
    const std::string bad_data = "Komprese/dekomprese dat - chyba ve vstupních datech";
    const std::string short_data = "Komprese/dekomprese dat - nepostačující buffer";
    struct success_case {
        const char* name;
        std::function<std::string()> set;  // makes the set when needed
        std::string target;                // below the target drive's root
        std::vector<std::string> before;   // folders there before the run, below the root
        std::function<std::vector<answered>(const std::string& set)> boxes;
        std::function<void(expected_run*)> expect;
    };
    const auto no_boxes = [](const std::string&) { return std::vector<answered>{}; };
    const success_case cases[] = {
        {"plain set", [] { return media->plain; }, "VKD5\\", {}, no_boxes, [](expected_run*) {}},
        {"packed set", [] { return media->packed; }, "VKD5\\", {}, no_boxes, [](expected_run* run) { run->packed = true; }},
        {"missing levels of the target", [] { return media->plain; }, "A\\B\\C\\", {"A"}, no_boxes,
         [&](expected_run* run) { run->created = {target_root + "A\\B"}; }},
        {"damaged packed files",
         [&] {
             const std::string set = copy_of_set(media->packed, "DAMAGED");
             write_file(set + "\\" + medium_name(garbage + 1), "to není zlib\r\n");
             const std::string packed = read_file(set + "\\" + medium_name(cut + 1));
             write_file(set + "\\" + medium_name(cut + 1), packed.substr(0, packed.size() / 2));
             return set;
         },
         "VKD5\\", {},
         [&](const std::string&) {
             return std::vector<answered>{{{error_title, bad_data}, answer_ok}, {{error_title, short_data}, answer_ok}};
         },
         [&](expected_run* run) {
             run->packed = true;
             run->damaged = {garbage, cut};
         }},
        {"a file missing from the right medium, skipped",
         [&] {
             const std::string set = copy_of_set(media->plain, "SKIP");
             if (!DeleteFileW(wide(set + "\\" + medium_name(cut + 1)).c_str())) throw uidriver::failure("cannot delete");
             return set;
         },
         "VKD5\\", {},
         // Asked for the medium the entry names, which is in; then whether to skip the file.
         [&](const std::string& set) {
             return std::vector<answered>{
                 {{notice_title, "Vlož DISK1"}, answer_ok},
                 {{query_title, "Soubor " + set + "\\" + medium_name(cut + 1) + " nenalezen, vynechat"}, answer_yes}};
         },
         [&](expected_run* run) { run->skipped = {cut}; }},
    };
    for (const success_case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_folder(media->target_drive);
        for (const std::string& folder : c.before) make_dirs(target_root + folder);
        const std::string set = c.set();
        const std::string target = target_root + c.target;
        start();
        choose(set + "\\", target);
        main.click(id_start);
        std::vector<box> shown;
        for (const answered& a : c.boxes(set)) {
            answer(a.shown.title.c_str(), a.shown.text, a.button);
            shown.push_back(a.shown);
        }
        expect_outcome(succeeded);
        expected_run run{target, media->entries, media->product};
        c.expect(&run);
        expect_run(run, shown);
        EXPECT_EQ(status(), succeeded);
        expect_progress_cleared();
        // Only "&Konec" is left: Enter presses it.
        finish_with_enter();
    }
}

TEST_F(Installer, DiskettesAreAskedForByNumberAndAWrongOneIsRefused)
{
    // The source field names a drive folder; "inserting" a diskette puts its files there.
    const std::string drive = media->source_drive + "\\MECHANIKA";
    make_dirs(drive);
    empty_folder(drive);
    auto insert = [&](int disk) {
        empty_folder(drive);
        copy_tree(media->disks + "\\DISK" + std::to_string(disk), drive);
    };
    insert(1);
    start();
    const std::string target = target_root + "VKD5\\";
    choose(drive + "\\", target);
    main.click(id_start);
    // The first entry of the second diskette is missing; diskette 1 is still in: refused, and
    // asked again.
    window first = program->expect_box(notice_title, "Vlož DISK2");
    // The second diskette's first medium file (00005.VK$, say) is the entry asked for.
    const int asked = std::atoi(names_in(media->disks + "\\DISK2").front().c_str());
    ASSERT_GT(asked, 1);
    EXPECT_EQ(lines(), entry_lines(target, media->entries[asked - 1], 2));
    // The copy's figures while the run waits for a diskette; they must have moved on by the time
    // it waits for the next one.
    const field_ink at_disk2 = progress_ink();
    EXPECT_GT(at_disk2.count1(), 0) << "no entry count in the status line";
    EXPECT_GT(at_disk2.count2(), 0) << "no percentage in the status line";
    first.click(answer_ok);
    program->wait_gone(first);
    answer(error_title, "Nesprávná disketa", answer_ok);
    answer(query_title, "Zkusit znovu", answer_yes);
    window notice = program->expect_box(notice_title, "Vlož DISK2");
    insert(2);
    // The figures are shown at most every 100 ms; answered later than that, the next file shows.
    Sleep(250);
    notice.click(answer_ok);
    program->wait_gone(notice);
    notice = program->expect_box(notice_title, "Vlož DISK3");
    const field_ink at_disk3 = progress_ink();
    EXPECT_NE(at_disk3.field1, at_disk2.field1) << "the entry count did not change over the second diskette";
    EXPECT_NE(at_disk3.field2, at_disk2.field2) << "the percentage did not change over the second diskette";
    insert(3);
    notice.click(answer_ok);
    program->wait_gone(notice);
    expect_outcome(succeeded);
    expect_boxes({{notice_title, "Vlož DISK2"},
                  {error_title, "Nesprávná disketa"},
                  {query_title, "Zkusit znovu"},
                  {notice_title, "Vlož DISK2"},
                  {notice_title, "Vlož DISK3"}});
    expect_finished();
    expect_installed({target, media->entries, media->product});
    finish_with_enter();
}

TEST_F(Installer, DecliningToRetryAMissingDisketteFailsTheRun)
{
    const std::string drive = media->source_drive + "\\MECHANIKA";
    make_dirs(drive);
    empty_folder(drive);
    copy_tree(media->disks + "\\DISK1", drive);
    start();
    const std::string target = target_root + "VKD5\\";
    choose(drive + "\\", target);
    main.click(id_start);
    answer(notice_title, "Vlož DISK2", answer_ok);
    answer(error_title, "Nesprávná disketa", answer_ok);
    answer(query_title, "Zkusit znovu", answer_no);
    expect_outcome(failed);
    expect_boxes({{notice_title, "Vlož DISK2"}, {error_title, "Nesprávná disketa"}, {query_title, "Zkusit znovu"}});
    expect_ready_after_failure();
    // The copy step failed: INST.LST holds the first diskette's entries, the disk list stays,
    // and nothing after the copy step is made.
    std::vector<std::string> lines = text_lines(target + "INST.LST");
    const std::vector<std::string> all = inst_lines(target, media->entries);
    ASSERT_FALSE(lines.empty());
    ASSERT_LT(lines.size(), all.size());
    EXPECT_EQ(lines, std::vector<std::string>(all.begin(), all.begin() + lines.size()));
    EXPECT_TRUE(exists(target + "DISKLIST.LST"));
    EXPECT_FALSE(exists(target + "EXE\\SYSTEM.WCO"));
    std::vector<record> got = uninstall_list(target + "UNINST.LST");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), file_record(target + "INST.LST"));
}

// The abort button during the copy: "Ne" goes on to the end, "Ano" ends the run as failed with
// the file being copied recorded but not listed.
TEST_F(Installer, AbortDuringTheCopyAnsweredNoGoesOn)
{
    start();
    const std::string target = target_root + "VKD5\\";
    choose(media->big + "\\", target);
    keep_picture("velsetup_ready.png");
    main.click(id_start);
    abort_while_copying();
    window query = program->expect_box(query_title, "Přerušit instalaci ?");
    expect_progress_shown();
    expect_running();
    keep_picture("velsetup_running.png");
    query.click(answer_no);
    program->wait_gone(query);
    expect_outcome(succeeded);
    expect_boxes({{query_title, "Přerušit instalaci ?"}});
    expect_finished();
    keep_picture("velsetup_finished.png");
    expect_progress_cleared();
    expect_installed({target, media->big_entries, media->big_tree});
    finish_with_enter();
}

TEST_F(Installer, AbortDuringTheCopyAnsweredYesEndsTheRun)
{
    start();
    const std::string target = target_root + "VKD5\\";
    choose(media->big + "\\", target);
    main.click(id_start);
    abort_while_copying();
    window query = program->expect_box(query_title, "Přerušit instalaci ?");
    expect_progress_shown();
    expect_running();
    const std::vector<std::string> shown = lines();
    query.click(answer_yes);
    program->wait_gone(query);
    expect_outcome(failed);
    expect_boxes({{query_title, "Přerušit instalaci ?"}});
    expect_ready_after_failure();
    expect_progress_cleared();

    const std::vector<std::string> listed = text_lines(target + "INST.LST");
    const std::vector<std::string> all = inst_lines(target, media->big_entries);
    ASSERT_LT(listed.size(), all.size()) << "the abort came too late to be tested";
    EXPECT_EQ(listed, std::vector<std::string>(all.begin(), all.begin() + listed.size()));
    // Every file copied is recorded; the one copied when the abort was seen is not listed.
    expected_run run{target, media->big_entries, media->big_tree};
    std::vector<record> want = records_before_copy(run);
    const size_t before = want.size();
    std::vector<record> got = uninstall_list(target + "UNINST.LST");
    ASSERT_GE(got.size(), before + listed.size() + 1);
    const size_t copied = got.size() - before - 1;
    EXPECT_TRUE(copied == listed.size() || copied == listed.size() + 1) << copied << " copied, " << listed.size()
                                                                      << " listed";
    for (size_t i = 0; i < copied; ++i) want.push_back(file_record(target + media->big_entries[i].relative()));
    want.push_back(file_record(target + "INST.LST"));
    EXPECT_EQ(got, want) << "UNINST.LST:" << listing(got);
    // The question came at the entry after the last one listed.
    EXPECT_EQ(shown, entry_lines(target, media->big_entries[listed.size()], 1));
    // Nothing is installed that is not recorded.
    size_t installed = 0;
    for (const entry& e : media->big_entries) installed += exists(target + e.relative());
    EXPECT_EQ(installed, copied);
    EXPECT_TRUE(exists(target + "DISKLIST.LST"));
    EXPECT_FALSE(exists(target + "EXE\\SYSTEM.WCO"));
}

// Files of the installation already in the target: one question; "Ne" leaves every one, and a
// second run of the same window, answered "Ano", installs over them with a new uninstall list.
TEST_F(Installer, ExistingFilesAreAskedForOnceAndASecondRunFollowsAFailedOne)
{
    const std::string target = target_root + "VKD5\\";
    make_dirs(target + "EXE");
    const std::string old_files[] = {target + "LICENCE.TXT", target + "EXE\\CONFIG.EXE", target + "EXE\\VKD5.EXE"};
    for (const std::string& f : old_files) write_file(f, "stará verze\r\n");
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    const std::string question = "Existující soubory budou přepsány, pokračovat";
    answer(query_title, question, answer_no);
    expect_outcome(failed);
    expect_boxes({{query_title, question}});
    expect_ready_after_failure();
    for (const std::string& f : old_files) EXPECT_EQ(read_file(f), "stará verze\r\n") << f;
    EXPECT_FALSE(exists(target + "INST.LST"));
    expected_run run{target, media->entries, media->product};
    run.target_made = false;  // the user's folder
    EXPECT_EQ(uninstall_list(target + "UNINST.LST"), records_before_copy(run));

    main.click(id_start);
    answer(query_title, question, answer_yes);
    expect_outcome(succeeded);
    expect_boxes({{query_title, question}, {query_title, question}});
    expect_finished();
    expect_installed(run);
    finish_with_enter();
}

// A previous installation at the target: declined, nothing happens; accepted, its configuration
// is taken over, its own uninstaller removes it, and the new installation takes its place.
TEST_F(Installer, APreviousInstallationIsRemovedByItsOwnUninstallerFirst)
{
    const std::string target = target_root + "VKD5\\";
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    finish_with_enter();
    // The user's own design and setting.
    write_file(target + "Navrhy\\zesilovac.sch", "návrh uživatele\r\n");
    const std::string wco = target + "EXE\\SYSTEM.WCO";
    std::string old_config = read_file(wco);
    const std::string old_dir = target + "Navrhy", own_dir = target_root + "MOJE\\Navrhy";
    ASSERT_NE(old_config.find(old_dir), std::string::npos);
    old_config.replace(old_config.find(old_dir), old_dir.size(), own_dir);
    write_file(wco, old_config);

    start();
    choose(media->plain + "\\", target);
    const std::string previous =
        "Na cílové cestě byla nalezena předchozí instalace VELKAD.\n"
        "Před novou instalací je třeba minulou odstranit. Pokračovat?";
    const std::string take_over =
        "Pro novou instalaci může být převzata systémová konfigurace\n"
        "z předchozí instalace VELKAD. Má se převzít systémová\n"
        "konfigurace z předchozí instalace?";
    main.click(id_start);
    answer(query_title, previous, answer_no);
    expect_outcome(failed);
    expect_ready_after_failure();
    EXPECT_EQ(read_file(wco), old_config);

    main.click(id_start);
    answer(query_title, previous, answer_yes);
    answer(query_title, take_over, answer_yes);
    // The old uninstaller ends itself; its batch file removes the uninstaller's own program once
    // it has ended, which may come after the new run has looked for existing files.
    std::vector<box> boxes = {{query_title, previous}, {query_title, previous}, {query_title, take_over}};
    const std::string existing = "Existující soubory budou přepsány, pokračovat";
    wait_until(
        [&] {
            if (!program->pending_boxes().empty()) {
                window b = program->next_box();
                boxes.push_back(program->transcript().back());
                b.click(answer_yes);
                program->wait_gone(b);
            }
            return status() == succeeded || status() == failed;
        },
        "the end of the second run", run_wait);
    EXPECT_EQ(status(), succeeded);
    // The run waits for the old uninstaller's batch: no file of the old installation is left
    // for it to find in the way.
    EXPECT_EQ(program->transcript(), std::vector<box>(boxes.begin(), boxes.begin() + 3));
    expect_finished();

    // The user's design kept the old target, so the new run did not make it.
    expected_run run{target, media->entries, media->product};
    run.target_made = false;
    run.user_files = {"Navrhy\\zesilovac.sch"};
    run.initial_directory = own_dir;
    expect_installed(run);
    // The taken-over setting stays; the installation's own paths are set again.
    config c = read_config(wco);
    EXPECT_EQ(c["CO_common"]["initial_directory"], own_dir);
    EXPECT_EQ(c["CO_common"]["system_path"], "\\VKD5\\");
    finish_with_enter();
}

// A target the run cannot use is refused with one error, and the window is ready again.
void Installer::expect_target_refused(const std::string& target, const std::string& message)
{
    start();
    type_path(id_source, media->plain + "\\", media->plain + "\\");
    type_path(id_target, target, target);
    main.click(id_start);
    answer(error_title, message, answer_ok);
    expect_outcome(failed);
    expect_boxes({{error_title, message}});
    expect_ready_after_failure();
}

TEST_F(Installer, AMissingDriveIsRefused)
{
    if (media->missing_drive.empty()) GTEST_SKIP() << "every letter run.sh tries has a drive";
    ASSERT_EQ(GetDriveTypeA((media->missing_drive + "\\").c_str()), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    expect_target_refused(media->missing_drive + "\\VKD5\\", "Nelze najít disk " + media->missing_drive.substr(0, 1) + ":");
}

TEST_F(Installer, ADriveWithoutRoomIsRefused)
{
    if (media->small_drive.empty()) GTEST_SKIP() << "not root: no small tmpfs drive to run out of room on";
    // What the check needs: a cluster more than the whole clusters of each file, and the reserve.
    DWORD sectors, bytes, free_clusters, clusters;
    ASSERT_TRUE(GetDiskFreeSpaceA((media->small_drive + "\\").c_str(), &sectors, &bytes, &free_clusters, &clusters));
    const unsigned long c = sectors * bytes;
    unsigned long needed = 1000000;
    for (const entry& e : media->entries) {
        const unsigned long size = static_cast<unsigned long>(read_file(media->product + "\\" + e.relative()).size());
        needed += c * (size / c + 1);
    }
    expect_target_refused(media->small_drive + "\\VKD5\\", "Málo místa na disku, je třeba " + std::to_string(needed) + " B");
}

// The main program may come under another name, in either case; it is installed as VKD5.EXE,
// recorded under both names, and INST.LST keeps the name the list gives.
TEST_F(Installer, AnAlternativeMainProgramIsInstalledAsVKD5)
{
    const std::string product = media->source_drive + "\\QDXTREE", set = media->source_drive + "\\SETS\\QDX";
    for (const std::string& folder : {product, set})
        if (is_dir(folder)) empty_folder(folder);
    copy_tree(media->product, product);
    ASSERT_TRUE(MoveFileW(wide(product + "\\EXE\\VKD5.EXE").c_str(), wide(product + "\\EXE\\qdxall.exe").c_str()));
    std::string summary;
    ASSERT_EQ(make_set({product, set, "--readme", samples + "\\README.TXT"}, &summary), 0) << summary;
    // Without descriptions each file is described by its path; qdxall.exe sorts after PLOSNY.EXE.
    std::vector<entry> entries;
    for (const entry& e : media->entries) {
        if (e.name == "VKD5.EXE") continue;
        entries.push_back(e);
        if (e.name == "PLOSNY.EXE") entries.push_back({"EXE", "qdxall.exe", ""});
    }
    for (entry& e : entries) e.description = e.relative();

    start();
    const std::string target = target_root + "VKD5\\";
    choose(set + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_boxes({});
    expect_finished();

    std::vector<std::string> want = installed_tree(entries);
    std::replace(want.begin(), want.end(), std::string("EXE\\qdxall.exe"), std::string("EXE\\VKD5.EXE"));
    want.push_back("EXE\\PFU_LIST.PFU");  // the renamed program wrote its function list
    std::sort(want.begin(), want.end());
    EXPECT_EQ(tree(target), want) << "installed:" << listing(tree(target));
    EXPECT_EQ(read_file(target + "EXE\\VKD5.EXE"), read_file(vkd5_exe));
    EXPECT_EQ(text_lines(target + "INST.LST"), inst_lines(target, entries));

    std::vector<record> records = records_of_success({target, entries, product});
    const record renamed = file_record(target + "EXE\\qdxall.exe");
    auto at = std::find(records.begin(), records.end(), renamed);
    ASSERT_NE(at, records.end());
    records.insert(at + 1, file_record(target + "EXE\\VKD5.EXE"));
    const std::vector<record> shell = records_of_shell_steps(target);
    records.insert(records.end(), shell.begin(), shell.end());
    const std::vector<record> got = uninstall_list(target + "UNINST.LST");
    EXPECT_EQ(got, records) << "UNINST.LST:" << listing(got);
    finish_with_enter();
}

// A disk list made by hand whose second entry would land beside the target, not in it.
TEST_F(Installer, AnEntryOutsideTheTargetIsRefusedBeforeAnythingIsMade)
{
    const std::string set = media->source_drive + "\\SETS\\OUTSIDE";
    make_dirs(set);
    empty_folder(set);
    ifl_header header{};
    header.header_word = 5;
    std::snprintf(header.set_owner, sizeof header.set_owner, "VELKAD");
    header.second_header_word = 3;
    header.entry_count = 2;
    header.set_number = 1;
    std::vector<ifl_entry> entries(2);
    std::snprintf(entries[0].name, sizeof entries[0].name, "LICENCE.TXT");
    std::snprintf(entries[0].medium_name, sizeof entries[0].medium_name, "00001.VK$");
    std::snprintf(entries[0].directory, sizeof entries[0].directory, ".");
    std::snprintf(entries[0].description, sizeof entries[0].description, "Licence");
    std::snprintf(entries[1].name, sizeof entries[1].name, "VEN.TXT");
    std::snprintf(entries[1].medium_name, sizeof entries[1].medium_name, "00002.VK$");
    std::snprintf(entries[1].directory, sizeof entries[1].directory, "..\\VEN");
    std::snprintf(entries[1].description, sizeof entries[1].description, "Mimo cíl");
    entries[0].size = entries[1].size = 4;
    std::vector<unsigned char> list;
    std::string label;
    ASSERT_TRUE(ifl_encode_list(header, entries, &list));
    ASSERT_TRUE(ifl_encode_label(header, 0, &label));
    write_file(set + "\\DISKLIST.LST", std::string(list.begin(), list.end()));
    write_file(set + "\\A.VKD", label);
    write_file(set + "\\00001.VK$", "lic\n");
    write_file(set + "\\00002.VK$", "ven\n");

    start();
    const std::string target = target_root + "VKD5\\";
    choose(set + "\\", target);
    main.click(id_start);
    const std::string refusal =
        "Chybná položka seznamu DISKLIST.LST: adresář \"..\\VEN\", soubor \"VEN.TXT\" (zdroj \"00002.VK$\").\n"
        "Soubor by ležel mimo cílový adresář.";
    answer(error_title, refusal, answer_ok);
    expect_outcome(failed);
    expect_boxes({{error_title, refusal}});
    expect_ready_after_failure();
    EXPECT_EQ(tree(target_root), std::vector<std::string>{}) << "made:" << listing(tree(target_root));
}

// After the configuration file: the Start-menu shortcuts, the registry entries and the installed
// main program's function list, each recorded for the uninstaller.
TEST_F(Installer, ShellAndRegistryStepsFollowTheConfigurationFile)
{
    start();
    const std::string target = target_root + "VKD5\\";
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_boxes({});
    std::vector<record> want = records_of_success({target, media->entries, media->product});
    const std::vector<record> shell = records_of_shell_steps(target);
    want.insert(want.end(), shell.begin(), shell.end());
    const std::vector<record> got = uninstall_list(target + "UNINST.LST");
    EXPECT_EQ(got, want) << "UNINST.LST:" << listing(got);
    for (const char* link : {"VELKAD.LNK", "Konfigurace VELKAD.LNK", "Odinstalace VELKAD.LNK"})
        EXPECT_TRUE(exists(common_programs() + "\\" + link)) << link;
    ASSERT_TRUE(exists(target + "EXE\\PFU_LIST.PFU"));
    EXPECT_EQ(text_lines(target + "EXE\\PFU_LIST.PFU").back(), "KONEC");
    finish_with_enter();
}

// A disk list made by hand in a set folder of its own, with a label file for the first medium
// and the medium files that are given (the others are missing from the medium).
std::string hand_made_set(const char* name, const std::vector<ifl_entry>& entries,
                          const std::vector<std::pair<std::string, std::string>>& files)
{
    const std::string set = media->source_drive + "\\SETS\\" + name;
    make_dirs(set);
    empty_folder(set);
    ifl_header header{};
    header.header_word = 5;
    std::snprintf(header.set_owner, sizeof header.set_owner, "VELKAD");
    header.second_header_word = 3;
    header.entry_count = static_cast<int16_t>(entries.size());
    header.set_number = 1;
    std::vector<unsigned char> list;
    std::string label;
    if (!ifl_encode_list(header, entries, &list) || !ifl_encode_label(header, 0, &label))
        throw uidriver::failure(std::string("cannot lay out the set ") + name);
    write_file(set + "\\DISKLIST.LST", std::string(list.begin(), list.end()));
    write_file(set + "\\A.VKD", label);
    for (const auto& f : files) write_file(set + "\\" + f.first, f.second);
    return set;
}

ifl_entry hand_entry(const char* directory, const char* name, const char* medium, int disk, uint32_t size)
{
    ifl_entry e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.medium_name, sizeof e.medium_name, "%s", medium);
    std::snprintf(e.directory, sizeof e.directory, "%s", directory);
    std::snprintf(e.description, sizeof e.description, "%s", name);
    e.size = size;
    e.disk = static_cast<int16_t>(disk);
    return e;
}

// Paths below the target drive's root for the paths below the target folder VKD5.
std::vector<std::string> in_vkd5(const std::vector<std::string>& relative)
{
    std::vector<std::string> out = {"VKD5\\"};
    for (const std::string& r : relative) out.push_back("VKD5\\" + r);
    std::sort(out.begin(), out.end());
    return out;
}

// Faults the target or the media hold: each is reported with its boxes, the
// run fails (or, for a short disk list, ends as the list allows), nothing of the user's is moved,
// deleted or renamed, and no temporary file is left.
TEST_F(Installer, FaultsInTheTargetAndTheMediaAreReportedAndNothingIsMovedAside)
{
    const std::string t = target_root + "VKD5\\";
    const std::string plain = media->plain + "\\";
    const expected_run full{t, media->entries, media->product};
    // The cases that lay out the target first: the target was there, so it is not recorded.
    expected_run existing = full;
    existing.target_made = false;
    const std::vector<std::string> overwrite = {"Existující soubory budou přepsány, pokračovat"};

    // What a run that stopped at the copy of its first file leaves: the directories, the read-me,
    // the disk list, an empty INST.LST and the uninstall list.
    std::vector<std::string> stopped_tree = {"DISKLIST.LST", "INST.LST", "Navrhy\\", "README.TXT", "UNINST.LST"};
    for (const entry& e : media->entries)
        if (e.directory != "." && std::find(stopped_tree.begin(), stopped_tree.end(), e.directory + "\\") == stopped_tree.end())
            stopped_tree.push_back(e.directory + "\\");
    std::vector<record> stopped_records = records_before_copy(existing);
    stopped_records.push_back(file_record(t + "INST.LST"));
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // The configuration cannot be written: everything else is installed and listed.
    std::vector<record> without_config = records_of_success(existing);
    without_config.pop_back();
    std::vector<std::string> installed_with_list = installed_tree(media->entries);
    installed_with_list.push_back("DISKLIST.LST");

    // The sample's disk list cut after its tenth entry; the header still counts sixteen.
    const std::string short_set = media->source_drive + "\\SETS\\SHORT";
    if (is_dir(short_set)) empty_folder(short_set);
    copy_tree(media->plain, short_set);
    write_file(short_set + "\\DISKLIST.LST", read_file(short_set + "\\DISKLIST.LST").substr(0, 92 + 10 * 140));
    const std::vector<entry> ten(media->entries.begin(), media->entries.begin() + 10);
    const std::string unreadable = "Ze souboru DISKLIST.LST nelze číst";

    // A second file on a medium the list numbers 26, which has no letter.
    const std::string disk26 = hand_made_set(
        "DISK26", {hand_entry(".", "LICENCE.TXT", "00001.VK$", 0, 4), hand_entry(".", "ZTRACENY.TXT", "00002.VK$", 26, 4)},
        {{"00001.VK$", "lic\n"}});

    // A file named like the designs folder, which the user's folder of an earlier installation
    // holds the place of.
    const std::string designs = hand_made_set("NAVRHY", {hand_entry(".", "Navrhy", "00001.VK$", 0, 4)}, {{"00001.VK$", "soubor\n"}});

    struct fault_case {
        const char* name;
        std::string source;
        std::string target;
        // Lays out the target; what it returns lives while the run runs.
        std::function<std::shared_ptr<void>()> lay_out;
        std::vector<answered> boxes;
        const char* outcome;
        std::vector<std::string> tree;                           // below the drive's root
        std::vector<std::pair<std::string, std::string>> kept;   // the user's files, untouched
        std::vector<record> records;                             // UNINST.LST
    };
    const std::string licence = t + "LICENCE.TXT";
    auto read_only = [](const std::string& path) { SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY); };
    auto copy_refused = [&](const std::string& set) {
        return std::vector<answered>{{{query_title, overwrite[0]}, answer_yes},
                                     {{error_title, "Nelze otevřít soubor " + licence}, answer_ok},
                                     {{error_title, "Chyba při kopírování souboru " + set + medium_name(1)}, answer_ok}};
    };
    const fault_case cases[] = {
        {"a read-only configuration file left in EXE", plain, t,
         [&] {
             make_dirs(t + "EXE");
             write_file(t + "EXE\\SYSTEM.WCO", "stará konfigurace\r\n");
             read_only(t + "EXE\\SYSTEM.WCO");
             return nullptr;
         },
         {{{error_title, "Do souboru " + t + "EXE\\SYSTEM.WCO nelze zapisovat (plný disk?)"}, answer_ok}}, failed,
         in_vkd5(installed_with_list), {{t + "EXE\\SYSTEM.WCO", "stará konfigurace\r\n"}}, without_config},
        {"the user's folder where a file goes", plain, t,
         [&] {
             make_dirs(licence);
             write_file(licence + "\\moje.txt", "můj text\r\n");
             return nullptr;
         },
         copy_refused(plain), failed, in_vkd5(plus(stopped_tree, {"LICENCE.TXT\\", "LICENCE.TXT\\moje.txt"})),
         {{licence + "\\moje.txt", "můj text\r\n"}}, stopped_records},
        {"the user's designs folder where a file of that name goes", designs + "\\", t,
         [&] {
             make_dirs(t + "Navrhy");
             write_file(t + "Navrhy\\zesilovac.sch", "návrh uživatele\r\n");
             return nullptr;
         },
         {{{query_title, overwrite[0]}, answer_yes},
          {{error_title, "Nelze otevřít soubor " + t + "Navrhy"}, answer_ok},
          {{error_title, "Chyba při kopírování souboru " + designs + "\\" + medium_name(1)}, answer_ok}},
         failed, in_vkd5({"DISKLIST.LST", "INST.LST", "Navrhy\\", "Navrhy\\zesilovac.sch", "UNINST.LST"}),
         {{t + "Navrhy\\zesilovac.sch", "návrh uživatele\r\n"}},
         {file_record(t + "DISKLIST.LST"), dir_record(t + "Navrhy"), file_record(t + "INST.LST")}},
        {"a read-only file where a file goes", plain, t,
         [&] {
             make_dirs(t);
             write_file(licence, "stará licence\r\n");
             read_only(licence);
             return nullptr;
         },
         copy_refused(plain), failed, in_vkd5(plus(stopped_tree, {"LICENCE.TXT"})), {{licence, "stará licence\r\n"}},
         stopped_records},
        {"a file another program holds open where a file goes", plain, t,
         [&] {
             make_dirs(t);
             write_file(licence, "stará licence\r\n");
             HANDLE held = CreateFileW(wide(licence).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
             if (held == INVALID_HANDLE_VALUE) throw uidriver::failure("cannot hold " + licence + " open");
             return std::shared_ptr<void>(held, CloseHandle);
         },
         copy_refused(plain), failed, in_vkd5(plus(stopped_tree, {"LICENCE.TXT"})), {{licence, "stará licence\r\n"}},
         stopped_records},
        {"a disk list shorter than its count", short_set + "\\", t, [] { return nullptr; },
         std::vector<answered>(4, answered{{error_title, unreadable}, answer_ok}), succeeded, in_vkd5(installed_tree(ten)),
         {}, records_of_whole_run({t, ten, media->product})},
        {"a disk index of 26", disk26 + "\\", t, [] { return nullptr; },
         {{{notice_title, "Vlož DISK27"}, answer_ok},
          {{error_title, "Nesprávná disketa"}, answer_ok},
          {{query_title, "Zkusit znovu"}, answer_no}},
         failed, in_vkd5({"DISKLIST.LST", "INST.LST", "LICENCE.TXT", "Navrhy\\", "UNINST.LST"}), {},
         {file_record(t + "DISKLIST.LST"), dir_record(t + "Navrhy"), dir_record(t.substr(0, t.size() - 1)),
          file_record(t + "LICENCE.TXT"), file_record(t + "INST.LST")}},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_folder(media->target_drive);
        std::shared_ptr<void> held = c.lay_out();
        start();
        choose(c.source, c.target);
        main.click(id_start);
        std::vector<box> shown;
        for (const answered& a : c.boxes) {
            answer(a.shown.title.c_str(), a.shown.text, a.button);
            shown.push_back(a.shown);
        }
        expect_outcome(c.outcome);
        expect_boxes(shown);
        held.reset();
        std::vector<std::string> got = tree(target_root);
        got.erase(std::remove(got.begin(), got.end(), "VKD5\\EXE\\PFU_LIST.PFU"), got.end());
        EXPECT_EQ(got, c.tree) << "left:" << listing(got);
        for (const auto& k : c.kept) EXPECT_EQ(read_file(k.first), k.second) << k.first;
        if (!c.records.empty()) {
            std::vector<record> records = uninstall_list(t + "UNINST.LST");
            EXPECT_EQ(records, c.records) << "UNINST.LST:" << listing(records);
        }
        main.click(id_end);
        EXPECT_EQ(program->wait_exit(), 0);
    }
}

// Started by its bare name from the folder it lies in, as from a command prompt on a CD, the
// installer takes its own folder for the source, not whatever is current at the moment.
TEST_F(Installer, StartedByItsBareNameItInstallsFromItsOwnFolder)
{
    const std::string cd = media->source_drive + "\\SETS\\CD";
    if (is_dir(cd)) empty_folder(cd);
    copy_tree(media->plain, cd);
    ASSERT_TRUE(CopyFileW(wide(velsetup_exe).c_str(), wide(cd + "\\VELSETUP.EXE").c_str(), FALSE));
    program = std::make_unique<app>(cd + "\\VELSETUP.EXE", std::vector<std::string>{}, cd, "VELSETUP.EXE");
    main = program->wait_window(main_title, "UNI_MAIN_WINDOW");
    EXPECT_EQ(main.text(id_source), upper(cd + "\\"));
    main.click(id_desktop);
    wait_until([&] { return !main.checked(id_desktop); }, "the desktop check box cleared");
    const std::string target = target_root + "VKD5\\";
    type_path(id_target, target, target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_boxes({});
    expect_installed({target, media->entries, media->product});
    finish_with_enter();
}

// The sample product with three hundred files of 1 KiB in DATA, which velmedia lists right
// after the files of the target itself.
std::string small_files_set()
{
    static std::string set;
    if (set.empty()) {
        const std::string product = media->source_drive + "\\SMALLTREE";
        copy_tree(media->product, product);
        make_dirs(product + "\\DATA");
        for (int i = 1; i <= 300; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "M%04d.DAT", i);
            write_file(product + "\\DATA\\" + name, std::string(1024, static_cast<char>('a' + i % 26)));
        }
        const std::string made = media->source_drive + "\\SETS\\SMALL";
        std::string summary;
        if (make_set({product, made}, &summary) != 0) throw uidriver::failure("velmedia made no small set: " + summary);
        set = made;
    }
    return set;
}

// The number of the small file the copy step is at, 0 before and after them.
int small_file_at(const std::string& line)
{
    const size_t at = line.find("\\DATA\\M");
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 7);
}

// A press of "&Přerušit instalaci" among many small files is seen at the next file, not a batch
// of files later.
TEST_F(Installer, AbortAmongManySmallFilesIsSeenAtOnce)
{
    const std::string set = small_files_set();
    start();
    const std::string target = target_root + "VKD5\\";
    choose(set + "\\", target);
    main.click(id_start);
    wait_until([&] { return small_file_at(main.text(id_first_line)) >= 20; }, "the copy step at the small files", run_wait);
    // Counted on the disk, not read from the window: its lines are painted at a steady pace and
    // may name a file some milliseconds old.
    auto copied = [&] {
        const std::vector<std::string> names = names_in(target + "DATA");
        return static_cast<int>(std::count_if(names.begin(), names.end(), [](const std::string& n) {
            return n.size() > 4 && n.compare(n.size() - 4, 4, ".DAT") == 0;
        }));
    };
    // The installer held still while the test counts and presses: a busy machine could otherwise
    // hold the test up between the two while the copy goes on.
    uidriver::handle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(main.hwnd(), nullptr)));
    ASSERT_NE(thread.get(), nullptr);
    ASSERT_NE(SuspendThread(thread.get()), static_cast<DWORD>(-1));
    const int pressed_at = copied();
    main.click(id_abort);
    ResumeThread(thread.get());
    ASSERT_LT(pressed_at, 280) << "the copy went too fast to press in the middle";
    window query = program->expect_box(query_title, "Přerušit instalaci ?");
    const int asked_at = copied();
    EXPECT_GE(asked_at, pressed_at);
    EXPECT_LE(asked_at, pressed_at + 3) << "the press waited while files were copied";
    query.click(answer_yes);
    program->wait_gone(query);
    expect_outcome(failed);
    expect_boxes({{query_title, "Přerušit instalaci ?"}});
    expect_ready_after_failure();
    main.click(id_end);
    EXPECT_EQ(program->wait_exit(), 0);
}

// The abort button pressed, or the window closed, while the run asks for the second diskette:
// the press waits in the queue until the notice is answered, so the poll before the next copy
// sees it, every time at the same entry. "Ano" ends the run with exactly the first diskette's
// files copied, listed and recorded (a close then ends the program too); "Ne" lets the run go on
// to its end, and a close then keeps the window.
TEST_F(Installer, AnAbortOrACloseDuringTheCopyIsAskedBeforeTheNextFile)
{
    const std::string drive = media->source_drive + "\\MECHANIKA";
    make_dirs(drive);
    auto insert = [&](int disk) {
        empty_folder(drive);
        copy_tree(media->disks + "\\DISK" + std::to_string(disk), drive);
    };
    // The second diskette's first medium file (00005.VK$, say) is the entry asked for.
    const int asked = std::atoi(names_in(media->disks + "\\DISK2").front().c_str());
    ASSERT_GT(asked, 1);
    const std::string abort_query = "Přerušit instalaci ?";
    struct stop_case {
        const char* name;
        bool close;  // the window's close box, else the abort button
        int answer;
    };
    const stop_case cases[] = {
        {"abort, Ano", false, answer_yes},
        {"abort, Ne", false, answer_no},
        {"close, Ano", true, answer_yes},
        {"close, Ne", true, answer_no},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_folder(media->target_drive);
        insert(1);
        start();
        const std::string target = target_root + "VKD5\\";
        choose(drive + "\\", target);
        main.click(id_start);
        window notice = program->expect_box(notice_title, "Vlož DISK2");
        insert(2);
        // The window is disabled under the notice, so the press and the close are posted as the
        // button and the close box would send them; the notice's answer is posted after them.
        HWND abort_button = main.control(id_abort);
        if (c.close)
            ASSERT_TRUE(PostMessageW(main.hwnd(), WM_CLOSE, 0, 0));
        else
            ASSERT_TRUE(PostMessageW(GetParent(abort_button), WM_COMMAND, MAKEWPARAM(id_abort, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(abort_button)));
        notice.click(answer_ok);
        program->wait_gone(notice);
        window query = program->expect_box(query_title, abort_query);
        EXPECT_EQ(lines(), entry_lines(target, media->entries[asked - 1], 2));
        query.click(c.answer);
        program->wait_gone(query);
        if (c.answer == answer_no) {
            notice = program->expect_box(notice_title, "Vlož DISK3");
            insert(3);
            notice.click(answer_ok);
            program->wait_gone(notice);
            expect_outcome(succeeded);
            expect_run({target, media->entries, media->product},
                       {{notice_title, "Vlož DISK2"}, {query_title, abort_query}, {notice_title, "Vlož DISK3"}});
            finish_with_enter();
            continue;
        }
        if (c.close) {
            EXPECT_EQ(program->wait_exit(), 0);
        } else {
            expect_outcome(failed);
            expect_ready_after_failure();
            expect_progress_cleared();
        }
        expect_boxes({{notice_title, "Vlož DISK2"}, {query_title, abort_query}});
        // Exactly the entries before the one asked for.
        const std::vector<entry> copied(media->entries.begin(), media->entries.begin() + (asked - 1));
        std::vector<std::string> want = {"DISKLIST.LST", "INST.LST", "Navrhy\\", "README.TXT", "UNINST.LST"};
        for (const entry& e : media->entries)
            if (e.directory != ".") want.push_back(e.directory + "\\");
        for (const entry& e : copied) want.push_back(e.relative());
        std::sort(want.begin(), want.end());
        want.erase(std::unique(want.begin(), want.end()), want.end());
        const std::vector<std::string> got_tree = tree(target);
        EXPECT_EQ(got_tree, want) << "left:" << listing(got_tree);
        EXPECT_EQ(text_lines(target + "INST.LST"), inst_lines(target, copied));
        const expected_run run{target, media->entries, media->product};
        std::vector<record> records = records_before_copy(run);
        for (const entry& e : copied) records.push_back(file_record(target + e.relative()));
        records.push_back(file_record(target + "INST.LST"));
        const std::vector<record> got = uninstall_list(target + "UNINST.LST");
        EXPECT_EQ(got, records) << "UNINST.LST:" << listing(got);
        if (!c.close) {
            main.click(id_end);
            EXPECT_EQ(program->wait_exit(), 0);
        }
    }
}

TEST_F(Installer, FunctionListSwitchWritesTheListWithoutAWindow)
{
    const std::string folder = target_root + "SEZNAM";
    make_dirs(folder);
    for (const char* argument : {"$F", "$f"}) {
        SCOPED_TRACE(argument);
        DeleteFileW(wide(folder + "\\PFU_LIST.PFU").c_str());
        // A window would keep it running past the wait.
        app lister(velsetup_exe, {argument}, folder);
        EXPECT_EQ(lister.wait_exit(), 0);
        EXPECT_EQ(lister.transcript(), std::vector<box>{});
        EXPECT_EQ(read_file(folder + "\\PFU_LIST.PFU"), "KONEC\r\n");
    }
}

// With the debug switch a whole installation is logged in the folder it was started in: the
// memory manager's events from start to end, every block made in them freed and none damaged,
// and the file statistics with no file left open.
TEST_F(Installer, DebugSwitchLogsAWholeInstallationWithoutALeakOrAnOpenFile)
{
    const std::string folder = media->source_drive + "\\LADENI";
    make_dirs(folder);
    empty_folder(folder);
    start({"$m"}, velsetup_exe, folder);
    const std::string target = target_root + "VKD5\\";
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_run({target, media->entries, media->product}, {});
    finish_with_enter();
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"DATA.FI", "MMBIN.MM"}));

    std::vector<mm_event> events;
    ASSERT_TRUE(mmread_file(to_cp1250(folder + "\\MMBIN.MM").c_str(), events));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().type, mm_event_start);
    EXPECT_NE(events.front().context.find("$m"), std::string::npos) << events.front().context;
    EXPECT_EQ(events.back().type, mm_event_end);
    std::map<int32_t, const mm_event*> live;  // by sequence number
    size_t made = 0;
    for (const mm_event& e : events) {
        if (e.type == mm_event_alloc || e.type == mm_event_calloc || e.type == mm_event_alloc_object) {
            live[e.sequence] = &e;
            ++made;
        } else if (e.type == mm_event_free) {
            live.erase(e.sequence);  // also a block made before the log started
        } else if (e.type == mm_event_message) {
            ADD_FAILURE() << "message at " << e.module << ":" << e.line << ": " << e.context;
        }
    }
    EXPECT_GT(made, 0u) << "no block logged";
    for (const auto& l : live)
        ADD_FAILURE() << "block " << l.first << " of " << l.second->size << " bytes made at " << l.second->module << ":"
                      << l.second->line << " is not freed";

    const std::vector<std::string> stats = text_lines(folder + "\\DATA.FI");
    ASSERT_GE(stats.size(), 2u);
    EXPECT_EQ(stats.front(), "Statistika otevrenych souboru");
    EXPECT_EQ(stats.back(), "Konec statistiky otevrenych souboru");
    for (const std::string& line : stats) EXPECT_EQ(line.rfind("!!!", 0), std::string::npos) << line;
}

TEST_F(Installer, PathFieldsKeepDrivePathsEndingInABackslash)
{
    // A switch the installer does not know is refused before anything is made; other arguments
    // open the installer as usual.
    {
        app refused(velsetup_exe, {"-x", "/y", "slovo"});
        refused.expect_box("Instalace VELKAD", "Neznámý přepínač: /y").click(answer_ok);
        EXPECT_EQ(refused.wait_exit(), 2);
        app usage(velsetup_exe, {"/?"});
        window box = usage.next_box();
        EXPECT_NE(usage.transcript().back().text.find("Návratové kódy: 0 nainstalováno, 1 instalace se nezdařila"),
                  std::string::npos)
            << usage.transcript().back().text;
        box.click(answer_ok);
        EXPECT_EQ(usage.wait_exit(), 0);
    }
    start({"-x", "slovo"});
    const std::string exe_dir = velsetup_exe.substr(0, velsetup_exe.find_last_of('\\') + 1);
    EXPECT_EQ(main.text(id_source), upper(exe_dir));
    EXPECT_EQ(main.text(id_target), "C:\\VKD5\\");
    struct typed {
        int field;
        std::string text;
        std::string kept;
    };
    const typed cases[] = {
        {id_source, "Programs", upper(exe_dir)},  // no drive: the previous path comes back
        {id_source, "E:", "E:\\"},
        {id_source, "", "E:\\"},
        {id_source, "e:\\Zdroj\\Instalace", "e:\\Zdroj\\Instalace\\"},
        {id_target, "\\\\server\\vkd5", "C:\\VKD5\\"},
        {id_target, "d:\\Programy\\Návrhy", "d:\\Programy\\Návrhy\\"},
        {id_target, "VKD5\\", "d:\\Programy\\Návrhy\\"},
    };
    for (const typed& c : cases) {
        SCOPED_TRACE(c.text);
        type_path(c.field, c.text, c.kept);
    }
    EXPECT_EQ(lines()[0], "Vážení přátelé, blahopřejeme Vám k pořízení nové verze systému VELKAD.");
    EXPECT_EQ(enabled_inputs(), "11111110");
    main.click(id_end);
    EXPECT_EQ(program->wait_exit(), 0);
    expect_boxes({});
}

}  // namespace

namespace {

const std::string help_missing =
    "Nebyla nalezena knihovna HHCTRL.OCX. Pro práci s nápovědou je třeba nainstalovat aplikaci HTML HELP "
    "(Microsoft). Servisní balíček HHUPD.EXE lze získat zdarma na serverech firmy Microsoft nebo na našem serveru "
    "www.velkad.cz ";
const std::string help_question =
    "Nebyla nalezena knihovna HHCTRL.OCX. Pro práci s nápovědou je třeba nainstalovat aplikaci HTML HELP "
    "(Microsoft). Má se nyní spustit instalace tohoto servisního balíčku?";
const std::string help_add =
    "Do systému je třeba doinstalovat aplikaci HTML HELP (Microsoft). Servisní balíček HHUPD.EXE lze získat "
    "zdarma na serverech firmy Microsoft nebo na našem serveru www.velkad.cz ";

// Without the help runtime the user is told, or asked whether to run the update package the
// installation brought; a library of that name beside the installer is never taken for it.
TEST_F(Installer, MissingHelpRuntimeIsReportedOrItsPackageRun)
{
    struct help_case {
        const char* name;
        bool package;   // the installation holds hhlppack\hhupd.exe
        int answer;     // to the question, when asked
        bool planted;   // a copy of the runtime lies beside the installer
    };
    const help_case cases[] = {
        {"no package", false, 0, false},
        {"package declined", true, answer_no, false},
        {"package run", true, answer_yes, false},
        {"runtime beside the installer", false, 0, true},
    };
    help_runtime_away away;
    for (const help_case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_folder(media->target_drive);
        const std::string target = target_root + "VKD5\\";
        std::string installer = velsetup_exe;
        if (c.planted) {
            const std::string folder = target_root + "STAZENO";
            make_dirs(folder);
            installer = folder + "\\velsetup.exe";
            ASSERT_TRUE(CopyFileW(wide(velsetup_exe).c_str(), wide(installer).c_str(), FALSE));
            ASSERT_TRUE(CopyFileW(wide(away.runtime()).c_str(), wide(folder + "\\HHCTRL.OCX").c_str(), FALSE));
        }
        if (c.package) {
            make_dirs(target + "hhlppack");
            ASSERT_TRUE(CopyFileW(wide(host_path(VEL_STANDIN_HHUPD)).c_str(), wide(target + "hhlppack\\hhupd.exe").c_str(),
                                  FALSE));
        }
        start({}, installer);
        choose(media->plain + "\\", target);
        main.click(id_start);
        std::vector<box> boxes;
        if (!c.package) {
            answer(notice_title, help_missing, answer_ok);
            boxes = {{notice_title, help_missing}};
        } else {
            answer(query_title, help_question, c.answer);
            boxes = {{query_title, help_question}};
            if (c.answer == answer_no) {
                answer(notice_title, help_add, answer_ok);
                boxes.push_back({notice_title, help_add});
            }
        }
        expect_outcome(succeeded);
        expect_boxes(boxes);
        EXPECT_EQ(exists(target + "hhlppack\\HHUPD.RAN"), c.package && c.answer == answer_yes);
        finish_with_enter();
    }
}

// A library planted beside the installer in a downloads folder, under the name of one the system
// loads by name for the first window, with Wine told to prefer such a copy to its own: the
// configuration program's stand-in, which leaves the search as it is, takes it; the installer,
// through a whole installation, does not.
TEST_F(Installer, ALibraryPlantedBesideTheInstallerIsNotLoaded)
{
    const std::string folder = media->source_drive + "\\STAZENO";
    make_dirs(folder);
    empty_folder(folder);
    const std::string marker = folder + "\\NACTENO.TXT";
    const std::pair<std::string, const char*> files[] = {
        {velsetup_exe, "velsetup.exe"}, {config_exe, "CONFIG.EXE"}, {planted_library, "uxtheme.dll"}};
    for (const auto& f : files)
        ASSERT_TRUE(CopyFileW(wide(f.first).c_str(), wide(folder + "\\" + f.second).c_str(), FALSE)) << f.second;
    // As WINEDLLOVERRIDES="uxtheme=n,b" would, for these two programs alone: a program started
    // from here gets its Unix environment from the test's runner, not from this process.
    native_preferred for_config("CONFIG.EXE", "uxtheme"), for_installer("velsetup.exe", "uxtheme");
    environment_value told("VEL_PLANTED_MARKER", marker.c_str());

    {
        app unguarded(folder + "\\CONFIG.EXE");
        window b = unguarded.expect_box("Konfigurace VELKAD", "Zástupný konfigurační program systému VELKAD.");
        b.click(answer_ok);
        EXPECT_EQ(unguarded.wait_exit(), 0);
    }
    ASSERT_TRUE(exists(marker)) << "the planted library is not taken even where nothing limits the search";
    ASSERT_TRUE(DeleteFileW(wide(marker).c_str()));

    start({}, folder + "\\velsetup.exe");
    const std::string target = target_root + "VKD5\\";
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_boxes({});
    finish_with_enter();
    EXPECT_FALSE(exists(marker)) << "the installer loaded the library planted beside it";
}

// A main program that cannot write its function list is reported; the installation still
// succeeds and the uninstall list names no PFU_LIST.PFU.
TEST_F(Installer, FailedFunctionListIsReportedAndNotRecorded)
{
    environment_value failing("VKD5_STANDIN_EXIT", "1");
    start();
    const std::string target = target_root + "VKD5\\";
    choose(media->plain + "\\", target);
    main.click(id_start);
    const char text[] = "Chyba při vytvoření seznamu konfiguračního seznamu funkcí";
    answer(error_title, text, answer_ok);
    expect_outcome(succeeded);
    expect_boxes({{error_title, text}});
    expected_run run{target, media->entries, media->product};
    run.function_list_recorded = false;  // the stand-in writes its list, then ends with 1
    expect_installed(run);
    finish_with_enter();
}

// Windows 95 and 98 keep the Start menu per user; Win32s is refused as the window opens.
TEST_F(Installer, StartMenuFolderFollowsTheWindowsFamily)
{
    const std::string programs =
        registry_text(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs");
    ASSERT_FALSE(programs.empty());
    const std::string folder = programs + "\\VELKAD";
    for (const char* version : {"win95", "win98"}) {
        SCOPED_TRACE(version);
        empty_folder(media->target_drive);
        wine_version reported(version);
        start();
        const std::string target = target_root + "VKD5\\";
        choose(media->plain + "\\", target);
        main.click(id_start);
        expect_outcome(succeeded);
        expect_boxes({});
        for (const char* link : {"VELKAD.LNK", "Konfigurace VELKAD.LNK", "Odinstalace VELKAD.LNK"})
            EXPECT_TRUE(exists(folder + "\\" + link)) << link;
        const std::vector<record> got = uninstall_list(target + "UNINST.LST");
        EXPECT_NE(std::find(got.begin(), got.end(), dir_record(folder)), got.end()) << "UNINST.LST:" << listing(got);
        finish_with_enter();
        empty_folder(folder);
        RemoveDirectoryW(wide(folder).c_str());
    }

    wine_version win32s("win31");
    app refused(velsetup_exe);
    const char text[] = "Nesprávná verze operačního systému Windows.\nSystém VELKAD vyžaduje minimálně Windows 95.";
    window b = refused.expect_box(error_title, text);
    b.click(answer_ok);
    EXPECT_EQ(refused.wait_exit(), 0);
}

// The quick-launch option is offered only when the folder is there; a folder gone by the time
// of the run gets the long message and nothing is made.
TEST_F(Installer, QuickLaunchNeedsItsFolder)
{
    const std::string folder = quick_launch_folder();
    ASSERT_FALSE(folder.empty());
    const std::string explorer = folder.substr(0, folder.rfind('\\'));
    ASSERT_FALSE(exists(folder)) << "this profile was not expected to have " << folder;

    start();
    EXPECT_FALSE(main.enabled(id_quick_launch));
    EXPECT_FALSE(main.checked(id_quick_launch));
    main.click(id_end);
    EXPECT_EQ(program->wait_exit(), 0);

    make_dirs(folder);
    start();
    EXPECT_TRUE(main.enabled(id_quick_launch));
    EXPECT_TRUE(main.checked(id_quick_launch));
    RemoveDirectoryW(wide(folder).c_str());
    const std::string target = target_root + "VKD5\\";
    choose(media->plain + "\\", target);
    main.click(id_start);
    const std::string text = "Nelze přejít do adresáře " + folder +
                             "\nDo systémové lišty nelze doplnit ikonu,\nVáš systém Windows tuto funkci nepodporuje.";
    answer(error_title, text, answer_ok);
    expect_outcome(succeeded);
    expect_boxes({{error_title, text}});
    EXPECT_FALSE(exists(folder));
    finish_with_enter();
    RemoveDirectoryW(wide(explorer).c_str());
}

// An old installation its uninstaller cannot remove completely (a file the user made read-only):
// the uninstaller's window stays with its log, and once the user has closed it the installer
// reports the failure and installs nothing over what is left.
TEST_F(Installer, APreviousInstallationThatWasNotRemovedStopsTheRun)
{
    const std::string target = target_root + "VKD5\\";
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    finish_with_enter();
    const std::string kept = target + media->entries.back().relative();
    ASSERT_TRUE(SetFileAttributesW(wide(kept).c_str(), FILE_ATTRIBUTE_READONLY));

    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    answer(query_title,
           "Na cílové cestě byla nalezena předchozí instalace VELKAD.\n"
           "Před novou instalací je třeba minulou odstranit. Pokračovat?",
           answer_yes);
    answer(query_title,
           "Pro novou instalaci může být převzata systémová konfigurace\n"
           "z předchozí instalace VELKAD. Má se převzít systémová\n"
           "konfigurace z předchozí instalace?",
           answer_no);
    HWND remover = nullptr;
    // Found by its class it may still be being built: it is shown once its controls are there.
    wait_until(
        [&] {
            remover = FindWindowA("UNINSTALL_CLASS_NAME", nullptr);
            return remover && IsWindowVisible(remover) && window(remover).has_control(102);
        },
        "the old uninstaller's window shown");
    window old(remover);
    // Its log ends with the failure, the file it could not delete named before.
    wait_until([&] { return old.text(102).find("Systém VELKAD nebyl odinstalován úplně.") != std::string::npos; },
               "the old uninstaller's failure in its log");
    EXPECT_NE(old.text(102).find("Nelze zrušit soubor " + kept + "\r\n"), std::string::npos) << old.text(102);
    wait_until([&] { return old.enabled(2); }, "the old uninstaller's Konec enabled");
    old.click(2);
    const char text[] = "Chyba při spuštění odinstalačního programu VELKAD";
    answer(error_title, text, answer_ok);
    expect_outcome(failed);
    expect_ready_after_failure();
    EXPECT_TRUE(exists(kept));
    EXPECT_TRUE(exists(target + "UNINST.LST"));  // kept, so that the removal can be finished later
    EXPECT_FALSE(exists(target + "INST.LST"));
    main.click(id_end);
    EXPECT_EQ(program->wait_exit(), 0);
}

// The self-removal batch of an uninstaller started from the target's drive.
std::string drive_root_batch(const std::string& target) { return target.substr(0, 3) + "~VKDRMV~.BAT"; }

const char previous_found[] =
    "Na cílové cestě byla nalezena předchozí instalace VELKAD.\n"
    "Před novou instalací je třeba minulou odstranit. Pokračovat?";
const char take_over_config[] =
    "Pro novou instalaci může být převzata systémová konfigurace\n"
    "z předchozí instalace VELKAD. Má se převzít systémová\n"
    "konfigurace z předchozí instalace?";

// A target folder that was there before is not the installation's: it is not recorded, and the
// removal leaves it with the user's database in it.
TEST_F(Installer, ATargetThatWasThereIsNotRecordedAndKeepsTheUsersFiles)
{
    const std::string target = target_root + "Data\\";
    make_dirs(target);
    write_file(target + "katalog.db", "databáze uživatele\r\n");
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    expect_boxes({});
    expected_run run{target, media->entries, media->product};
    run.target_made = false;
    run.user_files = {"katalog.db"};
    expect_installed(run);
    const std::vector<record> got = uninstall_list(target + "UNINST.LST");
    EXPECT_EQ(std::count(got.begin(), got.end(), dir_record(target_root + "Data")), 0);
    finish_with_enter();

    app remover(target + "EXE\\VELREMOV.EXE", {"-r"});
    EXPECT_EQ(remover.wait_exit(run_wait), 0);
    EXPECT_TRUE(uidriver::poll_until([&] { return !exists(target + "EXE"); }, batch_wait)) << "the batch left EXE";
    EXPECT_EQ(tree(target), std::vector<std::string>{"katalog.db"});
}

// An old configuration whose design extension is EXE: taken over, it would point the system's
// programs at the suite and the removal would later delete their key. The default is registered
// instead, the user is told, and .exe is as it was after the removal too.
TEST_F(Installer, ATakenOverExtensionOfAnotherProgramIsNotRegistered)
{
    struct exe_key {
        // As on Windows: the system's programs have their class.
        exe_key()
        {
            HKEY key;
            RegCreateKeyExA(HKEY_CLASSES_ROOT, ".exe", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
            RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("exefile"), 8);
            RegCloseKey(key);
        }
        ~exe_key() { RegDeleteKeyA(HKEY_CLASSES_ROOT, ".exe"); }
    } system_programs;
    const std::string target = target_root + "VKD5\\";
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    finish_with_enter();
    const std::string wco = target + "EXE\\SYSTEM.WCO";
    std::string config = read_file(wco);
    const std::string setting = "default_design_extension               =  ";
    const size_t at = config.find(setting);
    ASSERT_NE(at, std::string::npos);
    config.replace(at + setting.size(), 3, "EXE");
    write_file(wco, config);

    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    answer(query_title, previous_found, answer_yes);
    answer(query_title, take_over_config, answer_yes);
    answer(error_title,
           "Přípony EXE z předchozí konfigurace nelze do systémového registru doplnit:\n"
           "patří jinému programu nebo nejsou platné. Místo nich se použijí standardní přípony.",
           answer_ok);
    expect_outcome(succeeded);
    expect_boxes({{query_title, previous_found}, {query_title, take_over_config},
                  {error_title,
                   "Přípony EXE z předchozí konfigurace nelze do systémového registru doplnit:\n"
                   "patří jinému programu nebo nejsou platné. Místo nich se použijí standardní přípony."}});
    EXPECT_EQ(registry_text(HKEY_CLASSES_ROOT, ".exe", nullptr), "exefile");
    EXPECT_EQ(registry_text(HKEY_CLASSES_ROOT, ".d32", nullptr), "d32_file");
    const std::vector<record> got = uninstall_list(target + "UNINST.LST");
    EXPECT_EQ(std::count(got.begin(), got.end(), class_record(".exe")), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), class_record(".d32")), 1);
    finish_with_enter();

    app remover(target + "EXE\\VELREMOV.EXE", {"-r"});
    EXPECT_EQ(remover.wait_exit(run_wait), 0);
    EXPECT_EQ(registry_text(HKEY_CLASSES_ROOT, ".exe", nullptr), "exefile");
    EXPECT_EQ(registry_text(HKEY_CLASSES_ROOT, ".d32", nullptr), "");
    EXPECT_TRUE(uidriver::poll_until([&] { return !exists(target); }, batch_wait)) << "the batch left the target";
}

// The old uninstaller's batch runs at idle priority after it has ended and can outlast it: held
// up here by its program kept open a few seconds, it would take the new program or the new EXE
// folder if the run did not wait for it. Several rounds, since the race is one of timing.
TEST_F(Installer, AReinstallationWaitsForTheOldUninstallersBatch)
{
    const std::string target = target_root + "VKD5\\";
    const std::string remover = target + "EXE\\VELREMOV.EXE";
    start();
    choose(media->plain + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    finish_with_enter();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        uidriver::handle held(CreateFileW(wide(remover).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                          nullptr));
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
        start();
        choose(media->plain + "\\", target);
        main.click(id_start);
        answer(query_title, previous_found, answer_yes);
        answer(query_title, take_over_config, answer_no);
        wait_until([&] { return status() == "Dokončení odstranění předchozí instalace ..."; },
                   "the run waiting for the old removal", run_wait);
        Sleep(3000);
        EXPECT_EQ(status(), "Dokončení odstranění předchozí instalace ...");
        held.reset();
        expect_outcome(succeeded);
        expect_boxes({{query_title, previous_found}, {query_title, take_over_config}});
        EXPECT_TRUE(exists(remover));
        EXPECT_TRUE(is_dir(target + "EXE"));
        EXPECT_FALSE(exists(drive_root_batch(target)));
        finish_with_enter();
    }
}

// With /LOG= a run through the window keeps the log of an unattended one: its questions with the
// user's answers, its status texts, the outcome and the exit code.
TEST_F(Installer, AnInteractiveRunWithALogWritesItToo)
{
    const std::string target = target_root + "VKD5\\";
    const std::string log = target_root + "instalace.log";
    make_dirs(target + "EXE");
    write_file(target + "LICENCE.TXT", "stará licence\r\n");
    start({"/LOG=" + log});
    choose(media->plain + "\\", target);
    main.click(id_start);
    answer(query_title, "Existující soubory budou přepsány, pokračovat", answer_yes);
    expect_outcome(succeeded);
    finish_with_enter();
    // UTF-8, CR LF, each line after its time.
    std::vector<std::string> events;
    const std::string text = read_file(log);
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        events.push_back(end - at > 20 ? text.substr(at + 20, end - at - 20) : "");
    auto has = [&](const std::string& e) { return std::count(events.begin(), events.end(), e) == 1; };
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].substr(0, 20), "velsetup 5.003-028: ");
    EXPECT_TRUE(has("Dotaz: Existující soubory budou přepsány, pokračovat")) << listing(events);
    EXPECT_TRUE(has("Odpověď: Ano"));
    EXPECT_TRUE(has("Kontrola cílové cesty ..."));
    EXPECT_TRUE(has("Instalace proběhla úspěšně"));
    EXPECT_EQ(events.back(), "Návratový kód 0");
}

// The names that appear in one folder (not in its subfolders) while the watch runs: files and
// folders created, renamed to, written or resized there. Watched from a thread of its own, so that
// a test can wait for the installer meanwhile.
class folder_watch {
public:
    explicit folder_watch(const std::string& folder)
        : folder_(CreateFileW(wide(folder).c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
          stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        if (folder_.get() == INVALID_HANDLE_VALUE) throw uidriver::failure("cannot watch " + folder);
        thread_ = std::thread([this] { watch(); });
    }
    ~folder_watch() { finish(); }
    folder_watch(const folder_watch&) = delete;
    folder_watch& operator=(const folder_watch&) = delete;

    // Ends the watch: the names seen, in the order they were reported.
    std::vector<std::string> finish()
    {
        if (thread_.joinable()) {
            SetEvent(stop_.get());
            thread_.join();
        }
        return names_;
    }
    bool lost_some() const { return lost_; }

private:
    void watch()
    {
        uidriver::handle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        alignas(DWORD) static char buffer[1 << 16];
        for (;;) {
            OVERLAPPED o{};
            o.hEvent = ready.get();
            ResetEvent(ready.get());
            constexpr DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                      FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
            if (!ReadDirectoryChangesW(folder_.get(), buffer, sizeof buffer, FALSE, changes, nullptr, &o, nullptr)) {
                lost_ = true;
                return;
            }
            const HANDLE both[] = {ready.get(), stop_.get()};
            const DWORD woken = WaitForMultipleObjects(2, both, FALSE, INFINITE);
            DWORD n = 0;
            if (woken != WAIT_OBJECT_0) {
                CancelIo(folder_.get());
                GetOverlappedResult(folder_.get(), &o, &n, TRUE);
                return;
            }
            if (!GetOverlappedResult(folder_.get(), &o, &n, FALSE) || n == 0) {
                lost_ = true;  // more changes than the buffer held
                continue;
            }
            for (DWORD at = 0;;) {
                const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
                names_.push_back(narrow(std::wstring(info->FileName, info->FileNameLength / sizeof(WCHAR))));
                if (!info->NextEntryOffset) break;
                at += info->NextEntryOffset;
            }
        }
    }

    uidriver::handle folder_;
    uidriver::handle stop_;
    std::thread thread_;
    std::vector<std::string> names_;
    bool lost_ = false;
};

// A packed set is unpacked straight into the entries' folders: nothing is written in the target's
// root but the lists, the read-me and the files that belong there (and their temporaries), while
// the lists record the packed copy, the file in the root and the file in its folder as ever.
TEST_F(Installer, PackedFilesAreUnpackedStraightIntoTheirFolders)
{
    const std::string target = target_root + "VKD5\\";
    make_dirs(target.substr(0, target.size() - 1));
    folder_watch root(target);
    start();
    choose(media->packed + "\\", target);
    main.click(id_start);
    expect_outcome(succeeded);
    Sleep(500);  // for the last changes to reach the watch
    const std::vector<std::string> seen = root.finish();
    EXPECT_FALSE(root.lost_some());
    expect_boxes({});
    expect_finished();
    expected_run run{target, media->entries, media->product};
    run.packed = true;
    run.target_made = false;
    expect_installed(run);

    std::set<std::string> allowed = {"README.TXT", "DISKLIST.LST", "INST.LST", "UNINST.LST", "NAVRHY"};
    for (const entry& e : media->entries) allowed.insert(upper(e.directory == "." ? e.name : e.directory));
    for (const std::string& name : std::set<std::string>(allowed)) allowed.insert(name + ".$$$");
    std::set<std::string> written;
    for (const std::string& name : seen) written.insert(upper(name));
    for (const std::string& name : written) EXPECT_TRUE(allowed.count(name)) << name << " was written in the target's root";
    // The watch saw the run.
    EXPECT_TRUE(written.count("UNINST.LST") && written.count("LICENCE.TXT")) << listing(seen);
    finish_with_enter();
}

// An installer killed in the middle of a copy leaves an uninstall list that names every file it
// put in place; the uninstaller, put beside it, then removes the whole installation.
TEST_F(Installer, AKilledInstallationIsRemovedWholeByTheUninstaller)
{
    const std::string target = target_root + "VKD5\\";
    start();
    choose(media->big + "\\", target);
    main.click(id_start);
    auto large_file_at = [&] {
        const std::string line = main.text(id_first_line);
        const size_t at = line.find("\\DATA\\BLOK");
        return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 10);
    };
    wait_until([&] { return large_file_at() >= 3; }, "the copy step at the third large file", 60s);
    program->kill();

    const std::vector<record> records = uninstall_list(target + "UNINST.LST");
    int large_files = 0;
    for (const std::string& f : tree(target)) {
        if (f.back() == '\\' || f == "UNINST.LST" || upper(f).find(".$$$") != std::string::npos) continue;
        large_files += f.rfind("DATA\\BLOK", 0) == 0;
        EXPECT_NE(std::find(records.begin(), records.end(), file_record(target + f)), records.end())
            << f << " is in the target but not in UNINST.LST:" << listing(records);
    }
    EXPECT_GE(large_files, 2);

    const std::string remover = target + "EXE\\VELREMOV.EXE";
    ASSERT_TRUE(CopyFileW(wide(velremov_exe).c_str(), wide(remover).c_str(), FALSE));
    app removal(remover, {"-r"});
    EXPECT_EQ(removal.wait_exit(60s), 0);
    EXPECT_TRUE(uidriver::poll_until([&] { return !exists(target); }, 180s))
        << "left of the installation:" << listing(tree(target));
    EXPECT_TRUE(uidriver::poll_until([&] { return !exists(drive_root_batch(target)); }, 180s));
}

}  // namespace
