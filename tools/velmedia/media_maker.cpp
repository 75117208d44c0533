/*
 * Builds an installation media set from a directory tree. It walks the tree, then checks every
 * name, size and option against what the disk list, the label files and Windows allow, and writes
 * the set only when no problem was found. A check does not stop at the first problem: each refusal
 * is collected in problems_, so run can list them all. The set is assembled in a temporary
 * directory beside OUTDIR: packed files are made first, files are spread over media, the disk
 * list, labels and read-me are written, and the whole directory is renamed to OUTDIR. Everything
 * created on the way is recorded so that a failure removes it again.
 */
#include "tools/velmedia/media_maker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <process.h>
#else
#include <filesystem>
#include <unistd.h>
#endif
#include <sys/stat.h>
#include <sys/types.h>

#include "common/st.h"
#include "inst/ifl.h"
#include "inst/ifl_write.h"
#include "inst/medium.h"
#include "pack/copy.h"
#include "zip/zip_util.h"

namespace {

const char usage[] =
    "usage: velmedia TREE OUTDIR [--packed] [--owner TEXT] [--set N] [--capacity BYTES]\n"
    "                [--readme FILE] [--describe FILE]\n";

// Header words of the lists this tool makes: the product's major and minor version.
constexpr int16_t header_word = 5;
constexpr int16_t second_header_word = 3;
constexpr char default_owner[] = "VELKAD";
// The header stores the entry count as int16_t, so a set holds at most this many files; this also
// keeps media_file_name numbers within five digits.
constexpr int max_entries = 32767;

// Unicode of the bytes 0x80 to 0xFF of Windows-1250; 0 where the byte has no character.
const uint16_t cp1250_high[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Upper case of one Windows-1250 byte, as Windows compares names: every letter of the page.
unsigned char fold_byte(unsigned char c)
{
    // ASCII letters drop by 32, e.g. 'a' (0x61) becomes 'A' (0x41).
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0x9A and 0x9C..0x9F map 16 lower, onto 0x8A and 0x8C..0x8F.
    if (c == 0x9A || (c >= 0x9C && c <= 0x9F)) return static_cast<unsigned char>(c - 16);
    // Lower-case bytes whose upper case lies at an irregular distance.
    switch (c) {
    case 0xB3: return 0xA3;
    case 0xB9: return 0xA5;
    case 0xBA: return 0xAA;
    case 0xBE: return 0xBC;
    case 0xBF: return 0xAF;
    default: break;
    }
    // 0xE0..0xFE map 32 lower onto 0xC0..0xDE, except 0xF7, which stays; 0xFF and every other byte
    // stay unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

// Folds a whole Windows-1250 string byte by byte, so names compare as Windows compares them; used
// for keys, for sorting and for clash checks.
std::string fold(const std::string& s)
{
    std::string f(s);
    for (char& c : f) c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
    return f;
}

// Text from the command line: UTF-8 here, already the ANSI code page (1250) on Windows.
bool host_to_cp1250(const std::string& host, std::string* cp)
{
#ifdef _WIN32
    *cp = host;
    return true;
#else
    // Fails when the text is not valid UTF-8 or has a character outside Windows-1250.
    return media_utf8_to_cp1250(host, cp);
#endif
}

// One file of the tree: where it is, and what the list will say of it.
struct source_file {
    // Where the file is read from to pack or copy it.
    std::string host_path;
    std::string shown;              // the relative path as given, for messages
    std::vector<std::string> dirs;  // Windows-1250 components of its directory
    std::string name;               // Windows-1250
    // Host byte size; check_entries refuses anything above 0xFFFFFFFF before it goes into the
    // 32-bit entry size.
    uint64_t size = 0;
    std::string directory() const
    {
        // Files at the tree's root get the directory ".", which both the entries and the
        // description keys expect.
        if (dirs.empty()) return ".";
        std::string d;
        // Components are joined with backslashes, e.g. {"A","B"} gives A\B.
        for (const std::string& c : dirs) d += (d.empty() ? "" : "\\") + c;
        return d;
    }
    // Folded "directory\name", e.g. .\README.TXT for a root file readme.txt; equal keys mean names
    // Windows would take as the same file.
    std::string key() const { return fold(directory() + "\\" + name); }
};

// The parsed command line; tree and outdir are the two positional arguments.
struct options {
    std::string tree, outdir, owner = default_owner, readme, describe;
    bool packed = false;
    int set = 1;
    uint64_t capacity = 0;  // 0: one medium without limit
};

// Why a name cannot stand as one Windows file or directory name; empty when it can.
std::string name_problem(const std::string& name)
{
    if (name.empty()) return "is empty";
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("<>:\"/\\|?*", c)) return "has a character Windows forbids in names";
    if (name.back() == '.' || name.back() == ' ') return "ends with a dot or a blank, which Windows drops";
    // Device names are checked on the part before the first dot, so "nul.txt" is refused as well.
    const std::string stem = fold(name.substr(0, name.find('.')));
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* d : devices)
        if (stem == d) return "is a device name on Windows";
    // COM1..COM9 and LPT1..LPT9; COM0 or COM10 pass.
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
        stem[3] >= '1' && stem[3] <= '9')
        return "is a device name on Windows";
    // An empty text means no problem, which callers test with empty().
    return "";
}

