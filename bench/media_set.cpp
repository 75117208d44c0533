/*
 * Builds the benchmark files and runs the measured loops over them. make_plan turns a size into a
 * fixed list of names, kinds and sizes. make_file writes each planned file in pieces from the
 * generator for its kind, deflating each piece as it goes when a packed name is given.
 * media_set_prepare puts a whole set under dir/plain and dir/packed, and media_tree_make deals the
 * plain files round numbered folders. The content generator is one mt19937 seeded with 7, drawn on
 * file after file in plan order, so both makers write the same bytes for the same plan. each then
 * pushes every name through one copy or unpack function into dir/out.
 */
#include "bench/media_set.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "pack/copy.h"
#include "zip/zip_util.h"

namespace fs = std::filesystem;

namespace {

// The unpacker's own chunk; the copy loop uses copy_buffer_max.
constexpr size_t inflate_chunk = 16384;
// Files are generated, written and deflated in pieces of at most 1 MiB, so even a 50 MiB file
// never sits in memory whole; the deflate output buffer is this size too.
constexpr size_t piece = 1 << 20;
// One mebibyte; the plan's sizes and total_mb are counted in these units.
constexpr long long mb = 1 << 20;

// unique_ptr calls its deleter only on a non-null pointer, so a failed fopen never reaches fclose.
// Where a close error matters, the code releases the pointer and calls fclose itself, because the
// deleter drops fclose's result.
struct file_closer {
    void operator()(FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

// Pseudo-text in Czech and English words: compresses about as the suite's text files do.
const char* const words[] = {"VELKAD", "součástka", "the", "deska", "net", "pouzdro", "R1", "10k",
                             "kondenzátor", "layer", "via", "spoj", "GND", "VCC", "schéma", "pin",
                             "0.1u", "knihovna", "footprint", "rezistor", "\r\n", "\t", "=", ";"};

// Appends random words, each followed by a space, until at least n bytes are there, then cuts to
// exactly n, so the last word may be cut in half. Each call starts from an empty buffer.
void text_bytes(std::mt19937& rng, std::vector<unsigned char>& buf, size_t n)
{
    buf.clear();
    std::uniform_int_distribution<size_t> pick(0, sizeof words / sizeof *words - 1);
    while (buf.size() < n) {
        const char* w = words[pick(rng)];
        buf.insert(buf.end(), w, w + std::char_traits<char>::length(w));
        buf.push_back(' ');
    }
    buf.resize(n);
}

// Fills whole 32-bit draws four bytes at a time, then the last n % 4 bytes from one draw each. For
// n = 10 the first loop writes bytes 0 to 7 and the tail loop writes bytes 8 and 9.
void random_bytes(std::mt19937& rng, std::vector<unsigned char>& buf, size_t n)
{
    buf.resize(n);
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const uint32_t r = rng();
        std::memcpy(&buf[i], &r, 4);
    }
    for (size_t i = n & ~size_t{3}; i < n; ++i) buf[i] = static_cast<unsigned char>(rng());
}

// Executable-like: runs of random bytes between runs of repeated small tables and zeros.
void binary_bytes(std::mt19937& rng, std::vector<unsigned char>& buf, size_t n)
{
    buf.clear();
    std::vector<unsigned char> run;
    while (buf.size() < n) {
        // Each run takes one of three shapes, drawn evenly: 64 to 4159 random bytes, 256 to 8447
        // zeros, or a 16-byte random table followed by 8 to 207 further copies of it.
        switch (rng() % 3) {
        case 0: random_bytes(rng, run, 64 + rng() % 4096); break;
        case 1: run.assign(256 + rng() % 8192, 0); break;
        default:
            random_bytes(rng, run, 16);
            for (int k = 0, reps = 8 + rng() % 200; k < reps; ++k) run.insert(run.end(), run.begin(), run.begin() + 16);
        }
        buf.insert(buf.end(), run.begin(), run.end());
    }
    // Runs are appended whole, so the buffer usually overshoots; cutting it to n keeps each piece
    // at its planned size.
    buf.resize(n);
}

// The generator of a planned file: text is built from the word list, binary mixes random runs with
// zeros and repeats, and random is plain generator output.
enum class kind { text, binary, random };

// The plain file and its level-9 zlib stream, written piece by piece so memory stays small.
void kind_bytes(kind k, std::mt19937& rng, std::vector<unsigned char>& buf, size_t n)
{
    // Every kind refills buf with exactly n bytes, so the caller can write n bytes whatever the
    // kind.
    if (k == kind::text) text_bytes(rng, buf, n);
    else if (k == kind::binary) binary_bytes(rng, buf, n);
    else random_bytes(rng, buf, n);
}

// Without packed_name only the plain file is written.
bool make_file(const std::string& plain_name, const std::string& packed_name, kind k, long long size,
               std::mt19937& rng)
{
    file_ptr plain(std::fopen(plain_name.c_str(), "wb"));
    // An empty packed_name leaves packed null, and that selects the plain-only path below.
    file_ptr packed(packed_name.empty() ? nullptr : std::fopen(packed_name.c_str(), "wb"));
    // Fails when the plain file cannot be opened, or when a packed file was asked for and cannot
    // be opened; whichever did open is closed by its deleter.
    if (!plain || (!packed && !packed_name.empty())) return false;
    if (!packed) {
        std::vector<unsigned char> buf;
        for (long long left = size; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<long long>(left, piece));
            kind_bytes(k, rng, buf, n);
            left -= static_cast<long long>(n);
            if (std::fwrite(buf.data(), 1, n, plain.get()) != n) return false;
        }
        return std::fclose(plain.release()) == 0;
    }
    // On the packed path each piece is deflated just as it is written to the plain file, so both
    // files come from the same generated bytes.
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) return false;
    std::vector<unsigned char> buf, out(piece);
    bool ok = true;
    // The loop body runs at least once, so a size of 0 still sends one empty Z_FINISH call and
    // produces a complete, empty zlib stream.
    for (long long left = size; ok;) {
        const size_t n = static_cast<size_t>(std::min<long long>(left, piece));
        kind_bytes(k, rng, buf, n);
        left -= static_cast<long long>(n);
        ok = std::fwrite(buf.data(), 1, n, plain.get()) == n;
        z.next_in = buf.data();
        z.avail_in = static_cast<uInt>(n);
        // Only the last piece finishes the stream; earlier pieces use Z_NO_FLUSH and let deflate
        // hold back input it has not yet emitted.
        const int flush = left > 0 ? Z_NO_FLUSH : Z_FINISH;
        int r;
        // deflate is called again as long as it fills the whole output buffer, since a full buffer
        // means it may have more to give; a partly filled buffer means this piece is consumed.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            r = deflate(&z, flush);
            const size_t made = out.size() - z.avail_out;
            ok = ok && r != Z_STREAM_ERROR && std::fwrite(out.data(), 1, made, packed.get()) == made;
        } while (ok && z.avail_out == 0);
        // After Z_FINISH the last deflate must have returned Z_STREAM_END, otherwise the stream is
        // incomplete and the file counts as failed.
        if (flush == Z_FINISH) {
            ok = ok && r == Z_STREAM_END;
            break;
        }
    }
    // Frees the deflate state on every way out of the loop, failed or not.
    deflateEnd(&z);
    return ok;
}

