/*
 * Checks paths and registry names. uninst_canonical_path rebuilds a drive path in a single form or
 * refuses it. The other exported functions test an extension key's shape or whether a class or key
 * is in a fixed set. Comparisons fold ASCII case only, through upper and same_text.
 */
#include "uninst/record_check.h"

#include <cstring>
#include <initializer_list>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_text(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

bool equal_text(const char* a, const char* b)
{
    const size_t n = std::strlen(a);
    return n == std::strlen(b) && same_text(a, b, n);
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Windows opens a device for these names whatever follows a dot, and trims blanks before it.
bool is_device(const char* part, size_t length)
{
    // "nul .txt" stops at the dot, trims the blank to base 3 and matches NUL.
    size_t base = 0;
    while (base < length && part[base] != '.') ++base;
    while (base > 0 && part[base - 1] == ' ') --base;
    static const char* const plain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* name : plain)
        if (base == std::strlen(name) && same_text(part, name, base)) return true;
    // Only COM1 to COM9 and LPT1 to LPT9, so COM0 and COM10 are not devices.
    if (base == 4 && (same_text(part, "COM", 3) || same_text(part, "LPT", 3)) && part[3] >= '1' && part[3] <= '9')
        return true;
    return false;
}

bool forbidden(unsigned char c)
{
    return c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr;
}

}  // namespace

int16_t uninst_canonical_path(const char* text, int min_folders, char* out, size_t size)
{
    const char letter = upper(text[0]);
    // size < 4 refuses a buffer too small for "D:\" and its terminator; the letter keeps its
    // original case.
    if (letter < 'A' || letter > 'Z' || text[1] != ':' || !is_separator(text[2]) || size < 4) return 0;
    out[0] = text[0];
    out[1] = ':';
    out[2] = '\\';
    size_t n = 3;
    int parts = 0;
    // Runs of separators collapse and "." parts vanish: "c:/Program Files//x/./y" becomes
    // "c:\Program Files\x\y" with 3 parts.
    for (const char* p = text + 3; *p;) {
        if (is_separator(*p)) {
            ++p;
            continue;
        }
        const char* begin = p;
        while (*p && !is_separator(*p)) {
            if (forbidden(static_cast<unsigned char>(*p))) return 0;
            ++p;
        }
        const size_t length = static_cast<size_t>(p - begin);
        if (length == 1 && begin[0] == '.') continue;
        const char last = begin[length - 1];
        // ".." climbs; a trailing dot or blank is trimmed by Windows and names another file.
        if (last == '.' || last == ' ' || is_device(begin, length)) return 0;
        // Counts the separator and the terminator; on refusal, out may hold a partial path.
        if (n + (parts ? 1 : 0) + length + 1 > size) return 0;
        if (parts) out[n++] = '\\';
        std::memcpy(out + n, begin, length);
        n += length;
        ++parts;
    }
    out[n] = '\0';
    // Succeeds only with more parts than min_folders: the path above passes for 2 but not 3, and a
    // bare drive never passes.
    return parts > min_folders ? 1 : 0;
}

bool uninst_extension_key(const char* key)
{
    const size_t n = std::strlen(key);
    // A dot and one to four ASCII letters or digits: ".doc" and ".html" pass, while "." and ".a-b"
    // do not.
    if (n < 2 || n > 5 || key[0] != '.') return false;
    for (size_t i = 1; i < n; ++i) {
        const char c = upper(key[i]);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool uninst_class_ours(const char* class_name)
{
    for (const char* ours : {"d32_file", "s32_file", "l32_file"})
        if (equal_text(class_name, ours)) return true;
    return false;
}

bool uninst_key_ours(bool machine, const char* key)
{
    if (machine) {
        static const char* const keys[] = {
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VKD5.EXE",
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELKAD",
            "SOFTWARE\\VKD\\VELKAD\\5",
            "SOFTWARE\\VKD\\VELKAD",
            "SOFTWARE\\VKD",
        };
        // Exact matches only, the parent keys included, so a deeper key under one of them does not
        // count.
        for (const char* ours : keys)
            if (equal_text(key, ours)) return true;
        return false;
    }
    // A document class or a key below it.
    for (const char* ours : {"d32_file", "s32_file", "l32_file"}) {
        const size_t n = std::strlen(ours);
        // Accepts the class itself, or a key below it with a nonempty rest: "d32_file\shell"
        // passes, "d32_file\" and "d32_filex" do not.
        if (same_text(key, ours, n) && std::strlen(key) >= n && (key[n] == '\0' || (key[n] == '\\' && key[n + 1])))
            return true;
    }
    return false;
}
