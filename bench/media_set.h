// The benchmark set of the copy and unpack comparisons: mixed files as an installation carries
// them, their zlib streams, and the plain loops that our copy and unpack are measured against.
// Shared by the Google Benchmark program and the Windows timing program.
#pragma once
#include <string>
#include <vector>

// The set in dir/plain and dir/packed (made once: a stamp file marks a complete set of that size),
// the outputs in dir/out.
struct media_set {
    std::string dir;
    std::vector<std::string> names;
    long long plain_bytes = 0;
    long long packed_bytes = 0;

    std::string plain(size_t i) const { return dir + "/plain/" + names[i]; }
    std::string packed(size_t i) const { return dir + "/packed/" + names[i]; }
    std::string out(size_t i) const { return dir + "/out/" + names[i]; }
};

// About total_mb megabytes (at least 110): many small text-like files, medium binaries, one 50 MB
// compressible and one 50 MB random file; a fixed seed, so every run gets the same bytes. The
// packed files are zlib streams at level 9, deflated in chunks. False when a file cannot be made.
bool media_set_prepare(const std::string& dir, int total_mb, media_set* set);

// An installation tree for the installer's benchmark: the same kinds of files and sizes as the
// set above (plain only), dealt round the folders EXE, D02, D03, ... so that every folder gets
// small and big files (the installer writes its configuration into EXE); names stay within the
// disk list's 16 characters. Counts what it made.
bool media_tree_make(const std::string& dir, int total_mb, int folders, int* files, long long* bytes);

// The loops that set the bar: stdio with the copy's buffer size, and zlib's streaming inflate
// (zpipe's loop with the unpacker's chunk size). Both return false on any failure.
bool plain_copy(const std::string& from, const std::string& to);
bool plain_inflate(const std::string& from, const std::string& to);

// Every file of the set through one of the four; false at the first failure.
bool copy_set_ours(const media_set& set);
bool copy_set_plain(const media_set& set);
bool unpack_set_ours(const media_set& set);
bool unpack_set_plain(const media_set& set);