// Makes one media set from o_. run drives the checks and then build. Every refusal goes to
// problems_ instead of stopping the run, and every file or directory made goes to created_ so that
// clean_up can undo a failed build.
class maker {
public:
    maker(const options& o, std::ostream& out, std::ostream& err, bool progress)
        : o_(o), out_(out), err_(err), progress_(progress) {}
    int run();

private:
    // Only records the problem; callers go on checking so that all problems are reported together.
    void refuse(const std::string& text) { problems_.push_back(text); }
    bool walk();
    bool walk_dir(const std::string& host, const std::string& shown, const std::vector<std::string>& dirs);
    void add_file(const std::string& host, const std::string& shown, const std::vector<std::string>& dirs,
                  const std::string& host_name, uint64_t size);
    void check_entries();
    bool read_descriptions();
    bool check_output();
    bool place_on_media();
    bool build();
    bool write_bytes(const std::string& path, const void* data, size_t n);
    bool make_dir(const std::string& path);
    void clean_up();
    std::string medium_dir(int disk) const;

    const options& o_;
    std::ostream& out_;
    std::ostream& err_;
    // When set, packing progress is written to err_, with carriage returns rewriting one line.
    bool progress_;
    std::vector<std::string> problems_;
    std::vector<source_file> files_;
    std::map<std::string, std::string> descriptions_;  // folded relative path -> description
    // Filled by run only after all checks passed; place_on_media and build read it for label sizes
    // and for the list.
    ifl_header header_{};
    std::vector<ifl_entry> entries_;
    // The packed size when packing, otherwise the host size; place_on_media sizes the media by it.
    std::vector<uint64_t> medium_sizes_;  // of each entry's medium file
    // Set by place_on_media; 1 until then.
    int media_ = 1;
    uint64_t readme_size_ = 0;
    // Temporary directory beside OUTDIR, where the set is built before the final rename.
    std::string temp_;
    // clean_up removes these in reverse, files before the directories holding them.
    std::vector<std::string> created_;  // files and directories, in the order made
    // bytes_in_ sums the host sizes and bytes_out_ what was written to the media; both go into the
    // final summary.
    uint64_t bytes_in_ = 0, bytes_out_ = 0;
};

// Adds a separator only when dir lacks one; an empty dir yields the name alone.
std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    const char last = dir.back();
    if (last == '/' || last == '\\') return dir + name;
#ifdef _WIN32
    return dir + "\\" + name;
#else
    return dir + "/" + name;
#endif
}

bool is_directory(const std::string& path)
{
#ifdef _WIN32
    struct _stat64 st;
    return _stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR);
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool exists(const std::string& path)
{
#ifdef _WIN32
    struct _stat64 st;
    return _stat64(path.c_str(), &st) == 0;
#else
    struct stat st;
    // lstat, so a symbolic link counts as existing even when it leads nowhere.
    return lstat(path.c_str(), &st) == 0;
#endif
}

bool remove_dir(const std::string& path)
{
#ifdef _WIN32
    return _rmdir(path.c_str()) == 0;
#else
    return rmdir(path.c_str()) == 0;
#endif
}

// Records one file unless its name has no Windows-1250 form; dirs arrives already in the form the
// list stores.
void maker::add_file(const std::string& host, const std::string& shown, const std::vector<std::string>& dirs,
                     const std::string& host_name, uint64_t size)
{
    source_file f;
    f.host_path = host;
    f.shown = shown;
    f.dirs = dirs;
    f.size = size;
    if (!host_to_cp1250(host_name, &f.name)) {
        refuse(shown + ": the name has characters that Windows-1250 lacks");
        return;
    }
    files_.push_back(f);
}

