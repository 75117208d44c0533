#include "inst/ulist.h"

#include <cstring>
#include <initializer_list>

#include "common/file.h"
#include "common/report.h"
#include "uninst/ulist_format.h"

namespace {

// The writer belongs to the install module, whose name its reports carry.
constexpr char kModule[] = "..\\inst\\inst";

file_handle* list = nullptr;

// A text being composed, refused once it outgrows a record.
struct record_text {
    char bytes[ulist_text_max + 1];
    size_t length;
    bool fits;
};

void append(record_text& t, const char* s, size_t n)
{
    if (!t.fits || n > ulist_text_max - t.length) {
        t.fits = false;
        return;
    }
    std::memcpy(t.bytes + t.length, s, n);
    t.length += n;
    t.bytes[t.length] = 0;
}

void append(record_text& t, const char* s) { append(t, s, std::strlen(s)); }

record_text start(const char* s)
{
    record_text t{{0}, 0, true};
    append(t, s);
    return t;
}

void write_record(int16_t kind, const record_text& t)
{
    if (!t.fits) {
        REPORT_FAULT(kModule);
        return;
    }
    unsigned char record[ulist_record_size];
    record[0] = static_cast<unsigned char>(kind & 0xFF);
    record[1] = static_cast<unsigned char>((kind >> 8) & 0xFF);
    unsigned char* text = record + ulist_text_offset;
    std::memset(text, ' ', ulist_text_max);
    text[ulist_text_max] = 0;
    // The last byte means nothing; zero keeps the file the same from run to run.
    text[ulist_text_max + 1] = 0;
    std::memcpy(text, t.bytes, t.length + 1);
    // After a failed write (reported by the file layer) the list keeps what it holds and closes,
    // as after a failed open: every later record would fail alike and be reported again.
    if (!file_write(list, record, sizeof record)) file_release(&list);
}

// The key records differ only in their kind.
int16_t record_key(int16_t kind, const char* key)
{
    if (!list) return 1;
    if (!key) {
        REPORT_FAULT(kModule);
        return 1;
    }
    write_record(kind, start(key));
    return 1;
}

}  // namespace

int16_t ulist_open()
{
    if (list) file_release(&list);
    if (!file_create(&list, ulist_file_name)) return 1;
    if (!file_open(list, file_write_binary)) file_release(&list);
    return 1;
}

int16_t ulist_file(const char* base, const char* part2, const char* part3)
{
    if (!list) return 1;
    if (!base) {
        REPORT_FAULT(kModule);
        return 1;
    }
    record_text t = start(base);
    for (const char* part : {part2, part3}) {
        if (!part) continue;
        if (t.length == 0 || t.bytes[t.length - 1] != '\\') append(t, "\\", 1);
        append(t, part);
    }
    write_record(ulist_kind_file, t);
    return 1;
}

int16_t ulist_directory(const char* path)
{
    if (!list) return 1;
    if (!path) {
        REPORT_FAULT(kModule);
        return 1;
    }
    size_t n = std::strlen(path);
    if (n > 0 && path[n - 1] == '\\') --n;
    record_text t{{0}, 0, true};
    append(t, path, n);
    write_record(ulist_kind_directory, t);
    return 1;
}

int16_t ulist_class_key(const char* key) { return record_key(ulist_kind_class_key, key); }

int16_t ulist_machine_key(const char* key) { return record_key(ulist_kind_machine_key, key); }

int16_t ulist_flush()
{
    // A failed flush (reported) closes the list as a failed write does.
    if (list && !file_flush(list)) file_release(&list);
    return 1;
}

int16_t ulist_close()
{
    if (list) file_release(&list);
    return 1;
}
