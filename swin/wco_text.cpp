/*
 * Reads and writes the WCO text form of a store and loads and saves it as a file. wco_read passes
 * each line to load_line, which selects a section on a BEGIN[...] line, clears the selection on
 * END[...], and stores key=value lines in the selected section through put_text; afterwards it
 * clears the modified flags and drops empty sections and obsolete keys. wco_write emits the header
 * and then each non-empty section, with keys padded so that "=" lines up. wco_save decides whether
 * a write is due; save_now writes the store to the path plus ".new" and then replaces the target.
 */
#include "swin/wco_text.h"

#include <cstdio>
#include <cstring>

#include "common/fe.h"
#include "common/file.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wco_store.h"

using wco_detail::begins_with;
using wco_detail::key_readable;
using wco_detail::kBegin;
using wco_detail::kEnd;
using wco_detail::kModule;
using wco_detail::obtain_section;
using wco_detail::put_text;
using wco_detail::wco_entry;
using wco_detail::wco_section;

namespace {

constexpr int kKeyColumn = 42;   // "=" stands in column 43 after a short key
// Room for the three-blank indent, a key of the longest name with one blank, "=  ", the longest
// value and the line break.
constexpr int kEntryLineMax = 3 + wco_name_max + 1 + 3 + wco_value_max + 1;

constexpr char kHeader[] = "Konfiguracni soubor VELKAD";
constexpr char kNewSuffix[] = ".new";
constexpr char kWriteFailed[] = "Do souboru %s nelze zapisovat (plný disk?)";

// Takes one line into the store; 0 stops reading.
int16_t load_line(wco_store* s)
{
    char* line = s->line;
    if (!st_trim(line)) return 1;
    const size_t n = std::strlen(line);
    const size_t begin_len = sizeof kBegin - 1;
    const size_t end_len = sizeof kEnd - 1;
    // The closing ']' is cut off, so "BEGIN[Okna]" selects section "Okna"; when obtain_section
    // fails, reading stops, because every later key would find no current section.
    if (n > begin_len && begins_with(line, kBegin) && line[n - 1] == ']') {
        line[n - 1] = 0;
        s->current = obtain_section(s, line + begin_len);
        return s->current ? 1 : 0;
    }
    if (n > end_len && begins_with(line, kEnd) && line[n - 1] == ']') {
        s->current = nullptr;
        return 1;
    }
    // A line with no '=' is ignored; the value is everything after the first '=', which is why
    // keys may not contain one.
    char* equals = std::strchr(line, '=');
    if (!equals) return 1;
    *equals = 0;
    st_trim(line);
    if (!line[0]) return 1;
    // A key line before any BEGIN[...] or after END[...] is reported and skipped.
    if (!s->current) {
        REPORT_FAULT(kModule);
        return 1;
    }
    if (!key_readable(line)) return 1;
    // A 0 from put_text stops the whole read.
    return put_text(s->current, line, equals + 1);
}

bool write_section(line_sink& out, const wco_section* sec)
{
    char line[kEntryLineMax + 1];
    std::snprintf(line, sizeof line, "%s%s]\n", kBegin, sec->name);
    if (!out.write(line, std::strlen(line))) return false;
    for (int32_t i = 0; i < sec->count; ++i) {
        const wco_entry& e = sec->entries[i];
        const int key_len = static_cast<int>(std::strlen(e.key));
        // Keys too long for the column still get one blank before "=".
        const int pad = key_len < kKeyColumn - 3 ? kKeyColumn - 3 - key_len : 1;
        // With a 5-character key the pad is 34 blanks, so indent, key and pad fill 42 columns and
        // "=" stands in column 43.
        const int n = std::snprintf(line, sizeof line, "   %s%*s=  %s\n", e.key, pad, "", e.value);
        if (!out.write(line, static_cast<size_t>(n))) return false;
    }
    std::snprintf(line, sizeof line, "%s%s]\n\n", kEnd, sec->name);
    return out.write(line, std::strlen(line));
}

// Writes the whole store into path; the file is left only when every write and the close (which
// flushes) succeeded, otherwise it is removed.
int16_t write_file(wco_store* s, const char* path)
{
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_write_text)) return 0;
    file_line_sink out(f.h);
    if (!wco_write(s, out)) {
        file_close(f.h, 1);
        return 0;
    }
    // The close flushes, so a failure here can leave a partial ".new" file, which is deleted.
    if (!file_close(f.h, 0)) {
        fe_delete(path);
        return 0;
    }
    return 1;
}