// Directories are taken as the walk meets them; their names are checked with the entries'.
bool maker::walk_dir(const std::string& host, const std::string& shown, const std::vector<std::string>& dirs)
{
#ifdef _WIN32
    _finddatai64_t found;
    // The pattern * lists every entry, including . and .., which are skipped below.
    const intptr_t h = _findfirsti64(join(host, "*").c_str(), &found);
    if (h == -1) {
        refuse(shown + ": cannot list the directory");
        return false;
    }
    bool ok = true;
    do {
        const std::string name = found.name;
        if (name == "." || name == "..") continue;
        const std::string child = join(host, name);
        const std::string child_shown = shown.empty() ? name : shown + "/" + name;
        if (found.attrib & _A_SUBDIR) {
            std::vector<std::string> sub(dirs);
            sub.push_back(name);
            // Recursion goes on after a failed subdirectory, and ok only remembers the failure, so
            // one run reports every unreadable directory.
            ok = walk_dir(child, child_shown, sub) && ok;
        } else {
            add_file(child, child_shown, dirs, name, static_cast<uint64_t>(found.size));
        }
    } while (_findnexti64(h, &found) == 0);
    _findclose(h);
    return ok;
#else
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads keep filesystem errors from throwing; each failure becomes a
    // refusal.
    fs::directory_iterator it(host, ec), end;
    if (ec) {
        refuse((shown.empty() ? host : shown) + ": cannot list the directory");
        return false;
    }
    bool ok = true;
    for (; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string child = it->path().string();
        const std::string child_shown = shown.empty() ? name : shown + "/" + name;
        // A link could lead out of the tree or round in a loop; media hold the files themselves.
        if (it->is_symlink(ec)) {
            refuse(child_shown + ": a symbolic link");
            continue;
        }
        // Directory names are converted here because they are stored in dirs; file names are
        // converted in add_file.
        if (it->is_directory(ec)) {
            std::string cp;
            if (!media_utf8_to_cp1250(name, &cp)) {
                refuse(child_shown + ": the name has characters that Windows-1250 lacks");
                continue;
            }
            std::vector<std::string> sub(dirs);
            sub.push_back(cp);
            ok = walk_dir(child, child_shown, sub) && ok;
        } else if (it->is_regular_file(ec)) {
            add_file(child, child_shown, dirs, name, it->file_size(ec));
        } else {
            // Devices, sockets and the like are refused rather than skipped.
            refuse(child_shown + ": not a regular file");
        }
    }
    if (ec) {
        refuse(shown + ": cannot list the directory");
        ok = false;
    }
    return ok;
#endif
}

bool maker::walk()
{
    // Without a tree directory nothing else can be checked, so walk returns false and run skips
    // the entry checks.
    if (!is_directory(o_.tree)) {
        refuse(o_.tree + ": not a directory");
        return false;
    }
    // Its failures are already in problems_.
    walk_dir(o_.tree, "", {});
    // An empty tree is a refusal only when no other refusal explains it.
    if (files_.empty() && problems_.empty()) refuse(o_.tree + ": no files to put on the media");
    // Installation order: "." first, each directory before its subdirectories, names in order.
    std::sort(files_.begin(), files_.end(), [](const source_file& a, const source_file& b) {
        // Keys are folded component lists: a directory's list is a prefix of its subdirectories'
        // lists and sorts before them, and the root's empty list sorts first.
        std::vector<std::string> ka, kb;
        for (const std::string& d : a.dirs) ka.push_back(fold(d));
        for (const std::string& d : b.dirs) kb.push_back(fold(d));
        if (ka != kb) return ka < kb;
        // Within one directory the folded names decide; equal folded names are caught by
        // check_entries.
        return fold(a.name) < fold(b.name);
    });
    return true;
}

