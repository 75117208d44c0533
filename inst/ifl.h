// The disk list DISKLIST.LST and its reader: the header, the entries in installation order, and
// the installer's request that holds both while a run goes over them. Portable.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/file.h"
#include "common/path.h"

// Record sizes in the file; numbers in it are little-endian.
constexpr int ifl_header_size = 92;
constexpr int ifl_entry_size = 140;
// Field offsets of the records; text fields run up to the next field (names 17 bytes, the owner
// and the description 82), and byte 51 of an entry is unused.
constexpr int ifl_header_owner = 2;
constexpr int ifl_header_word2 = 84;
constexpr int ifl_header_count = 86;
constexpr int ifl_header_set = 88;
constexpr int ifl_header_packed = 90;
constexpr int ifl_entry_medium_name = 17;
constexpr int ifl_entry_directory = 34;
constexpr int ifl_entry_size_field = 52;
constexpr int ifl_entry_disk = 56;
constexpr int ifl_entry_description = 58;
// Characters kept of the texts: names, and the set owner and descriptions.
constexpr int ifl_name_max = 16;
constexpr int ifl_text_max = 80;

constexpr char ifl_disk_list_name[] = "DISKLIST.LST";
constexpr char ifl_initial_target[] = "C:\\VKD5\\";

struct ifl_header {
    int16_t header_word;                // copied, not used
    char set_owner[ifl_text_max + 1];
    int16_t second_header_word;         // copied, not used
    int16_t entry_count;
    int16_t set_number;
    int16_t packed;                     // non-zero: every medium file is packed
};

struct ifl_entry {
    char name[ifl_name_max + 1];        // in the target
    char medium_name[ifl_name_max + 1];
    char directory[ifl_name_max + 1];   // "." is the target directory itself
    uint32_t size;
    int16_t disk;                       // 0 for the first medium
    char description[ifl_text_max + 1];
};

// One per installer window: what the window chose and where the reader stands.
struct install_request {
    ifl_header header;
    ifl_entry entry;
    char source[path_max + 1];          // ends with a backslash
    char target[path_max + 1];          // ends with a backslash
    int16_t desktop;
    int16_t quick_launch;
    file_handle* disk_list;             // open DISKLIST.LST, or null
    int16_t entries_read;               // since the last rewind
};

// Where the disk list's bytes come from, so that one reader takes a file or a memory block.
class ifl_source {
public:
    ifl_source() = default;
    ifl_source(const ifl_source&) = delete;
    ifl_source& operator=(const ifl_source&) = delete;
    virtual ~ifl_source() = default;
    virtual int16_t seek_start() = 0;
    // Exactly length bytes; otherwise reports that the file cannot be read and fails.
    virtual int16_t read(void* buffer, long length) = 0;
};

// An open file of the file layer; the caller keeps owning the handle.
class ifl_file_source final : public ifl_source {
public:
    explicit ifl_file_source(file_handle* handle) : handle_(handle) {}
    int16_t seek_start() override;
    int16_t read(void* buffer, long length) override;

private:
    file_handle* handle_;
};

// An open file read without reports, for a pass that only looks ahead (the source check, the
// count for the progress fields): a read fault is reported by the pass that acts on the list,
// once. The caller keeps owning the handle.
class ifl_quiet_file_source final : public ifl_source {
public:
    explicit ifl_quiet_file_source(file_handle* handle) : handle_(handle) {}
    int16_t seek_start() override;
    int16_t read(void* buffer, long length) override;

private:
    file_handle* handle_;
};

// The bytes of a disk list held in memory; name stands for the file in reports.
class ifl_memory_source final : public ifl_source {
public:
    ifl_memory_source(const void* data, size_t size, const char* name = ifl_disk_list_name);
    int16_t seek_start() override;
    int16_t read(void* buffer, long length) override;

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
    char name_[path_max + 1];
};

// Allocates a zero-filled request: the source is program_path (argument 0 of the command line) up
// to and including its last backslash, upper-cased; the target C:\VKD5\. Reports low memory.
int16_t ifl_create(install_request** place, const char* program_path);
// Opens DISKLIST.LST of the current directory unless it is open, then reads its header.
int16_t ifl_rewind(install_request* request);
// The next entry; 0 at the end of the list and when the entry cannot be read (reported).
int16_t ifl_next(install_request* request);
// Closes the disk list if it is open.
int16_t ifl_close(install_request* request);
// Closes, frees the request and clears the place; an empty place is left alone.
int16_t ifl_destroy(install_request** place);

// The same two steps over any source; ifl_rewind and ifl_next read the request's file through them.
// A header that cannot be read leaves the request with an empty list.
int16_t ifl_rewind_source(install_request* request, ifl_source& source);
int16_t ifl_next_source(install_request* request, ifl_source& source);

// The line of INST.LST for an installed entry: the target, the directory and a backslash unless
// the directory is ".", the name, a blank and the description. Written, it is cut to 160.
constexpr int ifl_inst_line_max = path_max + 2 * ifl_name_max + 2 + ifl_text_max;
int16_t ifl_inst_line(char (&line)[ifl_inst_line_max + 1], const char* target, const ifl_entry& entry);
// Writes that line into INST.LST (open for writing text).
int16_t ifl_write_inst_line(file_handle* list, const char* target, const ifl_entry& entry);