int16_t replace_file(const char* fresh, const char* target)
{
    if (fe_replace(fresh, target)) return 1;
    report_error_f(kWriteFailed, target);
    return 0;
}

// The old file is replaced only where it could have been rewritten in place: a read-only file
// or a directory of that name stays, and the file layer says it cannot be opened.
int16_t target_writable(const char* path)
{
    // A target that does not exist yet counts as writable.
    if (!fe_exists(path)) return 1;
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_update_binary)) return 0;
    return file_close(f.h, 0);
}

int16_t save_now(wco_store* s)
{
    char fresh[path_max + sizeof kNewSuffix];
    const int n = st_len(s->path);
    // The ".new" name must still fit in path_max characters, so the stored path must be at least 4
    // characters shorter.
    if (n + static_cast<int>(sizeof kNewSuffix) - 1 > path_max) {
        REPORT_FAULT(kModule);
        return 0;
    }
    std::snprintf(fresh, sizeof fresh, "%s%s", s->path, kNewSuffix);
    // The check comes before writing, so a target that cannot be replaced never gets a ".new" file
    // beside it.
    if (!target_writable(s->path)) return 0;
    if (!write_file(s, fresh)) return 0;
    if (!replace_file(fresh, s->path)) return 0;
    // Flags are cleared only after the replacement succeeded, so a failed save leaves the store
    // due for the next save.
    for (int32_t i = 0; i < s->count; ++i) s->sections[i]->modified = 0;
    s->modified = 0;
    return 1;
}

int16_t valid_path(const char* path)
{
    if (!path || !path[0] || st_len(path) > path_max) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return 1;
}

}  // namespace

int16_t wco_read(wco_store* s, line_source& lines)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Lines before the first BEGIN[...] are reported instead of landing in a section a caller left
    // selected.
    s->current = nullptr;
    // A lone CR ends a line as LF does, as the reader has always taken it.
    while (lines.read_line(s->line, wco_detail::kLineMax, line_end::cr_or_lf))
        if (!load_line(s)) break;

    // Loaded data counts as saved; only the removals that follow can mark the store modified
    // again.
    s->modified = 0;
    for (int32_t i = 0; i < s->count; ++i) s->sections[i]->modified = 0;
    // Every insertion keeps both arrays ordered, so no sort is needed here.
    wco_detail::remove_empty_sections(s);
    wco_remove_obsolete(s, nullptr);
    return 1;
}

int16_t wco_write(const wco_store* s, line_sink& out)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char head[sizeof kHeader + 2];
    std::snprintf(head, sizeof head, "%s\n\n", kHeader);
    bool ok = out.write(head, std::strlen(head));
    for (int32_t i = 0; ok && i < s->count; ++i)
        if (s->sections[i]->count > 0) ok = write_section(out, s->sections[i]);
    return ok ? 1 : 0;
}

int16_t wco_load(wco_store* s, const char* path)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!valid_path(path)) return 0;
    st_copy(s->path, path);
    // The path is remembered even when the file is missing, so a later save without a path writes
    // there.
    if (!fe_exists(path)) return 0;
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_read_text)) return 0;
    stream_line_source lines(f.h->stream);
    wco_read(s, lines);
    file_close(f.h, 0);
    return 1;
}

int16_t wco_save(wco_store* s, const char* path)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!valid_path(path ? path : s->path)) return 0;
    bool due = s->modified != 0;
    for (int32_t i = 0; !due && i < s->count; ++i) due = s->sections[i]->modified != 0;
    if (path) {
        char given[path_max + 1];
        char previous[path_max + 1];
        st_copy(given, path);
        st_copy(previous, s->path);
        // The paths are compared upper-cased, so "c:\a.wco" after "C:\A.WCO" is not a change.
        st_upper(given);
        st_upper(previous);
        if (std::strcmp(given, previous) != 0) due = true;
        st_copy(s->path, path);
    }
    // Even with nothing modified, a missing file is written.
    if (!due && fe_exists(s->path)) return 1;
    return save_now(s);
}

int16_t wco_save_forced(wco_store* s, const char* path)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // Setting the store's flag makes wco_save find a write due whatever the sections' flags say.
    s->modified = 1;
    return wco_save(s, path);
}