// Reads the optional UTF-8 descriptions file: each non-blank line is a tree-relative path, a tab,
// and the text.
bool maker::read_descriptions()
{
    // Without --describe, each entry later gets its path as its description.
    if (o_.describe.empty()) return true;
    std::ifstream in(o_.describe, std::ios::binary);
    if (!in) {
        refuse(o_.describe + ": cannot read the descriptions");
        return false;
    }
    std::set<std::string> known;
    // Keys of all walked files, against which each described path is checked.
    for (const source_file& f : files_) known.insert(f.key());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A UTF-8 byte order mark is stripped from the first line only.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        // Accepts CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string where = o_.describe + " line " + std::to_string(number) + ": ";
        // The first tab splits the line; any further tabs stay in the description text.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            refuse(where + "no tab between the path and the description");
            continue;
        }
        std::string path, text;
        if (!media_utf8_to_cp1250(line.substr(0, tab), &path) || !media_utf8_to_cp1250(line.substr(tab + 1), &text)) {
            refuse(where + "not UTF-8, or characters that Windows-1250 lacks");
            continue;
        }
        // Either separator may be used in the file; keys use backslashes.
        std::replace(path.begin(), path.end(), '/', '\\');
        std::string key = fold(path.find('\\') == std::string::npos ? ".\\" + path : path);
        if (!known.count(key)) {
            refuse(where + "no such file in the tree: " + line.substr(0, tab));
            continue;
        }
        // Length is measured in Windows-1250 bytes, after conversion.
        if (text.size() > static_cast<size_t>(ifl_text_max)) {
            refuse(where + "description over 80 characters");
            continue;
        }
        // A later line for the same file replaces an earlier one.
        descriptions_[key] = text;
    }
    // False only when the file cannot be opened; problems on a line become refusals.
    return true;
}

// Checks each file against the disk list's field limits and the installers' behaviour. Each
// violation is one refusal, and checking goes on.
void maker::check_entries()
{
    if (files_.size() > static_cast<size_t>(max_entries))
        refuse("more than " + std::to_string(max_entries) + " files");
    // names holds every folded file name in the tree, and dirs_with_files every folded directory
    // that has a file of its own.
    std::set<std::string> keys, dirs_with_files, names;
    std::map<std::string, std::string> names_in_root;  // folded name -> shown path
    for (const source_file& f : files_) {
        dirs_with_files.insert(fold(f.directory()));
        names.insert(fold(f.name));
    }
    // A root file named like one of these is refused.
    const char* const installer_files[] = {"README.TXT", "DISKLIST.LST", "INST.LST", "UNINST.LST"};
    // Counts entries in sorted order, the same 1-based numbering run gives the medium files.
    int number = 0;
    for (const source_file& f : files_) {
        ++number;
        std::string p = name_problem(f.name);
        if (!p.empty()) refuse(f.shown + ": the name " + p);
        if (f.name.size() > static_cast<size_t>(ifl_name_max)) refuse(f.shown + ": name over 16 characters");
        for (const std::string& d : f.dirs) {
            p = name_problem(d);
            if (!p.empty()) refuse(f.shown + ": the directory name " + p);
        }
        const std::string dir = f.directory();
        // The whole relative directory, backslashes included, must fit the entry's directory
        // field; A\B counts three characters.
        if (dir.size() > static_cast<size_t>(ifl_name_max)) refuse(f.shown + ": directory over 16 characters");
        // For a directory A\B the folded parent A must be among dirs_with_files; top-level
        // directories need no such check.
        if (f.dirs.size() > 1) {
            const std::string parent = fold(dir.substr(0, dir.rfind('\\')));
            if (!dirs_with_files.count(parent))
                refuse(f.shown + ": its directory's parent has no file of its own, so the installer "
                                 "cannot create the directory");
        }
        // The entry size is uint32_t, so a larger size cannot be stored.
        if (f.size > 0xFFFFFFFFull) refuse(f.shown + ": larger than 4 GiB");
        // Keys are folded, so names that differ only in case clash.
        if (!keys.insert(f.key()).second) refuse(f.shown + ": another file has the same Windows name");
        if (f.dirs.empty()) {
            for (const char* own : installer_files)
                if (fold(f.name) == own) refuse(f.shown + ": named like the installer's own file " + own);
        }
        // Refused when any file of the tree, in any directory, has the folded name of this entry's
        // medium file, e.g. 00001.VK$.
        if (o_.packed) {
            if (names.count(fold(media_file_name(number))))
                refuse(media_file_name(number) + ": a file in the tree has this medium file's name");
            if (f.dirs.empty()) {
                // Root files of a packed set, by folded name, for the check below.
                names_in_root[fold(f.name)] = f.shown;
            }
        }
    }
    // Earlier installers unpack every packed file in the target's root before it moves to its
    // directory, deleting a file of its name there first; the uninstall list still names that
    // file in the root. A set must install alike with every installer.
    if (o_.packed) {
        for (const source_file& f : files_) {
            if (f.dirs.empty()) continue;
            auto hit = names_in_root.find(fold(f.name));
            if (hit != names_in_root.end())
                refuse(f.shown + ": in a packed set it meets " + hit->second +
                       " in the target's root, where every packed file is unpacked");
        }
    }
}

