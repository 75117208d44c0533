/*
 * Builds the self-removal batch text in one block of plain memory. batch_oem_byte maps each
 * Windows-1250 byte to CP852 through the table. batch_path uses it to fit a path between double
 * quotes. batch_make writes the delete loop for the executable, one rmdir per directory and the
 * batch's own delete, sizing the block beforehand because the writer appends with no limit of its
 * own.
 */
#include "uninst/batch.h"

#include <cstring>

#include "common/pm.h"

namespace {

// Windows-1250 0x80..0xFF to CP852; 0 where CP852 has no such character.
const unsigned char oem_high[128] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE6, 0x00, 0x97, 0x9B, 0xA6, 0x8D,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE7, 0x00, 0x98, 0x9C, 0xA7, 0xAB,
    0xFF, 0xF3, 0xF4, 0x9D, 0xCF, 0xA4, 0x00, 0xF5, 0xF9, 0x00, 0xB8, 0xAE, 0xAA, 0xF0, 0x00, 0xBD,
    0xF8, 0x00, 0xF2, 0x88, 0xEF, 0x00, 0x00, 0x00, 0xF7, 0xA5, 0xAD, 0xAF, 0x95, 0xF1, 0x96, 0xBE,
    0xE8, 0xB5, 0xB6, 0xC6, 0x8E, 0x91, 0x8F, 0x80, 0xAC, 0x90, 0xA8, 0xD3, 0xB7, 0xD6, 0xD7, 0xD2,
    0xD1, 0xE3, 0xD5, 0xE0, 0xE2, 0x8A, 0x99, 0x9E, 0xFC, 0xDE, 0xE9, 0xEB, 0x9A, 0xED, 0xDD, 0xE1,
    0xEA, 0xA0, 0x83, 0xC7, 0x84, 0x92, 0x86, 0x87, 0x9F, 0x82, 0xA9, 0x89, 0xD8, 0xA1, 0x8C, 0xD4,
    0xD0, 0xE4, 0xE5, 0xA2, 0x93, 0x8B, 0x94, 0xF6, 0xFD, 0x85, 0xA3, 0xFB, 0x81, 0xEC, 0xEE, 0xFA,
};

// A converted path: every byte may be a doubled '%'.
constexpr size_t path_size = 2 * ulist_text_max + 1;

struct writer {
    char* at;
    void put(const char* s)
    {
        const size_t n = std::strlen(s);
        std::memcpy(at, s, n);
        at += n;
    }
    void line(const char* before, const char* path, const char* after)
    {
        put(before);
        put(path);
        put(after);
        put("\r\n");
    }
};

}  // namespace

unsigned char batch_oem_byte(unsigned char c)
{
    // Bytes below 0x80 pass unchanged; a 0 from the table marks a byte with no CP852 form.
    return c < 0x80 ? c : oem_high[c - 0x80];
}

int16_t batch_path(const char* path, char* out, size_t size)
{
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        const unsigned char c = batch_oem_byte(*p);
        // A 0 after conversion can only mean a missing CP852 form, because the loop stops at a
        // real 0. The control range covers CR and LF, which would split the batch line, and a
        // quote would close the quoted path.
        if (c == 0 || c < 0x20 || c == 0x7F || c == '"') return 0;
        const size_t width = c == '%' ? 2 : 1;
        // Keeps room for the terminator: with size 4, "a%" fills three bytes and fits, while "ab%"
        // would need four and is refused.
        if (n + width >= size) return 0;
        out[n++] = static_cast<char>(c);
        if (c == '%') out[n++] = '%';
    }
    out[n] = '\0';
    return 1;
}

int16_t batch_make(const char* own_exe, const char* delay, dirtab* dirs, ulog* log, batch_text* out)
{
    char exe[path_size], wait[path_size];
    const bool named = batch_path(own_exe, exe, sizeof exe) != 0;
    if (!named) ulog_line(log, "Soubor %s nelze zapsat do dávkového souboru", own_exe);
    const bool waits = delay && batch_path(delay, wait, sizeof wait);
    // Lines of fixed text and one converted path each.
    constexpr size_t line_max = 48 + path_size;
    // Each try writes at most three lines, plus ":Gone" and the final del, plus one rmdir per
    // slot. With 60 tries and 5 directories that is 187 lines of line_max bytes each.
    const long size = static_cast<long>((3 * batch_tries + 2 + dirs->count) * line_max);
    out->bytes = static_cast<char*>(pm_alloc(size));
    out->length = 0;
    if (!out->bytes) return 0;

    writer w{out->bytes};
    if (named) {
        for (int i = 0; i < batch_tries; ++i) {
            w.line("del \"", exe, "\"");
            w.line("if not exist \"", exe, "\" goto Gone");
            // No wait follows the last try, so 60 tries give 59 waits.
            if (waits && i + 1 < batch_tries) w.line("\"", wait, "\" -n 2 127.0.0.1 >nul");
        }
        w.put(":Gone\r\n");
    }
    char path[path_size];
    // dirtab_empty sets the chosen slot's length to 0, so it is never picked again and the loop
    // ends once every slot is empty. Flagged slots are not skipped here.
    for (int i; (i = dirtab_longest(dirs, false)) >= 0;) {
        const char* dir = dirs->path[i];
        if (batch_path(dir, path, sizeof path)) {
            w.line("rmdir \"", path, "\"");
            ulog_line(log, "Adresář %s bude pravděpodobně zrušen", dir);
        } else {
            ulog_line(log, "Adresář %s nelze zapsat do dávkového souboru", dir);
        }
        dirtab_empty(dirs, i);
    }
    w.line("del ", uninst_batch_name, "");
    out->length = static_cast<long>(w.at - out->bytes);
    return 1;
}

void batch_free(batch_text* text)
{
    pm_free(text->bytes);
    text->bytes = nullptr;
    text->length = 0;
}