// Runs one function over every file of the set, from the path that from selects (plain or packed)
// to the same name under out. It stops at the first failure and names the failed pair on standard
// error.
bool each(const media_set& set, bool (*one)(const std::string&, const std::string&),
          std::string (media_set::*from)(size_t) const)
{
    for (size_t i = 0; i < set.names.size(); ++i)
        if (!one((set.*from)(i), set.out(i))) {
            std::fprintf(stderr, "failed: %s -> %s\n", (set.*from)(i).c_str(), set.out(i).c_str());
            return false;
        }
    return true;
}

// copy_file and decompress_file report success as 1; any other result counts as failure.
bool ours_copy(const std::string& from, const std::string& to) { return copy_file(from.c_str(), to.c_str()) == 1; }

bool ours_unpack(const std::string& from, const std::string& to)
{
    zip_decompressor d;
    if (d.decompress_file(from.c_str(), to.c_str()) == 1) return true;
    std::fprintf(stderr, "last result %d\n", d.last_result());
    return false;
}

using plan_list = std::vector<std::pair<std::string, std::pair<kind, long long>>>;

// Example for total_mb = 300: the two 50 MiB files, then rest = 200 MiB. Text files of 1024 to
// 16383 bytes are added until they reach at least 20 MiB, then binaries of 1 MiB to just under 8
// MiB until everything adds up to exactly rest, the last binary cut short. Below 110 the rest
// stays at its floor of 10 MiB.
plan_list make_plan(int total_mb)
{
    // Sizes drawn from the seed; the same list whether the files are made now or were before.
    std::mt19937 sizes(20240611);
    plan_list plan;
    plan.push_back({"BIG.TXT", {kind::text, 50 * mb}});
    plan.push_back({"BIG.RND", {kind::random, 50 * mb}});
    const long long rest = std::max(10LL, static_cast<long long>(total_mb) - 100) * mb;
    // A tenth of the rest in small text files of 1 to 16 KiB, the rest in binaries of 1 to 8 MiB.
    long long small = 0;
    for (int i = 0; small < rest / 10; ++i) {
        const long long n = 1024 + sizes() % (15 * 1024);
        plan.push_back({"T" + std::to_string(i) + ".TXT", {kind::text, n}});
        small += n;
    }
    long long medium = 0;
    for (int i = 0; medium < rest - small; ++i) {
        const long long n = std::min<long long>(mb + sizes() % (7 * mb), rest - small - medium);
        plan.push_back({"B" + std::to_string(i) + ".BIN", {kind::binary, n}});
        medium += n;
    }
    return plan;
}

}  // namespace

