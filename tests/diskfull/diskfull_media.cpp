// Copying and unpacking onto a full drive: both fail, report the failed write once, and leave
// no partial file; a file written smaller than the runtime's buffer fails only when it is
// closed, a larger one in a write.
// Usage: diskfull_media DIR   (DIR ends with a separator and lies on a small drive it may fill)
#include <cstdio>
#include <string>
#include <vector>

#include "common/report.h"
#include "tests/diskfull/diskfull.h"
#include "pack/copy.h"
#include "zip/zip_util.h"

namespace {

using namespace diskfull;

std::string read_file(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

bool write_file(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Bytes that zlib cannot shrink much, so the packed file is about as large as the plain one.
std::string noise(size_t n)
{
    std::string s(n, '\0');
    unsigned x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

struct media_file {
    const char* what;
    std::string plain_path;   // outside the drive
    std::string packed_path;  // outside the drive
};

void failing_copy(const media_file& m, const std::string& out)
{
    std::printf("copy, %s\n", m.what);
    reports.clear();
    check(copy_file(m.plain_path.c_str(), out.c_str()) == 0, "the copy fails");
    check(reports.size() == 1 && reports[0] == "Chyba při kopírování (zapsaná délka != přečtené délce)",
          "the short write is reported once");
    for (const std::string& r : reports) std::printf("  report: %s\n", r.c_str());
    check(!exists(out) && !exists(out + ".$$$"), "no partial copy is left");
}

void failing_unpack(const media_file& m, const std::string& out)
{
    std::printf("unpack, %s\n", m.what);
    reports.clear();
    zip_decompressor zip;
    check(zip.decompress_file(m.packed_path.c_str(), out.c_str()) == 0, "the unpacking fails");
    check(zip.last_result() == zip_file_error, "with a failure of file handling");
    // The output is written beside its place until it is whole; the report names that file.
    const std::string expected = "Do souboru " + out + ".$$$ nelze zapisovat (plný disk?)";
    check(reports.size() == 1 && reports[0] == expected, "the failed write is reported once");
    for (const std::string& r : reports) std::printf("  report: %s\n", r.c_str());
    check(!exists(out) && !exists(out + ".$$$"), "no partial output is left");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: diskfull_media DIR\n");
        return 2;
    }
    report_set_sink(capture);
    const std::string dir = argv[1];
    const std::string out = dir + "OUT.BIN";
    const std::string filler = dir + "FILL.BIN";

    // Smaller than the runtime's buffer, and larger than the whole drive.
    const media_file files[] = {
        {"small file", "MEDIA_SMALL.BIN", "MEDIA_SMALL.Z"},
        {"large file", "MEDIA_LARGE.BIN", "MEDIA_LARGE.Z"},
    };
    const size_t sizes[] = {1000, 200000};
    zip_decompressor packer;
    for (int i = 0; i < 2; ++i) {
        check(write_file(files[i].plain_path, noise(sizes[i])), "the plain file is written");
        check(packer.compress_file(files[i].plain_path.c_str(), files[i].packed_path.c_str()) == 1,
              "the packed file is written");
    }

    const long filled = fill_drive(filler);
    std::printf("filled %ld bytes\n", filled);
    check(filled > 0, "the drive takes a filler");
    for (const media_file& m : files) {
        failing_copy(m, out);
        failing_unpack(m, out);
    }

    // With room again the same small file goes through both ways.
    std::remove(filler.c_str());
    reports.clear();
    check(copy_file(files[0].plain_path.c_str(), out.c_str()) == 1, "the copy succeeds once there is room");
    check(read_file(out) == noise(sizes[0]), "the copy is whole");
    zip_decompressor zip;
    check(zip.decompress_file(files[0].packed_path.c_str(), out.c_str()) == 1, "the unpacking succeeds then");
    check(read_file(out) == noise(sizes[0]), "the unpacked file is whole");
    check(reports.empty(), "nothing is reported then");
    std::remove(out.c_str());

    for (const media_file& m : files) {
        std::remove(m.plain_path.c_str());
        std::remove(m.packed_path.c_str());
    }
    return result();
}
