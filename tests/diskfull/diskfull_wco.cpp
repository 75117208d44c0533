// Saving the configuration onto a full drive: the old file stays as it was, the failed write is
// reported, and the store keeps what it has to write until a later save succeeds.
// Usage: diskfull_wco DIR   (DIR ends with a separator and lies on a small drive it may fill)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/report.h"
#include "tests/diskfull/diskfull.h"
#include "swin/wco.h"

namespace {

using namespace diskfull;

bool read_file(const std::string& path, std::string* bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes->append(buf, n);
    std::fclose(f);
    return true;
}

// Fills the store to about the given size in one section.
void fill(wco_store* s, int bytes, const char* marker)
{
    const std::string value(90, 'v');
    for (int i = 0; i * 150 < bytes; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "key_%05d", i);
        wco_put_text_in(s, "CO_common", key, value.c_str());
    }
    wco_put_text_in(s, "CO_common", "marker", marker);
}

// One save onto the full drive: it fails, reports the write, and touches nothing on the drive.
void failing_save(wco_store* s, const std::string& target, const std::string& old_bytes, const char* what)
{
    std::printf("%s\n", what);
    reports.clear();
    check(wco_save(s, target.c_str()) == 0, "the save fails");
    const std::string expected = "Do souboru " + target + ".new nelze zapisovat (plný disk?)";
    check(reports.size() == 1 && reports[0] == expected, "the failed write is reported once");
    for (const std::string& r : reports) std::printf("  report: %s\n", r.c_str());
    std::string now;
    check(read_file(target, &now) && now == old_bytes, "the old file is intact");
    check(!exists(target + ".new"), "no new file is left behind");
    check(!exists(target + ".old"), "no old copy is left behind");
}

// The marker value of the file as a fresh store reads it.
std::string marker_of(const std::string& path)
{
    wco_owner s;
    const char* marker = nullptr;
    std::string result = "<unreadable>";
    if (wco_load(s.get(), path.c_str()) && wco_get_text_ref_in(s.get(), "CO_common", "marker", &marker))
        result = marker;
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: diskfull_wco DIR\n");
        return 2;
    }
    report_set_sink(capture);
    const std::string dir = argv[1];
    const std::string target = dir + "SYSTEM.WCO";
    const std::string filler = dir + "FILL.BIN";

    {
        wco_owner old_store;
        fill(old_store.get(), 1000, "old");
        check(wco_save(old_store.get(), target.c_str()) == 1, "the old file is written");
    }
    std::string old_bytes;
    check(read_file(target, &old_bytes) && !old_bytes.empty(), "the old file can be read");

    const long filled = fill_drive(filler);
    std::printf("filled %ld bytes\n", filled);
    check(filled > 0, "the drive takes a filler");

    // Smaller than the runtime's buffer: the failure shows when the file is closed.
    wco_owner small_store;
    wco_store* small = small_store.get();
    fill(small, 2000, "small");
    failing_save(small, target, old_bytes, "small store");
    // Larger than the buffer: a write itself fails.
    wco_owner large_store;
    wco_store* large = large_store.get();
    fill(large, 30000, "large");
    failing_save(large, target, old_bytes, "large store");

    std::remove(filler.c_str());
    reports.clear();
    // Nothing changed in the stores since their failed saves: they must still know to write.
    check(wco_save(small, nullptr) == 1, "the small store saves once there is room");
    check(marker_of(target) == "small", "the file holds the small store");
    check(wco_save(large, nullptr) == 1, "the large store saves once there is room");
    check(marker_of(target) == "large", "the file holds the large store");
    check(reports.empty(), "nothing is reported then");
    check(!exists(target + ".new") && !exists(target + ".old"), "only the file itself is left");

    return result();
}
