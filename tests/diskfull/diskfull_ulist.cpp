// The uninstall list on a drive that runs full: every operation still succeeds, the failed write
// is reported once (not once per record), and the records written before it stay readable.
// Usage: diskfull_ulist DIR   (DIR ends with a separator and lies on a small drive it may fill)
#include <cstdio>
#include <string>

#include "common/fe.h"
#include "common/report.h"
#include "inst/ulist.h"
#include "tests/diskfull/diskfull.h"
#include "uninst/ulist_read.h"

namespace {

using namespace diskfull;

// The records of the list in the current directory, as the uninstaller's reader takes them.
int records_in_list(bool* all_files)
{
    FILE* f = std::fopen(ulist_file_name, "rb");
    if (!f) return -1;
    ulist_source source = ulist_from_stream(f);
    ulist_record record;
    int n = 0;
    *all_files = true;
    while (ulist_read(&source, &record)) {
        ++n;
        if (record.damaged || record.kind != ulist_kind_file) *all_files = false;
    }
    std::fclose(f);
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: diskfull_ulist DIR\n");
        return 2;
    }
    report_set_sink(capture);
    const std::string dir = argv[1];
    check(fe_chdir(dir.c_str()) == 1, "the drive is the current directory");
    const std::string filler = "FILL.BIN";
    const std::string expected = std::string("Do souboru ") + ulist_file_name + " nelze zapisovat (plný disk?)";

    // A few records fit; then the drive is full and fifty more follow.
    check(ulist_open() == 1, "the list opens");
    for (int i = 0; i < 3; ++i) check(ulist_file("D:\\VKD5\\", "EXE", "A.EXE") == 1, "a record is taken");
    check(ulist_close() == 1, "the list closes");
    check(reports.empty(), "nothing is reported while there is room");
    const long filled = fill_drive(filler);
    std::printf("filled %ld bytes\n", filled);
    check(filled > 0, "the drive takes a filler");

    check(ulist_open() == 1, "the list opens again on the full drive");
    for (int i = 0; i < 50; ++i) check(ulist_file("D:\\VKD5\\", "EXE", "B.EXE") == 1, "every record reports success");
    check(ulist_directory("D:\\VKD5\\EXE\\") == 1, "and so does a directory");
    check(ulist_close() == 1, "and the close");
    for (const std::string& r : reports) std::printf("  report: %s\n", r.c_str());
    check(reports.size() == 1 && reports[0] == expected, "the failed write is reported once");
    bool all_files = false;
    const int n = records_in_list(&all_files);
    std::printf("%d records kept\n", n);
    check(n >= 0 && n < 51 && all_files, "the list holds whole file records from before the failure");

    std::remove(filler.c_str());
    std::remove(ulist_file_name);
    return result();
}