// A missing OUTDIR is fine; an existing one must be an empty directory, which build removes just
// before the final rename.
bool maker::check_output()
{
    if (exists(o_.outdir)) {
        bool empty = false;
        if (is_directory(o_.outdir)) {
#ifdef _WIN32
            _finddata_t found;
            const intptr_t h = _findfirst(join(o_.outdir, "*").c_str(), &found);
            empty = true;
            if (h != -1) {
                do {
                    if (std::strcmp(found.name, ".") && std::strcmp(found.name, "..")) empty = false;
                } while (_findnext(h, &found) == 0);
                _findclose(h);
            }
#else
            std::error_code ec;
            // An error while checking counts as not empty.
            empty = std::filesystem::is_empty(o_.outdir, ec) && !ec;
#endif
        }
        if (!empty) {
            refuse(o_.outdir + ": exists and is not an empty directory");
            return false;
        }
    }
    return true;
}

// Parent directory of a path, so the temporary directory can be made beside OUTDIR: out/ gives
// ".", /x gives "/", and a/b gives "a".
std::string parent_of(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const size_t sep = path.find_last_of("/\\");
    if (sep == std::string::npos) {
#ifdef _WIN32
        // A drive-relative name such as C:x has C: as its parent.
        if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
#endif
        return ".";
    }
    return sep == 0 ? path.substr(0, 1) : path.substr(0, sep);
}

// Only a directory actually made is recorded, so clean_up never removes one that existed before.
bool maker::make_dir(const std::string& path)
{
#ifdef _WIN32
    const int r = _mkdir(path.c_str());
#else
    const int r = mkdir(path.c_str(), 0777);
#endif
    if (r != 0) {
        err_ << "velmedia: cannot create the directory " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    created_.push_back(path);
    return true;
}

// Writes one whole file. The path is recorded before writing, so clean_up also removes a partial
// file.
bool maker::write_bytes(const std::string& path, const void* data, size_t n)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        err_ << "velmedia: cannot create " << path << "\n";
        return false;
    }
    created_.push_back(path);
    const bool ok = std::fwrite(data, 1, n, f) == n;
    // fclose is checked as well, since buffered data may fail only when it is flushed.
    if (std::fclose(f) != 0 || !ok) {
        err_ << "velmedia: cannot write " << path << " (disk full?)\n";
        return false;
    }
    bytes_out_ += n;
    return true;
}

// Undoes a build in reverse order of creation, so each directory is already empty when its turn
// comes; a path that remove cannot delete is tried as a directory.
void maker::clean_up()
{
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
        if (std::remove(it->c_str()) != 0) remove_dir(*it);
    // Cleared so that a second call does nothing.
    created_.clear();
}

std::string maker::medium_dir(int disk) const
{
    // With a capacity, medium d lives in DISKd+1 (medium 0 in DISK1); without one, the single
    // medium is the temporary directory itself.
    return o_.capacity ? join(temp_, "DISK" + std::to_string(disk + 1)) : temp_;
}

