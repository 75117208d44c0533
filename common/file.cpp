/*
 * Wraps stdio streams in heap-allocated file_handle records that carry a numbered mode and report
 * their own failures. A handle goes from file_create (named, closed) to file_open, then reads and
 * writes, then file_close; file_release closes it if needed and frees it. Off Windows, streams are
 * opened in binary and the text translation is done here: text_write turns LF into CR LF and text
 * reads go through stream_line_source, so files hold the same bytes everywhere. A statistics log
 * kept in file-level state records each open and close, matching FILE pointers in a fixed slot
 * array.
 */
#include "common/file.h"

#include <cstdarg>
#include <cstring>

#include "common/fe.h"
#include "common/lines.h"
#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"

namespace {

constexpr char kModule[] = "..\\common\\file";

// Runtime mode strings by mode number.
const char* const runtime_modes[] = {"", "rt", "w+t", "w+t", "r+t", "rb", "wb", "w+b", "r+b"};

// Modes 1 to 4 are text, and off Windows their reads and writes translate line ends here.
bool text_mode(int mode) { return mode >= file_read_text && mode <= file_update_text; }

// 1..8 are usable; 9..14 are in-memory files, which are not built; anything else is a bad switch.
bool mode_usable(int mode)
{
    if (mode >= file_read_text && mode <= file_update_binary) return true;
    if (mode >= 9 && mode <= 14)
        REPORT_FAULT(kModule);
    else
        REPORT_SWITCH(kModule);
    return false;
}

FILE* open_stream(const char* name, int mode)
{
#ifdef _WIN32
    // mode indexes runtime_modes, so it must have passed mode_usable.
    return std::fopen(name, runtime_modes[mode]);
#else
    // Binary underneath: the text translation is done here, as the Windows runtime does it.
    char native[4];
    st_copy(native, runtime_modes[mode]);
    // Example: "w+t" becomes "w+b"; native has room for three characters and the terminator.
    if (char* t = st_find(native, 't')) *t = 'b';
    return std::fopen(name, native);
#endif
}

// Writes n characters to a text stream, each line feed as the Windows runtime writes it.
bool text_write(FILE* stream, const char* text, size_t n)
{
#ifdef _WIN32
    return std::fwrite(text, 1, n, stream) == n;
#else
    for (size_t i = 0; i < n; ++i) {
        // Example: "a\nb" with n = 3 puts four bytes, a, CR, LF and b; the first failing putc ends
        // the write with part of the text already out.
        if (text[i] == '\n' && std::putc('\r', stream) == EOF) return false;
        if (std::putc(text[i], stream) == EOF) return false;
    }
    return true;
#endif
}

void report_read(const file_handle* h) { report_error_f("Ze souboru %s nelze číst", h->name); }
void report_write(file_handle* h)
{
    // file_open clears the flag, so each opening reports at most one write failure.
    if (h->write_reported) return;
    h->write_reported = 1;
    report_error_f("Do souboru %s nelze zapisovat (plný disk?)", h->name);
}

// A handle that can be worked on: not null and open.
bool open_handle(const file_handle* h)
{
    if (!h || !h->stream) {
        REPORT_FAULT(kModule);
        return false;
    }
    return true;
}

void put_u32(unsigned char* p, uint32_t v)
{
    // Little-endian: 0x01020304 is stored as the bytes 04, 03, 02, 01.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t get_u32(const unsigned char* p)
{
    // p[3] is widened first so that a byte of 0x80 or more is not shifted into the sign bit of
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Open-file statistics.
struct stats_slot {
    char name[path_max + 1];
    FILE* stream;
};

FILE* stats_log = nullptr;
char stats_path[path_max + 1];
stats_slot stats_slots[file_stats_slots];

void stats_write(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One or more lines of the log; the log is a text file like those the handles write.
void stats_write(const char* format, ...)
{
    char text[2 * path_max + 100];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length it would have written; when that exceeds the buffer, only the
    // stored part, one byte short of its size, is written.
    const size_t len = static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1;
    // Through text_write, so the log has the same line ends as the handles' text files.
    text_write(stats_log, text, len);
    std::fflush(stats_log);
}

void stats_opened(const char* name, int mode, FILE* stream)
{
    if (!stats_log) return;
    if (!stream) {
        stats_write("!!! Neuspesne otevreni souboru %s\n", name);
        return;
    }
    stats_write("Otevreni souboru %s v rezimu %s\n", name, runtime_modes[mode]);
    for (stats_slot& s : stats_slots) {
        // A free slot has neither a stream nor a name. When all slots are taken, the opening is
        // logged but not tracked, and its close later logs that the file was not opened.
        if (!s.stream && !s.name[0]) {
            s.stream = stream;
            st_copy(s.name, name);
            return;
        }
    }
    stats_write("!!! Bylo otevreno vice nez %d souboru !!!\n", file_stats_slots);
}

void stats_closed(const file_handle* h)
{
    if (!stats_log) return;
    for (stats_slot& s : stats_slots) {
        // Slots are matched by FILE pointer, so this must run before the stream is closed and
        // cleared.
        if (s.stream == h->stream) {
            stats_write("Zavreni souboru %s otevreneho jako %s\n", h->name, s.name);
            s.stream = nullptr;
            s.name[0] = 0;
            return;
        }
    }
    stats_write("!!! Zavirany soubor nebyl otevren\n");
}

}  // namespace

int16_t file_create(file_handle** handle, const char* path)
{
    if (!handle || !path) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Zeroed memory leaves the handle closed, with no stream, mode file_closed and no write
    // reported yet.
    auto* h = static_cast<file_handle*>(MM_CALLOC(1, sizeof(file_handle)));
    if (!h) {
        report_out_of_memory();
        return 0;
    }
    st_copy(h->name, path);
    *handle = h;
    return 1;
}

int16_t file_open(file_handle* handle, int mode)
{
    // An open stream would be lost.
    if (!handle || !handle->name[0] || handle->stream) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!mode_usable(mode)) return 0;
    FILE* stream = open_stream(handle->name, mode);
    // Logged before the stream is checked, so failed openings appear in the statistics too.
    stats_opened(handle->name, mode, stream);
    if (!stream) {
        report_error_f("Soubor %s nelze otevřít", handle->name);
        return 0;
    }
    handle->stream = stream;
    handle->mode = static_cast<int16_t>(mode);
    handle->write_reported = 0;
    return 1;
}

int16_t file_close(file_handle* handle, int16_t delete_after)
{
    if (!handle) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!handle->stream) {
        if (delete_after) fe_delete(handle->name);
        return 0;
    }
    stats_closed(handle);
    // Wine's runtime lets fclose succeed when its final flush failed, so flush first and look.
    const bool writes = handle->mode != file_read_text && handle->mode != file_read_binary;
    const bool flushed = !writes || std::fflush(handle->stream) == 0;
    // fclose runs whatever the flush gave, so the handle always ends up closed.
    const bool closed = std::fclose(handle->stream) == 0;
    handle->stream = nullptr;
    handle->mode = file_closed;
    if (delete_after) {
        // Unwritten data of a deleted file does not matter, so the result is 1 whatever flush and
        // close gave.
        fe_delete(handle->name);
        return 1;
    }
    // Data that never reached the disk is a failed write, not a successful close.
    if (!flushed || !closed) {
        report_write(handle);
        return 0;
    }
    return 1;
}

int16_t file_release(file_handle** handle)
{
    if (!handle || !*handle) {
        REPORT_FAULT(kModule);
        return 0;
    }
    int16_t result = 1;
    // A handle without a stream needs no close, and the result stays 1.
    if ((*handle)->stream) result = file_close(*handle, 0);
    MM_FREE(*handle);
    *handle = nullptr;
    return result;
}

int16_t file_read(file_handle* handle, void* buffer, long length)
{
    if (!buffer || length <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!open_handle(handle)) return 0;
    const size_t n = static_cast<size_t>(length);
    bool whole;
#ifdef _WIN32
    whole = std::fread(buffer, 1, n, handle->stream) == n;
#else
    if (text_mode(handle->mode)) {
        stream_line_source text(handle->stream);
        auto* out = static_cast<char*>(buffer);
        size_t got = 0;
        for (int c; got < n && (c = text.get()) != EOF;) out[got++] = static_cast<char>(c);
        whole = got == n;
    } else {
        whole = std::fread(buffer, 1, n, handle->stream) == n;
    }
#endif
    // A short read, even one that only meets the end of the file, counts as a failure and is
    // reported.
    if (!whole) {
        report_read(handle);
        return 0;
    }
    return 1;
}

int16_t file_write(file_handle* handle, const void* buffer, long length)
{
    if (!buffer || length <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!open_handle(handle)) return 0;
    const size_t n = static_cast<size_t>(length);
    const bool whole = text_mode(handle->mode)
                           ? text_write(handle->stream, static_cast<const char*>(buffer), n)
                           : std::fwrite(buffer, 1, n, handle->stream) == n;
    if (!whole) {
        report_write(handle);
        return 0;
    }
    return 1;
}

int16_t file_flush(file_handle* handle)
{
    if (!open_handle(handle)) return 0;
    if (std::fflush(handle->stream) != 0) {
        report_write(handle);
        return 0;
    }
    return 1;
}

int16_t file_read_line(file_handle* handle, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!open_handle(handle)) return 0;
    if (handle->mode == file_write_binary) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (text_mode(handle->mode)) {
        char line[file_line_read_max + 1];
        stream_line_source text(handle->stream);
        // A false result at the end of the file fails silently; only a stream error is reported.
        if (!text.read_line(line, file_line_read_max, line_end::lf)) {
            if (std::ferror(handle->stream)) report_read(handle);
            return 0;
        }
        return st_copy(buffer, line, capacity);
    }
    // Counted string: the tag's value does not matter.
    unsigned char head[8];
    const size_t got = std::fread(head, 1, sizeof head, handle->stream);
    // Nothing read and no error is a clean end of the file, which fails without a report; a
    // partial header is a read error.
    if (got == 0 && !std::ferror(handle->stream)) return 0;
    if (got != sizeof head) {
        report_read(handle);
        return 0;
    }
    // The length sits in the second four bytes; read as signed, a value of 0x80000000 or more
    // turns negative and gives an empty string below.
    const auto n = static_cast<int32_t>(get_u32(head + 4));
    if (n > capacity) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // buffer must hold capacity + 1 bytes. Example: capacity 10 and n 4 give ten spaces and a
    // terminator, then four bytes read and a terminator at index 4.
    std::memset(buffer, ' ', capacity);
    // Still a string when the read below fails.
    buffer[capacity] = 0;
    if (n <= 0) {
        buffer[0] = 0;
        return 1;
    }
    if (!file_read(handle, buffer, n)) return 0;
    buffer[n] = 0;
    return 1;
}