bool media_set_prepare(const std::string& dir, int total_mb, media_set* set)
{
    set->dir = dir;
    set->names.clear();
    const plan_list plan = make_plan(total_mb);
    for (const auto& p : plan) set->names.push_back(p.first);

    // The stamp name carries total_mb, so a set of another size in the same dir is not taken as
    // complete. It is written only after every file is made, so an interrupted run is made again
    // from scratch next time.
    const std::string stamp = dir + "/complete-" + std::to_string(total_mb);
    std::error_code ec;
    if (!fs::exists(stamp)) {
        // Clears whatever an earlier or interrupted run left in dir, outputs included.
        fs::remove_all(dir, ec);
        fs::create_directories(dir + "/plain", ec);
        fs::create_directories(dir + "/packed", ec);
        // A fresh generator for each build makes the bytes depend only on the plan, never on an
        // earlier run.
        std::mt19937 rng(7);
        for (const auto& p : plan)
            if (!make_file(dir + "/plain/" + p.first, dir + "/packed/" + p.first, p.second.first, p.second.second, rng))
                return false;
        // The temporary opens an empty stamp file and closes it at once.
        file_ptr(std::fopen(stamp.c_str(), "wb"));
    }
    // The output folder is made on every call, also when an existing set is found.
    fs::create_directories(dir + "/out", ec);
    // Byte counts are taken from the files on disk, for a found set as for a new one.
    set->plain_bytes = set->packed_bytes = 0;
    for (size_t i = 0; i < set->names.size(); ++i) {
        set->plain_bytes += static_cast<long long>(fs::file_size(set->plain(i), ec));
        set->packed_bytes += static_cast<long long>(fs::file_size(set->packed(i), ec));
        if (ec) return false;
    }
    return true;
}