// Media are filled in list order; a medium holds its label file, the first also the disk list
// and the read-me.
bool maker::place_on_media()
{
    // Size of the disk list: the header plus one fixed-size entry for each file.
    const uint64_t list_size = ifl_header_size + static_cast<uint64_t>(entries_.size()) * ifl_entry_size;
    // A label's size depends on the disk number, so the label is encoded in order to measure it.
    auto label_size = [this](int disk) {
        std::string text;
        ifl_encode_label(header_, disk, &text);
        return static_cast<uint64_t>(text.size());
    };
    int disk = 0;
    // The first medium also holds the disk list and the read-me.
    uint64_t used = label_size(0) + list_size + readme_size_;
    // Capacity 0 means no limit, so every entry stays on medium 0.
    if (o_.capacity && used > o_.capacity) {
        refuse("the capacity " + std::to_string(o_.capacity) + " does not hold the first medium's label file, "
               "disk list and read-me (" + std::to_string(used) + " bytes)");
        return false;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint64_t size = medium_sizes_[i];
        // Example: capacity 1000, label 20, list and read-me 300, and files of 500 and 400. The
        // first file makes used 820 on medium 0. The second does not fit (1220) but fits a fresh
        // medium (420), so it goes to medium 1 with used 420.
        if (o_.capacity && used + size > o_.capacity) {
            // The file must fit an empty medium together with its label; at the last allowed
            // medium the current label's size is used, and the check below refuses the extra
            // medium anyway.
            if (size + label_size(disk + 1 < inst_media_max ? disk + 1 : disk) > o_.capacity) {
                refuse(files_[i].shown + ": " + std::to_string(size) + " bytes on the medium, more than a medium of " +
                       std::to_string(o_.capacity) + " bytes holds with its label file");
                return false;
            }
            ++disk;
            if (disk >= inst_media_max) {
                refuse("the set needs more than " + std::to_string(inst_media_max) + " media");
                return false;
            }
            // A new medium starts with only its label.
            used = label_size(disk);
        }
        used += size;
        entries_[i].disk = static_cast<int16_t>(disk);
    }
    // media_ counts media, one more than the last disk index.
    media_ = disk + 1;
    return true;
}

bool maker::build()
{
    // Beside OUTDIR and named with the process id, so the final rename stays within one directory
    // and runs in different processes use different names.
    temp_ = join(parent_of(o_.outdir), ".velmedia-" + std::to_string(
#ifdef _WIN32
                                                          _getpid()
#else
                                                          getpid()
#endif
                                                              ) + ".tmp");
    // Recorded in created_, so clean_up removes the whole temporary tree on failure.
    if (!make_dir(temp_)) return false;
    // Packed files are made first: their sizes decide the media.
    medium_sizes_.assign(files_.size(), 0);
    for (size_t i = 0; i < files_.size(); ++i) {
        // An unpacked file occupies its host size on the medium.
        if (!o_.packed) {
            medium_sizes_[i] = files_[i].size;
            continue;
        }
        if (progress_) err_ << "\rpacking " << i + 1 << "/" << files_.size() << " " << std::flush;
        // Packed files are made in temp_ and moved to their medium's directory once the media are
        // known.
        const std::string packed = join(temp_, entries_[i].medium_name);
        zip_decompressor z;
        z.set_level(9);
        // Recorded before packing, so a partial packed file is removed on failure.
        created_.push_back(packed);
        if (!z.compress_file(files_[i].host_path.c_str(), packed.c_str())) {
            if (progress_) err_ << "\n";
            err_ << "velmedia: " << files_[i].shown << ": cannot pack: " << zip_result_text(z.last_result()) << "\n";
            return false;
        }
        std::ifstream in(packed, std::ios::binary | std::ios::ate);
        // The file was opened at its end, so tellg gives the packed size.
        medium_sizes_[i] = static_cast<uint64_t>(in.tellg());
    }
    if (progress_ && o_.packed) err_ << "\n";
    if (!place_on_media()) return false;
    // With a capacity, even a one-medium set gets a DISK1 directory.
    if (o_.capacity)
        for (int d = 0; d < media_; ++d)
            if (!make_dir(medium_dir(d))) return false;
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::string target = join(medium_dir(entries_[i].disk), entries_[i].medium_name);
        if (o_.packed) {
            // Without a capacity the packed file already lies in its medium directory.
            if (target != join(temp_, entries_[i].medium_name)) {
                if (std::rename(join(temp_, entries_[i].medium_name).c_str(), target.c_str()) != 0) {
                    err_ << "velmedia: cannot move " << entries_[i].medium_name << " to " << target << "\n";
                    return false;
                }
                created_.push_back(target);
            }
        } else {
            // Recorded before copying, so a partial copy is removed on failure.
            created_.push_back(target);
            if (!copy_file(files_[i].host_path.c_str(), target.c_str())) {
                err_ << "velmedia: " << files_[i].shown << ": cannot copy to " << target << "\n";
                return false;
            }
        }
        bytes_out_ += medium_sizes_[i];
    }
    std::vector<unsigned char> list;
    // The disk list goes on the first medium only.
    if (!ifl_encode_list(header_, entries_, &list) ||
        !write_bytes(join(medium_dir(0), ifl_disk_list_name), list.data(), list.size()))
        return false;
    // Every medium gets its own label, encoded for its disk index.
    for (int d = 0; d < media_; ++d) {
        std::string label;
        if (!ifl_encode_label(header_, d, &label) ||
            !write_bytes(join(medium_dir(d), ifl_label_name(d)), label.data(), label.size()))
            return false;
    }
    if (!o_.readme.empty()) {
        const std::string target = join(medium_dir(0), "README.TXT");
        created_.push_back(target);
        // README.TXT goes on the first medium; run measured its size before place_on_media
        // reserved room for it.
        if (!copy_file(o_.readme.c_str(), target.c_str())) return false;
        bytes_out_ += readme_size_;
    }
    // An empty OUTDIR gives way to the finished set; a non-empty one was refused before.
    if (exists(o_.outdir) && !remove_dir(o_.outdir)) {
        err_ << "velmedia: cannot replace the empty directory " << o_.outdir << "\n";
        return false;
    }
    if (std::rename(temp_.c_str(), o_.outdir.c_str()) != 0) {
        err_ << "velmedia: cannot rename " << temp_ << " to " << o_.outdir << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // The set now lives under OUTDIR, and the temporary paths are gone, so nothing is left for
    // clean_up to remove.
    created_.clear();
    return true;
}

