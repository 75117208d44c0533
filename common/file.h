// Checked file handles: fixed open modes, reads and writes that report their own failures.
#pragma once
#include <cstdint>
#include <cstdio>

#include "common/lines.h"
#include "common/path.h"

constexpr int file_line_read_max = 200;   // characters read per line
constexpr int file_line_write_max = 160;  // characters written per line
constexpr uint32_t file_counted_tag = 0xA0384;
constexpr int file_stats_slots = 25;

// Open modes: 1 "rt", 2 and 3 "w+t", 4 "r+t", 5 "rb", 6 "wb", 7 "w+b", 8 "r+b".
// 9..14 are reserved for in-memory files, which nothing uses.
// Text modes write and read the bytes the Windows runtime would (LF as CR LF, Ctrl-Z ends a file),
// on every platform.
enum file_mode : int16_t {
    file_closed = 0,
    file_read_text = 1,
    file_write_text = 2,
    file_write_text_2 = 3,
    file_update_text = 4,
    file_read_binary = 5,
    file_write_binary = 6,
    file_create_binary = 7,
    file_update_binary = 8,
};

struct file_handle {
    char name[path_max + 1];
    int16_t mode;
    FILE* stream;
    // A failed write is reported once per opening: the close that finds the same data unwritten
    // says nothing more.
    int16_t write_reported;
};

// Allocates a closed handle for path (cut to 1024 characters); reports low memory.
int16_t file_create(file_handle** handle, const char* path);
// Opening an open handle is an internal error.
int16_t file_open(file_handle* handle, int mode);
// Fails when the handle has no stream, after deleting the file if asked. A close that cannot
// flush the written data reports the write failure and fails, unless the file is deleted anyway.
int16_t file_close(file_handle* handle, int16_t delete_after);
// Closes an open stream (without delete), frees the handle, clears the variable. The close's result.
int16_t file_release(file_handle** handle);
// Owns a handle from file_create on and releases it on every way out.
struct file_owner {
    file_handle* h = nullptr;
    file_owner() = default;
    file_owner(const file_owner&) = delete;
    file_owner& operator=(const file_owner&) = delete;
    ~file_owner()
    {
        if (h) file_release(&h);
    }
    // Hands the handle on; the owner holds none after.
    file_handle* release()
    {
        file_handle* handed = h;
        h = nullptr;
        return handed;
    }
};
int16_t file_read(file_handle* handle, void* buffer, long length);
int16_t file_write(file_handle* handle, const void* buffer, long length);
// Hands what the runtime holds of the writes to the system, so that it is in the file even if
// the process is killed; a failure is reported as a failed write.
int16_t file_flush(file_handle* handle);
// Text modes (1 to 4): one line of at most 200 characters, without its line feed, cut to capacity.
// Binary modes 5, 7, 8: a counted string (tag, 32-bit length, bytes) of at most capacity bytes.
// Fails silently at the end of the file; mode 6 is an internal error.
int16_t file_read_line(file_handle* handle, char* buffer, int capacity);
// Text modes 2 to 4: the text cut to 160 characters and a line feed. Binary modes 6 to 8: a counted
// string. Modes 1 and 5 are an internal error and fail.
int16_t file_write_line(file_handle* handle, const char* text);
int32_t file_tell(file_handle* handle);
// Leaves the position at the end; -1 when the runtime refuses.
int32_t file_size(file_handle* handle);
int16_t file_seek(file_handle* handle, int32_t position);

// Writes a line sink's text into a handle open for writing text.
class file_line_sink : public line_sink {
public:
    explicit file_line_sink(file_handle* handle) : handle_(handle) {}
    bool write(const char* text, size_t n) override
    {
        return n == 0 || file_write(handle_, text, static_cast<long>(n)) != 0;
    }

private:
    file_handle* handle_;
};

// Open-file statistics of the debug mode ("DATA.FI"); debug_mode_start switches them on.
// Fails (statistics stay off) when the log cannot be created.
int16_t file_stats_start(const char* path);
// Logs the files still open, closes the log and names it on the console.
void file_stats_end();
