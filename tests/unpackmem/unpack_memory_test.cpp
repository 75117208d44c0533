// Unpacks a packed file of 1 GiB of zeros and checks that the peak resident memory of the whole
// process stayed under 64 MB: the unpacker must stream, whatever the size of the file.
// The packed file is made here with zlib itself, in pieces, into a temporary directory.
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "zip/zip_util.h"

namespace fs = std::filesystem;

namespace {

// 2^30 bytes of zeros. That is 1024 pieces of 1 MiB, so the last piece ends exactly at zero bytes
// left.
constexpr long long plain_size = 1LL << 30;
// 64 MiB expressed in KiB, the unit the check compares ru_maxrss against.
constexpr long peak_limit_kib = 64 * 1024;
// 1 MiB is the size of both the input and the output buffer, and of each piece fed to deflate.
constexpr size_t piece = 1 << 20;

// plain_size zeros as one zlib stream.
bool make_packed(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        std::fclose(f);
        return false;
    }
    std::vector<unsigned char> zeros(piece), out(piece);
    bool ok = true;
    // Each pass feeds one piece of zeros. Only the last piece, when no more than one piece is
    // left, is passed with Z_FINISH to end the stream.
    for (long long left = plain_size; ok && left > 0; left -= piece) {
        const int flush = left > static_cast<long long>(piece) ? Z_NO_FLUSH : Z_FINISH;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(piece);
        // Output is drained for as long as deflate fills the whole buffer. A buffer left with room
        // means this input is used up, or with Z_FINISH that the stream is complete.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(piece);
            if (deflate(&z, flush) == Z_STREAM_ERROR) ok = false;
            const size_t n = piece - z.avail_out;
            if (std::fwrite(out.data(), 1, n, f) != n) ok = false;
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    // The fclose result counts too, so a failure while the last buffered bytes are written still
    // makes this answer false.
    return std::fclose(f) == 0 && ok;
}

bool all_zeros(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> buffer(piece);
    bool zeros = true;
    // Reads in 1 MiB pieces and stops at the first piece that holds a byte other than zero.
    for (size_t n; zeros && (n = std::fread(buffer.data(), 1, piece, f)) > 0;)
        for (size_t i = 0; i < n; ++i) zeros = zeros && buffer[i] == 0;
    std::fclose(f);
    return zeros;
}

int run(const fs::path& dir)
{
    const std::string packed = (dir / "ZEROS.Z").string();
    const std::string plain = (dir / "ZEROS.BIN").string();
    if (!make_packed(packed)) {
        std::printf("FAILED: cannot make the packed file %s\n", packed.c_str());
        return 1;
    }
    zip_decompressor zip;
    const int16_t done = zip.decompress_file(packed.c_str(), plain.c_str());
    rusage usage{};
    // ru_maxrss is the peak for the whole process up to this point. It includes the buffers
    // make_packed used, not only the unpacker's own.
    getrusage(RUSAGE_SELF, &usage);

    int failures = 0;
    if (!done) {
        std::printf("FAILED: unpacking answered 0, last result %d\n", zip.last_result());
        ++failures;
    }
    std::error_code ec;
    const auto size = fs::file_size(plain, ec);
    // A missing file, a wrong size or any byte other than zero counts as a single failure.
    if (ec || static_cast<long long>(size) != plain_size || !all_zeros(plain)) {
        std::printf("FAILED: the unpacked file is not %lld zeros\n", plain_size);
        ++failures;
    }
    std::printf("packed %lld bytes, peak resident memory %ld KiB (limit %ld KiB)\n",
                static_cast<long long>(fs::file_size(packed, ec)), usage.ru_maxrss, peak_limit_kib);
    if (usage.ru_maxrss >= peak_limit_kib) {
        std::printf("FAILED: peak resident memory over the limit\n");
        ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main()
{
    // mkdtemp replaces the XXXXXX in place, so the pattern is passed as writable string data.
    std::string pattern = (fs::temp_directory_path() / "velunpack-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::printf("FAILED: no temporary directory\n");
        return 1;
    }
    const int status = run(pattern);
    std::error_code ec;
    // Removal errors go into ec and are ignored, so the exit status is run's alone.
    fs::remove_all(pattern, ec);
    return status;
}
