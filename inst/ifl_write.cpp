/*
 * Encodes the header and entries into a zero-filled byte image of DISKLIST.LST, with numbers
 * little-endian and texts in fixed fields, and builds a medium label file's text and name. Both
 * encoders check their input first and leave the output untouched when they report a fault, so the
 * caller's buffer holds either the whole result or its old content.
 */
#include "inst/ifl_write.h"

#include <cstring>

#include "common/report.h"
#include "common/st.h"
#include "inst/medium.h"

namespace {

constexpr char kModule[] = "..\\inst\\ifl_write";

void put_i16(unsigned char* p, int16_t v)
{
    // Low byte first: -2 is 0xFFFE, written FE FF.
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
}

void put_u32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The field is zero-filled first, so the text's terminator and the rest of the field are zeros.
// A text without a terminator within its limit is not read past it.
bool put_text(unsigned char* field, const char* text, int max)
{
    // Looking at no more than max + 1 characters is enough to tell whether a text fits: a
    // 17-character name against max 16 gives n = 17 and the fault.
    const size_t n = strnlen(text, static_cast<size_t>(max) + 1);
    if (n > static_cast<size_t>(max)) {
        REPORT_FAULT(kModule);
        return false;
    }
    std::memcpy(field, text, n);
    return true;
}

}  // namespace

int16_t ifl_encode_list(const ifl_header& header, const std::vector<ifl_entry>& entries,
                        std::vector<unsigned char>* bytes)
{
    if (!bytes || header.entry_count < 0 || static_cast<size_t>(header.entry_count) != entries.size()) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Zero-filled, so the unused byte 51 and every text's padding need no writing; three entries
    // give 92 + 3 × 140 = 512 bytes.
    std::vector<unsigned char> out(ifl_header_size + entries.size() * ifl_entry_size, 0);
    unsigned char* h = out.data();
    put_i16(h, header.header_word);
    if (!put_text(h + ifl_header_owner, header.set_owner, ifl_text_max)) return 0;
    put_i16(h + ifl_header_word2, header.second_header_word);
    put_i16(h + ifl_header_count, header.entry_count);
    put_i16(h + ifl_header_set, header.set_number);
    put_i16(h + ifl_header_packed, header.packed);
    unsigned char* e = h + ifl_header_size;
    for (const ifl_entry& entry : entries) {
        if (!put_text(e, entry.name, ifl_name_max) ||
            !put_text(e + ifl_entry_medium_name, entry.medium_name, ifl_name_max) ||
            !put_text(e + ifl_entry_directory, entry.directory, ifl_name_max) ||
            !put_text(e + ifl_entry_description, entry.description, ifl_text_max))
            return 0;
        put_u32(e + ifl_entry_size_field, entry.size);
        put_i16(e + ifl_entry_disk, entry.disk);
        e += ifl_entry_size;
    }
    // The result replaces *bytes only here, after every field was encoded.
    bytes->swap(out);
    return 1;
}

int16_t ifl_encode_label(const ifl_header& header, int disk, std::string* text)
{
    const char* owner = header.set_owner;
    const size_t n = std::strlen(owner);
    // The medium check trims the USER: line before comparing it with the owner, so an owner with
    // blanks at either end would never match.
    if (!text || disk < 0 || disk >= inst_media_max || n > static_cast<size_t>(ifl_label_owner_max) ||
        (n > 0 && (st_is_blank(owner[0]) || st_is_blank(owner[n - 1])))) {
        REPORT_FAULT(kModule);
        return 0;
    }
    *text = "DISK: " + std::to_string(disk + 1) + "\r\nDISK_SET: " + std::to_string(header.set_number) +
            "\r\nUSER: " + owner + "\r\n";
    return 1;
}

std::string ifl_label_name(int disk) { return std::string(1, static_cast<char>('A' + disk)) + ".VKD"; }
