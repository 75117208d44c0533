// Reads the uninstall list record by record, from a memory block or an open stream.
// The uninstaller links it with nothing but the C library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "uninst/ulist_format.h"

// Where the records come from: a memory block, or a stream open for binary reading
// (the caller opens and closes it).
struct ulist_source {
    const unsigned char* data;  // null for a stream
    size_t size;
    size_t position;
    FILE* stream;
    bool ended;
    size_t trailing;  // bytes of the partial record that ended the list, 0 when none
};

ulist_source ulist_from_memory(const void* data, size_t size);
ulist_source ulist_from_stream(FILE* stream);

struct ulist_record {
    int16_t kind;  // as stored; kinds outside ulist_kind are ignored by every pass
    // No zero byte in the text's first 1025 bytes: the text is left empty and the record must
    // not be applied.
    bool damaged;
    char text[ulist_text_max + 1];
};

// The next whole record: 1, or 0 at the end of the list. A trailing partial record (or a read
// error) ends the list; the partial record is not returned.
int16_t ulist_read(ulist_source* source, ulist_record* record);
