/*
 * File-name helpers that look only at the last component, the part after the last '\', '/' or ':',
 * so a dot in a directory name is never taken for an extension.
 */
#include "common/fn.h"

#include <cstring>

#include "common/report.h"
#include "common/st.h"

namespace {

constexpr char kModule[] = "..\\common\\fn";

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

const char* last_component(const char* path)
{
    const char* start = path;
    for (const char* p = path; *p; ++p)
        if (is_separator(*p)) start = p + 1;
    return start;
}

}  // namespace

int16_t fname_add_ext(char* name, const char* ext, int capacity)
{
    if (!name || !ext || capacity <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // A name that already has an extension is left alone, and the result is 0.
    if (fname_has_ext(name)) return 0;
    st_append(name, ".", capacity);
    st_append(name, ext, capacity);
    return 1;
}

int16_t fname_has_ext(const char* name)
{
    if (!name) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return std::strchr(last_component(name), '.') != nullptr;
}

int16_t fname_strip_ext(char* name)
{
    if (!name) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Cuts at the first dot of the last component: "a.tar.gz" becomes "a".
    char* dot = std::strchr(const_cast<char*>(last_component(name)), '.');
    if (!dot) return 0;
    *dot = 0;
    return 1;
}

char* fname_ext(const char* name)
{
    if (!name) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // Takes the last dot instead: for "a.tar.gz" the result points at "gz" inside name.
    const char* dot = std::strrchr(last_component(name), '.');
    return dot ? const_cast<char*>(dot + 1) : nullptr;
}

int16_t fname_dir_part(const char* path, char* dir, int capacity)
{
    if (!path || !dir || capacity <= 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* last = last_component(path);
    size_t n = static_cast<size_t>(last - path);
    // The drive's colon stays; the separator before the name goes.
    if (n > 0 && last[-1] != ':') --n;
    // At most capacity characters are copied, so dir must hold capacity + 1 bytes.
    if (n > static_cast<size_t>(capacity)) n = static_cast<size_t>(capacity);
    std::memcpy(dir, path, n);
    dir[n] = 0;
    return 1;
}
