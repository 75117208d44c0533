// The media maker through its entry: sets made from small trees and read back with the
// installer's own reader, label check and unpacker; refused sets leave nothing behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

#include "common/st.h"
#include "inst/ifl.h"
#include "inst/medium.h"
#include "pack/copy.h"
#include "tests/unit/report_capture.h"
#include "tests/unit/temp_dir.h"
#include "tools/velmedia/media_maker.h"
#include "zip/zip_util.h"

namespace {

// Names in the tests are Windows-1250 (the sources' literals become it); the tree on this
// host holds them as its file system names them: UTF-8 here, the ANSI code page on Windows.
std::string host(const std::string& cp1250)
{
#ifdef _WIN32
    return cp1250;
#else
    // On other hosts the Windows-1250 name is converted to UTF-8 so it matches the file system's
    // names.
    return media_cp1250_to_utf8(cp1250);
#endif
}

void make_dir(const std::string& path)
{
#ifdef _WIN32
    _mkdir(path.c_str());
#else
    mkdir(path.c_str(), 0777);
#endif
}

// A file with its directories; path uses '/'.
void put(const std::string& path, const std::string& content)
{
    const std::string h = host(path);
    // Creates each prefix that ends before a '/'. For example, "tree/EXE/Knihovny/x" makes "tree",
    // "tree/EXE" and "tree/EXE/Knihovny". The results are ignored, so directories that already
    // exist are passed over.
    for (size_t at = h.find('/'); at != std::string::npos; at = h.find('/', at + 1)) make_dir(h.substr(0, at));
    std::FILE* f = std::fopen(h.c_str(), "wb");
    // An ASSERT inside this void helper returns only from put. The calling test goes on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ifstream catches readable files, and filesystem::exists also catches directories such as the
// output folder.
bool exists(const std::string& path) { return std::ifstream(path).good() || std::filesystem::exists(path); }

// Content that zlib cannot shrink much, so packed sizes stay near the plain ones.
std::string noise(size_t n, unsigned seed)
{
    std::string s(n, 0);
    for (char& c : s) {
        // A linear congruential step. Bits 16 to 23 of each state become the byte, which gives
        // content that hardly compresses.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

struct run_result {
    int status;
    std::string out, err;
};

run_result run(std::vector<std::string> args)
{
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = velmedia_main(static_cast<int>(argv.size()), argv.data(), out, err, false);
    return {status, out.str(), err.str()};
}

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// The set read back: the header and the entries, through the installer's reader.
struct read_set {
    ifl_header header{};
    std::vector<ifl_entry> entries;
};

// The whole file is read into memory. The source must rewind with answer 1, the header is taken
// from the request, and entries are collected until the next read answers 0. Their count must
// match the header's entry_count.
read_set read_list(const std::string& path)
{
    const std::string bytes = read(path);
    install_request request{};
    ifl_memory_source source(bytes.data(), bytes.size());
    read_set s;
    EXPECT_EQ(ifl_rewind_source(&request, source), 1);
    s.header = request.header;
    while (ifl_next_source(&request, source)) s.entries.push_back(request.entry);
    EXPECT_EQ(s.entries.size(), static_cast<size_t>(s.header.entry_count));
    return s;
}

// The medium check of the installer against the label file of disk in dir.
int16_t check_label(const std::string& dir, const ifl_header& header, int disk)
{
    install_request request{};
    request.header = header;
    // The medium directory is given to the check with a trailing '/'.
    st_copy(request.source, (dir + "/").c_str());
    return inst_check_medium(&request, disk);
}

// The source of an entry in the tree (Windows-1250 directory with backslashes).
std::string source_of(const ifl_entry& e)
{
    // Backslashes become '/' and "." stands for the root. "EXE\\Knihovny" with "Žluťoučký.lib"
    // gives "tree/EXE/Knihovny/Žluťoučký.lib", and "." with "VKD5.EXE" gives "tree/VKD5.EXE".
    std::string dir = e.directory;
    for (char& c : dir)
        if (c == '\\') c = '/';
    return "tree/" + (dir == "." ? std::string() : dir + "/") + e.name;
}

// What the installer does with each entry: a plain file is copied, a packed one unpacked; the
// result must be the source file.
void expect_installs(const read_set& set, const std::vector<std::string>& medium_dirs)
{
    for (const ifl_entry& e : set.entries) {
        SCOPED_TRACE(e.name);
        ASSERT_GE(e.disk, 0);
        ASSERT_LT(static_cast<size_t>(e.disk), medium_dirs.size());
        const std::string medium_file = medium_dirs[e.disk] + "/" + e.medium_name;
        // Every entry's file on the medium must have a name other than its own, in plain and
        // packed sets alike.
        EXPECT_STRNE(e.name, e.medium_name);
        const std::string installed = "installed.bin";
        // The set header, not the entry, decides whether each medium file is unpacked or copied.
        if (set.header.packed) {
            zip_decompressor z;
            ASSERT_EQ(z.decompress_file(medium_file.c_str(), installed.c_str()), 1) << zip_result_text(z.last_result());
        } else {
            ASSERT_EQ(copy_file(medium_file.c_str(), installed.c_str()), 1);
        }
        const std::string source = read(host(source_of(e)));
        EXPECT_EQ(read(installed), source);
        EXPECT_EQ(e.size, source.size());
        // The result is removed so the next entry is checked against a fresh file.
        std::remove(installed.c_str());
    }
}

class Velmedia : public ::testing::Test {
protected:
    void SetUp() override { clear_reports(); }
    // Nested directories, Czech names, an empty file, a description file.
    void make_tree()
    {
        put("tree/VKD5.EXE", noise(3000, 1));
        put("tree/Čtěte.doc", "Přečti mě\r\n");
        put("tree/EXE/prázdný.dat", "");
        put("tree/EXE/QDXALL.EXE", noise(2000, 2));
        put("tree/EXE/Knihovny/Žluťoučký.lib", std::string(4000, 'z'));
        // Lines are a path and a description split by a tab, with a blank line and a CRLF ending
        // mixed in. The second path, starting "exe/knihovny/", differs in case from the tree, yet
        // the expected order gives that file the description "Knihovna".
        put("describe.txt", "EXE/QDXALL.EXE\tHlavn\xC3\xAD program\n\nexe/knihovny/\xC5\xBDLU\xC5\xA4OU\xC4\x8CK\xC3\x9D.LIB\tKnihovna\r\n");
        put("readme.src", "Instalace VELKAD\r\n");
    }
    temp_dir dir;
};

TEST_F(Velmedia, PlainAndPackedSetsOnOneMedium)
{
    make_tree();
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        const std::string out = packed ? "packed" : "plain";
        // The owner goes through host() because the argument arrives in host encoding. The header
        // must hold it in Windows-1250, as the check against the literal shows.
        std::vector<std::string> args = {"tree", out, "--owner", host("Firma Žluť s.r.o."), "--set", "42",
                                         "--readme", "readme.src", "--describe", "describe.txt"};
        if (packed) args.push_back("--packed");
        const run_result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // 9011 = 3000 + 11 + 0 + 2000 + 4000. The read-me text is 11 bytes in Windows-1250, where
        // each Czech letter takes one byte.
        EXPECT_NE(r.out.find("5 entries, 1 medium, 9011 bytes in, "), std::string::npos) << r.out;

        const read_set set = read_list(out + "/DISKLIST.LST");
        EXPECT_STREQ(set.header.set_owner, "Firma Žluť s.r.o.");
        EXPECT_EQ(set.header.set_number, 42);
        EXPECT_EQ(set.header.packed, packed ? 1 : 0);
        // Installation order: the root's files, then each directory before its subdirectory;
        // within a directory by upper-cased Windows-1250 bytes (Č is 0xC8).
        const char* const order[][3] = {{".", "VKD5.EXE", "VKD5.EXE"},
                                        {".", "Čtěte.doc", "Čtěte.doc"},
                                        {"EXE", "prázdný.dat", "EXE\\prázdný.dat"},
                                        {"EXE", "QDXALL.EXE", "Hlavní program"},
                                        {"EXE\\Knihovny", "Žluťoučký.lib", "Knihovna"}};
        ASSERT_EQ(set.entries.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_STREQ(set.entries[i].directory, order[i][0]);
            EXPECT_STREQ(set.entries[i].name, order[i][1]);
            // A file without a description takes its name in the root ("VKD5.EXE") and its
            // backslash path elsewhere ("EXE\\prázdný.dat").
            EXPECT_STREQ(set.entries[i].description, order[i][2]);
            EXPECT_EQ(set.entries[i].disk, 0);
        }
        // The single medium's label is accepted as disk 0, and nothing has been reported so far.
        EXPECT_EQ(check_label(out, set.header, 0), 1);
        EXPECT_TRUE(captured_reports().empty());
        EXPECT_EQ(read(out + "/README.TXT"), "Instalace VELKAD\r\n");
        expect_installs(set, {out});
    }
}

TEST_F(Velmedia, SplitSetFillsMediaInOrderWithinTheCapacity)
{
    // Five files of 1000 bytes, a list of 792 bytes and label files of about 30: with 2200 bytes
    // a medium, the first holds one file, the others two each.
    const char* const files[] = {"tree/a.bin", "tree/b.bin", "tree/D/c.bin", "tree/D/d.bin", "tree/D/e.bin"};
    // A different seed for each file gives each one its own content.
    unsigned seed = 10;
    for (const char* f : files) put(f, noise(1000, seed++));
    const uint64_t capacity = 2200;
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        const std::string out = packed ? "packed" : "plain";
        std::vector<std::string> args = {"tree", out, "--capacity", std::to_string(capacity)};
        if (packed) args.push_back("--packed");
        const run_result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("5 entries, 3 media"), std::string::npos) << r.out;
        std::vector<std::string> media;
        for (int d = 1; d <= 3; ++d) media.push_back(out + "/DISK" + std::to_string(d));
        // The output holds exactly the three DISKn directories and nothing else.
        EXPECT_EQ(names_in(out).size(), 3u);
        const read_set set = read_list(media[0] + "/DISKLIST.LST");
        int last = 0;
        for (const ifl_entry& e : set.entries) {
            // Disk numbers never decrease along the list, and the last entry lands on the third
            // medium, index 2.
            EXPECT_GE(e.disk, last) << e.name;
            last = e.disk;
            EXPECT_TRUE(exists(media[e.disk] + "/" + e.medium_name)) << e.name;
        }
        EXPECT_EQ(last, 2);
        for (int d = 0; d < 3; ++d) {
            uint64_t used = 0;
            for (const auto& f : std::filesystem::directory_iterator(media[d])) used += f.file_size();
            EXPECT_LE(used, capacity) << media[d];
            EXPECT_EQ(check_label(media[d], set.header, d), 1) << media[d];
            // Only the first medium carries the list.
            EXPECT_EQ(exists(media[d] + "/DISKLIST.LST"), d == 0);
        }
        // A medium's label answers only for its own place in the set.
        EXPECT_EQ(check_label(media[1], set.header, 0), 0);
        // The refused label check just above may leave reports, so they are cleared before the
        // installs.
        clear_reports();
        expect_installs(set, media);
    }
}

TEST_F(Velmedia, RefusedSetsLeaveNothing)
{
    struct refusal {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args;
        const char* message;
        bool windows_can_hold = true;  // a name Windows itself refuses cannot be made there
    };
    const std::string big(3000, 'b');
    std::vector<std::pair<std::string, std::string>> many;
    // 27 files of 2000 bytes at a capacity of 4000. With a label on each medium, two files no
    // longer fit on one, so every file needs its own medium: 27 in all.
    for (int i = 0; i < 27; ++i) many.push_back({"tree/f" + std::to_string(100 + i) + ".bin", std::string(2000, 'm')});
    const refusal cases[] = {
        {"name over 16", {{"tree/ABCDEFGHIJKLM.TXT", "x"}}, {}, "ABCDEFGHIJKLM.TXT: name over 16 characters"},
        {"directory over 16", {{"tree/KNIHOVNY_SCHEMATA/a", "x"}}, {}, "directory over 16 characters"},
        {"nested directory over 16", {{"tree/KNIHOVNY/a", "x"}, {"tree/KNIHOVNY/SCHEMATA/b", "x"}}, {},
         "KNIHOVNY/SCHEMATA/b: directory over 16"},
        {"description over 80", {{"tree/a.txt", "x"}, {"d.txt", "a.txt\t" + std::string(81, 'd') + "\n"}},
         {"--describe", "d.txt"}, "description over 80 characters"},
        {"description of a path outside the tree", {{"tree/a.txt", "x"}, {"d.txt", "../d.txt\tx\n"}},
         {"--describe", "d.txt"}, "no such file in the tree: ../d.txt"},
        {"nested directory without a file in its parent", {{"tree/A/B/x.txt", "x"}}, {},
         "A/B/x.txt: its directory's parent has no file"},
        {"more than 26 media", many, {"--capacity", "4000"}, "the set needs more than 26 media"},
        {"file larger than the capacity", {{"tree/big.bin", big}}, {"--capacity", "2000"},
         "big.bin: 3000 bytes on the medium, more than a medium of 2000 bytes holds"},
        {"the installer's read-me in the root", {{"tree/readme.txt", "x"}}, {}, "named like the installer's own file README.TXT"},
        {"the installer's list in the root", {{"tree/Inst.Lst", "x"}}, {}, "named like the installer's own file INST.LST"},
        {"packed names meeting in the root", {{"tree/čaj.txt", "x"}, {"tree/D/ČAJ.TXT", "y"}}, {"--packed"},
         "in a packed set it meets"},
        {"packed medium name taken by an entry", {{"tree/D/00001.vk$", "x"}, {"tree/a", "y"}}, {"--packed"},
         "00001.VK$: a file in the tree has this medium file's name"},
        {"owner over 74", {{"tree/a", "x"}}, {"--owner", std::string(75, 'o')}, "--owner: over 74 characters"},
        {"owner with a blank at the end", {{"tree/a", "x"}}, {"--owner", "Firma "}, "--owner: blanks at either end"},
        {"output not empty", {{"tree/a", "x"}, {"out/old", "x"}}, {}, "out: exists and is not an empty directory"},
        {"a drive in a name", {{"tree/C:x", "x"}}, {}, "C:x: the name has a character Windows forbids", false},
        {"a backslash in a name", {{"tree/\\a", "x"}}, {}, "the name has a character Windows forbids", false},
        {"a device name", {{"tree/D/con.txt", "x"}, {"tree/b", "y"}}, {}, "is a device name on Windows", false},
        {"a trailing dot", {{"tree/a.", "x"}}, {}, "ends with a dot or a blank", false},
        {"names differing only in case", {{"tree/žába.txt", "x"}, {"tree/ŽÁBA.TXT", "y"}}, {},
         "another file has the same Windows name", false},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        // On Windows, cases whose names the file system refuses are skipped because their trees
        // cannot be made.
        if (!c.windows_can_hold) continue;
#endif
        // Each case starts from a fresh tree and no output folder.
        std::filesystem::remove_all("tree");
        std::filesystem::remove_all("out");
        for (const auto& f : c.files) put(f.first, f.second);
        // The folder is listed before the run so any output or working folder left beside it shows
        // up as a difference.
        const auto before = names_in(".");
        std::vector<std::string> args = {"tree", "out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(host(c.message)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("refused, nothing was made"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Neither the output nor the working folder beside it is left.
        EXPECT_EQ(names_in("."), before);
        if (exists("out")) {
            // In the case with an existing "out/old", only that file may remain. In every other
            // case an "out" folder that exists must be empty.
            EXPECT_EQ(names_in("out").size(), c.files.back().first == "out/old" ? 1u : 0u);
        }
    }
}

#ifndef _WIN32
// A link back into the tree would make the walk go round for ever.
TEST_F(Velmedia, SymbolicLinksAreRefused)
{
    put("tree/a", "x");
    // The link "tree/loop" points at ".", which is its own directory, tree, so walking into it
    // would return to the tree.
    std::filesystem::create_directory_symlink(".", "tree/loop");
    const run_result r = run({"tree", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("loop: a symbolic link"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("out"));
}
#endif

TEST_F(Velmedia, WrongCommandLines)
{
    put("tree/a", "x");
    // The cases are too few arguments, an extra one, set numbers 0, "x" and 32768, capacity 0,
    // --owner without a value and an unknown option. Each must answer 2 with the usage line and
    // make no output.
    const std::vector<std::string> cases[] = {
        {}, {"tree"}, {"tree", "out", "extra"}, {"tree", "out", "--set", "0"}, {"tree", "out", "--set", "x"},
        {"tree", "out", "--set", "32768"}, {"tree", "out", "--capacity", "0"}, {"tree", "out", "--owner"},
        {"tree", "out", "--fast"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const run_result r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: velmedia TREE OUTDIR"), std::string::npos) << r.err;
        EXPECT_FALSE(exists("out"));
    }
}

}  // namespace
