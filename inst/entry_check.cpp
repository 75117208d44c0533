/*
 * Decides whether a disk-list entry's names keep it inside the target, and composes the paths a
 * run derives from an entry. Every name and directory component goes through plain_component,
 * which hands the final device test to device_name. The join helpers copy into path_max buffers
 * but judge fit by the full lengths, so a silently cut path is never reported as success.
 */
#include "inst/entry_check.h"

#include <cstring>

#include "common/report.h"
#include "common/st.h"

namespace {

// Only three-letter stems CON, PRN, AUX and NUL, and four-letter COM or LPT stems followed by 1 to
// 9, count as devices; "lpt1.log" gives stem "LPT1" and matches, while "COM0" does not.
bool device_name(const char* name, size_t length)
{
    // The part before the first dot decides: "CON.TXT" opens the console too.
    const char* dot = static_cast<const char*>(memchr(name, '.', length));
    size_t stem = dot ? static_cast<size_t>(dot - name) : length;
    // Windows drops blanks and dots at the stem's end: "NUL .TXT" is the device too.
    while (stem > 0 && (name[stem - 1] == ' ' || name[stem - 1] == '.')) --stem;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // Zero-filled, so after a three-character stem the fourth byte ends the word and strcmp
    // matches exactly.
    char word[5] = {};
    if (stem < 3 || stem > 4) return false;
    for (size_t i = 0; i < stem; ++i) word[i] = upper(name[i]);
    static const char* const three[] = {"CON", "PRN", "AUX", "NUL"};
    if (stem == 3) {
        for (const char* d : three)
            if (!strcmp(word, d)) return true;
        return false;
    }
    return (!strncmp(word, "COM", 3) || !strncmp(word, "LPT", 3)) && word[3] >= '1' && word[3] <= '9';
}

// One component of length characters.
bool plain_component(const char* name, size_t length)
{
    if (length == 0) return false;
    if (name[length - 1] == '.' || name[length - 1] == ' ') return false;  // also "." and ".."
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The unsigned cast lets Windows-1250 letters above 127 pass. Testing c < 32 first keeps a
        // zero byte out of strchr, which would match the set's terminator.
        if (c < 32 || strchr("\\/:*?\"<>|", c)) return false;
    }
    return !device_name(name, length);
}

}  // namespace

bool ifl_plain_name(const char* name)
{
    return name && plain_component(name, strlen(name));
}

bool ifl_relative_directory(const char* directory)
{
    if (!directory) return false;
    // A lone "." is accepted only as the whole directory; as a component it fails, so "A\.\B" is
    // refused.
    if (!strcmp(directory, ".")) return true;
    const char* part = directory;
    for (;;) {
        // An empty component, as in "A\\B", a leading or a trailing backslash, has length 0 and is
        // refused.
        const char* end = strchr(part, '\\');
        const size_t length = end ? static_cast<size_t>(end - part) : strlen(part);
        if (!plain_component(part, length)) return false;
        if (!end) return true;
        part = end + 1;
    }
}

bool ifl_entry_inside_target(const ifl_entry& entry)
{
    return ifl_plain_name(entry.name) && ifl_plain_name(entry.medium_name) &&
           ifl_relative_directory(entry.directory);
}

int16_t ifl_join_path(char (&out)[path_max + 1], const char* base, const char* name)
{
    st_copy(out, base);
    st_append(out, name);
    // The lengths are checked after copying, so out holds at most a cut path, and a cut path
    // returns 0.
    if (st_len(base) + st_len(name) <= path_max) return 1;
    report_error_f(ifl_path_too_long, name);
    return 0;
}

void ifl_entry_relative(char (&relative)[ifl_relative_max + 1], const ifl_entry& entry)
{
    // With the directory and name each at most ifl_name_max, directory plus backslash plus name is
    // exactly ifl_relative_max, so nothing is cut.
    relative[0] = '\0';
    if (strcmp(entry.directory, ".") != 0) {
        st_append(relative, entry.directory);
        st_append(relative, "\\");
    }
    st_append(relative, entry.name);
}

int16_t ifl_entry_place(char (&place)[path_max + 1], const char* target, const ifl_entry& entry)
{
    char relative[ifl_relative_max + 1];
    ifl_entry_relative(relative, entry);
    return ifl_join_path(place, target, relative);
}

int16_t ifl_entry_paths_fit(const install_request& request, const ifl_entry& entry)
{
    char path[path_max + 1];
    // One buffer serves every check; each join overwrites it, and the first failing join ends the
    // test with its report.
    if (!ifl_join_path(path, request.source, entry.medium_name)) return 0;
    if (!ifl_entry_place(path, request.target, entry)) return 0;
    if (!request.header.packed) return 1;
    return ifl_join_path(path, request.target, entry.medium_name) && ifl_join_path(path, request.target, entry.name);
}