int16_t file_write_line(file_handle* handle, const char* text)
{
    if (!text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!open_handle(handle)) return 0;
    if (handle->mode == file_read_text || handle->mode == file_read_binary) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (text_mode(handle->mode)) {
        char line[file_line_write_max + 2];
        st_copy(line, text, file_line_write_max);
        const size_t n = std::strlen(line);
        // The line feed takes the terminator's place and n + 1 bytes are written; line has room
        // for 160 characters, the line feed and a terminator.
        line[n] = '\n';
        if (!text_write(handle->stream, line, n + 1)) {
            report_write(handle);
            return 0;
        }
        return 1;
    }
    const size_t n = std::strlen(text);
    unsigned char head[8];
    put_u32(head, file_counted_tag);
    put_u32(head + 4, static_cast<uint32_t>(n));
    if (!file_write(handle, head, sizeof head)) return 0;
    // An empty string is written as the header alone.
    return n == 0 || file_write(handle, text, static_cast<long>(n));
}

int32_t file_tell(file_handle* handle)
{
    if (!open_handle(handle)) return 0;
    return static_cast<int32_t>(std::ftell(handle->stream));
}

int32_t file_size(file_handle* handle)
{
    if (!open_handle(handle)) return 0;
    if (std::fseek(handle->stream, 0, SEEK_END) != 0) return -1;
    return static_cast<int32_t>(std::ftell(handle->stream));
}

