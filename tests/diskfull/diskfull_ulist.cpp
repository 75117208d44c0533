// The uninstall list on a drive that runs full: every operation still succeeds, the failed write
// is reported once (not once per record), and every record written before the drive was full
// stays readable.
// Usage: diskfull_ulist DIR   (DIR ends with a separator and lies on a small drive it may fill)
#include <cstdio>
#include <string>

#include "common/fe.h"
#include "common/report.h"
#include "inst/ulist.h"
#include "tests/diskfull/diskfull.h"
#include "uninst/ulist_format.h"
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

// Replaces the filler of `filled` bytes with one `room` bytes shorter; the drive counts whole
// pages, so exactly that much is free afterwards.
bool leave_room(const std::string& filler, long filled, long room)
{
    std::remove(filler.c_str());
    FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return false;
    static const char block[512] = {};
    bool ok = true;
    for (long left = filled - room; ok && left > 0; left -= sizeof block)
        ok = std::fwrite(block, 1, left < static_cast<long>(sizeof block) ? left : sizeof block, f) > 0;
    return std::fclose(f) == 0 && ok;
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

    // A few records while there is room.
    check(ulist_open() == 1, "the list opens");
    for (int i = 0; i < 3; ++i) check(ulist_file("D:\\VKD5\\", "EXE", "A.EXE") == 1, "a record is taken");
    check(ulist_close() == 1, "the list closes");
    check(reports.empty(), "nothing is reported while there is room");

    // The list opened again (made empty), then the drive filled but for two pages: the records
    // that fit in them must stay, the first failed write is reported once, and the list closes.
    check(ulist_open() == 1, "the list opens again");
    const long filled = fill_drive(filler);
    std::printf("filled %ld bytes\n", filled);
    check(filled > 0, "the drive takes a filler");
    const long room = 2 * 4096;
    check(filled > room && leave_room(filler, filled, room), "the filler leaves two pages");
    for (int i = 0; i < 50; ++i) check(ulist_file("D:\\VKD5\\", "EXE", "B.EXE") == 1, "every record reports success");
    check(ulist_directory("D:\\VKD5\\EXE\\") == 1, "and so does a directory");
    check(ulist_close() == 1, "and the close");
    for (const std::string& r : reports) std::printf("  report: %s\n", r.c_str());
    check(reports.size() == 1 && reports[0] == expected, "the failed write is reported once");
    bool all_files = false;
    const int n = records_in_list(&all_files);
    std::printf("%d records kept\n", n);
    check(n == room / ulist_record_size && all_files, "the list holds every whole record that fit");

    std::remove(filler.c_str());
    std::remove(ulist_file_name);
    return result();
}
