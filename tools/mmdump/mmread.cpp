/*
 * Decodes the memory manager's event log, a run of fixed-size records, into mm_event values and
 * renders each event as one text line. mmread_file reads the whole file into a string and hands it
 * to mmread_decode, which appends one event per whole record and reports whether the bytes ended
 * on a record boundary. mmread_describe uses mmread_type_name to name the type.
 */
#include "tools/mmdump/mmread.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/mm.h"

namespace {

// A record is the binary event part followed by the context text, and decoding steps through the
// bytes by this sum.
constexpr size_t record_size = mm_event_record_size + mm_event_context_size;

uint32_t le(const unsigned char* p, int n)
{
    uint32_t v = 0;
    // Little-endian: the bytes are taken from the highest to the lowest, so the bytes 34 12 give
    // 0x1234.
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// A zero-padded text field; a field without a terminator ends at its size.
std::string field(const unsigned char* p, size_t size)
{
    size_t n = 0;
    while (n < size && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

bool mmread_decode(const std::string& bytes, std::vector<mm_event>& events)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    for (; at + record_size <= bytes.size(); at += record_size) {
        const unsigned char* r = data + at;
        events.push_back({static_cast<uint16_t>(le(r, 2)), le(r + 2, 4), static_cast<int32_t>(le(r + 6, 4)),
                          static_cast<int32_t>(le(r + 10, 4)), field(r + 14, mm_event_module_size),
                          static_cast<uint16_t>(le(r + 36, 2)),
                          field(r + mm_event_record_size, mm_event_context_size)});
    }
    // True only on a record boundary; empty input gives true and no events.
    return at == bytes.size();
}

bool mmread_file(const char* path, std::vector<mm_event>& events)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A partial record fails first; bad() then catches a read error.
    return mmread_decode(bytes, events) && !in.bad();
}

const char* mmread_type_name(uint16_t type)
{
    switch (type) {
    case mm_event_message: return "message";
    case mm_event_start: return "start";
    case mm_event_end: return "end";
    case mm_event_alloc: return "alloc";
    case mm_event_calloc: return "calloc";
    case mm_event_free: return "free";
    case mm_event_alloc_object: return "alloc_object";
    case mm_event_check_object: return "check_object";
    default: return "?";
    }
}

std::string mmread_describe(const mm_event& e)
{
    char text[128];
    std::snprintf(text, sizeof text, "%6ld %-12s %08lX %8ld", static_cast<long>(e.sequence),
                  mmread_type_name(e.type), static_cast<unsigned long>(e.address), static_cast<long>(e.size));
    std::string line = text;
    if (!e.module.empty()) line += " " + e.module + ":" + std::to_string(e.line);
    if (!e.context.empty()) line += "  " + e.context;
    return line;
}