// Runs every check so that all refusals are listed together, and builds only when none was found;
// returns 0 on success and 1 otherwise.
int maker::run()
{
    std::string owner;
    // The owner goes into the header and into the labels; only the first problem with it is
    // refused.
    if (!host_to_cp1250(o_.owner, &owner)) refuse("--owner: characters that Windows-1250 lacks");
    else if (owner.size() > static_cast<size_t>(ifl_label_owner_max))
        refuse("--owner: over " + std::to_string(ifl_label_owner_max) + " characters, more than a label line holds");
    else if (!owner.empty() && (st_is_blank(owner.front()) || st_is_blank(owner.back())))
        refuse("--owner: blanks at either end, which the label check drops");
    else if (std::any_of(owner.begin(), owner.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        refuse("--owner: control characters");
    if (!o_.readme.empty()) {
        // Opened at the end to measure the size for place_on_media; build copies the bytes.
        std::ifstream in(o_.readme, std::ios::binary | std::ios::ate);
        if (!in) refuse(o_.readme + ": cannot read the read-me");
        else readme_size_ = static_cast<uint64_t>(in.tellg());
    }
    // Its result is not needed, since a refusal is recorded in problems_.
    check_output();
    // The entry checks and the descriptions need the walked files, so they run only when the tree
    // is a directory.
    if (walk()) {
        check_entries();
        read_descriptions();
    }
    if (problems_.empty()) {
        header_.header_word = header_word;
        st_copy(header_.set_owner, owner.c_str());
        header_.second_header_word = second_header_word;
        // Fits in int16_t because check_entries refused more than max_entries files.
        header_.entry_count = static_cast<int16_t>(files_.size());
        // --set accepts only 1..32767.
        header_.set_number = static_cast<int16_t>(o_.set);
        header_.packed = o_.packed ? 1 : 0;
        int number = 0;
        for (const source_file& f : files_) {
            ifl_entry e{};
            st_copy(e.name, f.name.c_str());
            // Medium files are numbered from 1 in sorted order, as check_entries assumed.
            st_copy(e.medium_name, media_file_name(++number).c_str());
            st_copy(e.directory, f.directory().c_str());
            // The installed size: what the free-space check of the target is about.
            e.size = static_cast<uint32_t>(f.size);
            auto d = descriptions_.find(f.key());
            // Without a description the relative path is used instead, e.g. A\B\X.DAT, or just the
            // name for a root file; either is cut to ifl_text_max.
            std::string text = d != descriptions_.end() ? d->second : f.directory() == "." ? f.name : f.directory() + "\\" + f.name;
            if (text.size() > static_cast<size_t>(ifl_text_max)) text.resize(ifl_text_max);
            st_copy(e.description, text.c_str());
            entries_.push_back(e);
            bytes_in_ += f.size;
        }
        // build may add refusals itself, from place_on_media.
        if (!build()) {
            clean_up();
            // A failure has said what failed; a refusal found on the way is listed below.
            if (problems_.empty()) {
                err_ << "velmedia: failed, nothing was made\n";
                return 1;
            }
        }
    }
    if (!problems_.empty()) {
        for (const std::string& p : problems_) err_ << "velmedia: " << p << "\n";
        err_ << "velmedia: refused, nothing was made\n";
        return 1;
    }
    // For example "3 entries, 1 medium, 500 bytes in, 200 bytes out".
    out_ << entries_.size() << " entries, " << media_ << (media_ == 1 ? " medium, " : " media, ") << bytes_in_
         << " bytes in, " << bytes_out_ << " bytes out\n";
    return 0;
}

// Decimal digits only: an empty text, a sign or any other character fails, and so does a value
// that exceeds max at any digit.
bool parse_number(const char* text, uint64_t max, uint64_t* value)
{
    if (!*text) return false;
    uint64_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        if (n > max) return false;
    }
    *value = n;
    return true;
}

}  // namespace