int16_t file_seek(file_handle* handle, int32_t position)
{
    if (!open_handle(handle)) return 0;
    return std::fseek(handle->stream, position, SEEK_SET) == 0;
}

int16_t file_stats_start(const char* path)
{
    if (!path || stats_log) {
        REPORT_FAULT(kModule);
        return 0;
    }
#ifdef _WIN32
    stats_log = std::fopen(path, "wt");
#else
    // Binary underneath off Windows, because stats_write adds the carriage returns itself.
    stats_log = std::fopen(path, "wb");
#endif
    if (!stats_log) return 0;
    st_copy(stats_path, path);
    for (stats_slot& s : stats_slots) {
        s.stream = nullptr;
        s.name[0] = 0;
    }
    stats_write("Statistika otevrenych souboru\n");
    return 1;
}

void file_stats_end()
{
    if (!stats_log) return;
    // Slots still taken are files that were opened but never closed.
    for (stats_slot& s : stats_slots)
        if (s.stream || s.name[0]) stats_write("!!! Nebyl uzavren soubor %s\n", s.name);
    stats_write("Konec statistiky otevrenych souboru\n");
    std::fclose(stats_log);
    stats_log = nullptr;
    std::printf("Statistika otevrenych souboru : %s\n", stats_path);
    std::fflush(stdout);
}