// Uses the same plan and the same content seed as media_set_prepare, but writes plain files only.
// File i goes to folder i % folders + 1, named EXE for 1 and D02 onward otherwise: with 20
// folders, files 0, 20 and 40 go to EXE and file 1 to D02. bytes adds up the planned sizes.
bool media_tree_make(const std::string& dir, int total_mb, int folders, int* files, long long* bytes)
{
    const plan_list plan = make_plan(total_mb);
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::mt19937 rng(7);
    *files = 0;
    *bytes = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        char folder[16];
        const int n = static_cast<int>(i % folders) + 1;
        std::snprintf(folder, sizeof folder, n == 1 ? "EXE" : "D%02d", n);
        fs::create_directories(dir + "/" + folder, ec);
        const auto& p = plan[i];
        if (!make_file(dir + "/" + folder + "/" + p.first, "", p.second.first, p.second.second, rng)) return false;
        ++*files;
        *bytes += p.second.second;
    }
    return true;
}

// Reads and writes in blocks of copy_buffer_max through one static buffer kept across calls.
// Success needs no read error on the input and a clean close of the output; on an early return the
// output is closed by its deleter and left partly written.
bool plain_copy(const std::string& from, const std::string& to)
{
    file_ptr in(std::fopen(from.c_str(), "rb"));
    if (!in) return false;
    file_ptr out(std::fopen(to.c_str(), "wb"));
    if (!out) return false;
    static unsigned char buf[copy_buffer_max];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
        if (std::fwrite(buf, 1, n, out.get()) != n) return false;
    return std::ferror(in.get()) == 0 && std::fclose(out.release()) == 0;
}

// zpipe's inf(): feed the input in chunks, inflate while the output fills, stop at the end.
bool plain_inflate(const std::string& from, const std::string& to)
{
    file_ptr in(std::fopen(from.c_str(), "rb"));
    if (!in) return false;
    file_ptr out(std::fopen(to.c_str(), "wb"));
    if (!out) return false;
    static unsigned char src[inflate_chunk], dst[inflate_chunk];
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    int r = Z_OK;
    bool failed = false;
    // A read of 0 bytes ends the outer loop; for a stream cut short, r is then not Z_STREAM_END
    // and the result is false.
    do {
        z.avail_in = static_cast<uInt>(std::fread(src, 1, inflate_chunk, in.get()));
        if (std::ferror(in.get()) || z.avail_in == 0) break;
        z.next_in = src;
        // Z_BUF_ERROR only says that no progress was possible: more input is needed.
        do {
            // The inner loop drains one input chunk, repeating while inflate fills the output
            // buffer completely.
            z.avail_out = inflate_chunk;
            z.next_out = dst;
            r = inflate(&z, Z_NO_FLUSH);
            failed = r == Z_NEED_DICT || r == Z_DATA_ERROR || r == Z_MEM_ERROR || r == Z_STREAM_ERROR;
            if (failed) break;
            const size_t have = inflate_chunk - z.avail_out;
            failed = std::fwrite(dst, 1, have, out.get()) != have;
        } while (!failed && z.avail_out == 0);
    } while (!failed && r != Z_STREAM_END);
    inflateEnd(&z);
    // Success needs the end of the stream to have been reached and the output to close cleanly;
    // bytes after the stream's end are not looked at.
    return r == Z_STREAM_END && std::fclose(out.release()) == 0;
}

// The four entry points differ only in the function applied and in whether the source is the plain
// or the packed file.
bool copy_set_ours(const media_set& set) { return each(set, ours_copy, &media_set::plain); }
bool copy_set_plain(const media_set& set) { return each(set, plain_copy, &media_set::plain); }
bool unpack_set_ours(const media_set& set) { return each(set, ours_unpack, &media_set::packed); }
bool unpack_set_plain(const media_set& set) { return each(set, plain_inflate, &media_set::packed); }
