// Feeds bytes to the uninstall-list reader, from memory and through a stream, and checks what the
// uninstaller relies on: one record per whole 1028 bytes, the rest reported as a partial record,
// a text that ends within its record or a record marked damaged with an empty text, and the same
// records from both sources.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "uninst/ulist_read.h"

namespace {

struct seen {
    int16_t kind;
    bool damaged;
    std::string text;
    bool operator!=(const seen& o) const { return kind != o.kind || damaged != o.damaged || text != o.text; }
};

std::vector<seen> read_all(ulist_source* source)
{
    std::vector<seen> out;
    ulist_record r;
    while (ulist_read(source, &r)) {
        const size_t n = strnlen(r.text, sizeof r.text);
        if (n > ulist_text_max) std::abort();
        if (r.damaged && n != 0) std::abort();
        out.push_back({r.kind, r.damaged, std::string(r.text, n)});
    }
    if (ulist_read(source, &r)) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ulist_source memory = ulist_from_memory(data, size);
    const std::vector<seen> records = read_all(&memory);
    if (records.size() != size / ulist_record_size) std::abort();
    if (memory.trailing != size % ulist_record_size) std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        const uint8_t* text = data + i * ulist_record_size + ulist_text_offset;
        const bool ends = std::memchr(text, 0, ulist_text_scan) != nullptr;
        if (records[i].damaged == ends) std::abort();
        if (ends && records[i].text != reinterpret_cast<const char*>(text)) std::abort();
    }

    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream) return 0;  // fmemopen refuses an empty block on some C libraries
    ulist_source file = ulist_from_stream(stream);
    const std::vector<seen> again = read_all(&file);
    std::fclose(stream);
    if (again.size() != records.size() || file.trailing != memory.trailing) std::abort();
    for (size_t i = 0; i < records.size(); ++i)
        if (again[i] != records[i]) std::abort();
    return 0;
}
