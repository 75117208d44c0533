/*
 * Reads the list as fixed 1028-byte blocks from a memory block or a stream, and turns each whole
 * block into a record. next_block hands out only complete blocks and marks the source ended at the
 * first short read. ulist_read decodes the kind and copies the text up to its terminator.
 */
#include "uninst/ulist_read.h"

#include <cstring>

namespace {

// One whole record's bytes, or false at the end (remembering a partial record's length).
bool next_block(ulist_source* s, unsigned char (&block)[ulist_record_size])
{
    if (s->ended) return false;
    size_t got;
    if (s->data) {
        const size_t left = s->size - s->position;
        // With 1500 bytes left, one call copies 1028 bytes and the next copies 472, ends the list
        // and leaves trailing at 472.
        got = left < sizeof block ? left : sizeof block;
        std::memcpy(block, s->data + s->position, got);
        s->position += got;
    } else {
        got = s->stream ? std::fread(block, 1, sizeof block, s->stream) : 0;
    }
    if (got == sizeof block) return true;
    s->ended = true;
    s->trailing = got;
    return false;
}

}  // namespace

ulist_source ulist_from_memory(const void* data, size_t size)
{
    ulist_source s{};
    s.data = static_cast<const unsigned char*>(data);
    s.size = data ? size : 0;
    // A null block gives a source that is already ended and has size 0, so the first read returns
    // 0.
    s.ended = !data;
    return s;
}

ulist_source ulist_from_stream(FILE* stream)
{
    ulist_source s{};
    s.stream = stream;
    s.ended = !stream;
    return s;
}

int16_t ulist_read(ulist_source* source, ulist_record* record)
{
    if (!source || !record) return 0;
    unsigned char block[ulist_record_size];
    if (!next_block(source, block)) return 0;
    // The kind is little-endian: bytes 03 00 give 3, and FF FF give -1 through the cast.
    record->kind = static_cast<int16_t>(block[0] | block[1] << 8);
    const unsigned char* text = block + ulist_text_offset;
    // The writer always ends the text here; anything else must not lead the reader astray.
    const void* end = std::memchr(text, 0, ulist_text_scan);
    record->damaged = end == nullptr;
    // A damaged record still counts as read, but its text comes out empty.
    const size_t n = end ? static_cast<const unsigned char*>(end) - text : 0;
    std::memcpy(record->text, text, n);
    record->text[n] = 0;
    return 1;
}