// Converts UTF-8 to Windows-1250. It fails on invalid UTF-8, on four-byte sequences and on any
// character the code page lacks, and *cp1250 changes only on success.
bool media_utf8_to_cp1250(const std::string& utf8, std::string* cp1250)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = 0;
        size_t n = 0;
        // The lead byte fixes the length and gives the top bits; stray continuation bytes
        // (0x80..0xBF) fall through to the refusal.
        if (c < 0x80) { code = c; n = 1; }
        else if ((c & 0xE0) == 0xC0) { code = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; n = 3; }
        else return false;  // four-byte characters are all outside Windows-1250
        if (i + n > utf8.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits, e.g. C5 A1 gives 0x05 << 6 | 0x21 = 0x161.
            code = code << 6 | (cc & 0x3F);
        }
        // A code that would fit in fewer bytes is refused, so each character has only one accepted
        // encoding.
        if ((n == 2 && code < 0x80) || (n == 3 && code < 0x800)) return false;  // overlong
        i += n;
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        // A code found at index k of the table becomes byte 0x80 + k, e.g. index 5 gives 0x85.
        const uint16_t* hit = std::find(cp1250_high, cp1250_high + 128, static_cast<uint16_t>(code));
        if (hit == cp1250_high + 128 || code > 0xFFFF) return false;
        out += static_cast<char>(0x80 + (hit - cp1250_high));
    }
    cp1250->swap(out);
    return true;
}

// Converts any Windows-1250 byte string to UTF-8 without failing; bytes the code page has no
// character for become U+FFFD.
std::string media_cp1250_to_utf8(const std::string& cp1250)
{
    std::string out;
    for (char ch : cp1250) {
        const auto c = static_cast<unsigned char>(ch);
        const uint32_t code = c < 0x80 ? c : cp1250_high[c - 0x80] ? cp1250_high[c - 0x80] : 0xFFFD;
        // Codes below 0x800 take two bytes, e.g. 0x161 gives C5 A1; larger codes take three.
        if (code < 0x80) out += static_cast<char>(code);
        else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Five digits, zero-padded, e.g. 7 gives 00007.VK$.
std::string media_file_name(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "%05d.VK$", number);
    return name;
}

// argv holds only the arguments, with its index 0 taken as the first one. Returns 2 for a usage
// error, otherwise what run returns.
int velmedia_main(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress)
{
    options o;
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        uint64_t n = 0;
        // Options may come before, between or after the two positional arguments.
        if (a == "--packed") {
            o.packed = true;
        } else if (a == "--owner" && has_value) {
            o.owner = argv[++i];
        } else if (a == "--set" && has_value && parse_number(argv[i + 1], 32767, &n) && n >= 1) {
            o.set = static_cast<int>(n);
            ++i;
        } else if (a == "--capacity" && has_value && parse_number(argv[i + 1], UINT64_MAX / 10, &n) && n >= 1) {
            o.capacity = n;
            ++i;
        } else if (a == "--readme" && has_value) {
            o.readme = argv[++i];
        } else if (a == "--describe" && has_value) {
            o.describe = argv[++i];
        } else if (a.compare(0, 2, "--") == 0) {
            err << "velmedia: wrong option or value: " << a << "\n" << usage;
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        err << usage;
        return 2;
    }
    o.tree = positional[0];
    o.outdir = positional[1];
    maker m(o, out, err, progress);
    return m.run();
}
