// Checked file handles: fixed open modes, reads and writes that report their own failures.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int file_path_max = 1024;
constexpr int file_line_read_max = 200;   // characters read per line
constexpr int file_line_write_max = 160;  // characters written per line
constexpr uint32_t file_counted_tag = 0xA0384;

// Open modes: 1 "rt", 2 and 3 "w+t", 4 "r+t", 5 "rb", 6 "wb", 7 "w+b", 8 "r+b".
// 9..14 are reserved for in-memory files, which nothing uses.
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
    char name[file_path_max + 1];
    int16_t mode;
    FILE* stream;
};

int16_t file_create(file_handle** handle, const char* path);
int16_t file_open(file_handle* handle, int mode);
int16_t file_close(file_handle* handle, int16_t delete_after);
int16_t file_release(file_handle** handle);
int16_t file_read(file_handle* handle, void* buffer, long length);
int16_t file_write(file_handle* handle, const void* buffer, long length);
// Text modes: one line of at most 200 characters, without its line feed, cut to capacity.
// Binary modes: a counted string. Fails silently at the end of the file.
int16_t file_read_line(file_handle* handle, char* buffer, int capacity);
// Text modes: the text cut to 160 characters and a line feed. Binary modes: a counted string.
int16_t file_write_line(file_handle* handle, const char* text);
int32_t file_tell(file_handle* handle);
int32_t file_size(file_handle* handle);
int16_t file_seek(file_handle* handle, int32_t position);

// Open-file statistics of the debug mode ("DATA.FI"); the memory manager switches them.
int16_t file_stats_start(const char* path);
void file_stats_end();
