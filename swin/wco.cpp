/*
 * Keeps configuration texts in memory as named sections of key and value pairs. The store holds an
 * array of section pointers, and each section holds an array of entries. Both arrays are kept
 * ordered by st_collate and searched by binary search, and every name, key and value is its own
 * heap copy. Calls without a section name act on the section chosen by wco_select. The _in calls
 * name the section: put creates it when it is missing, get does not. Changes set the store's or
 * the section's modified flag, and put keys and values are trimmed, cut to their limits and
 * refused when they hold a line break.
 */
#include "swin/wco.h"

#include <cstring>

#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wco_store.h"

// Shared store, null until set; the status line reads its widths from it only when it is non-null.
wco_store* system_config = nullptr;

// Each row names a section and a key to drop. The row of two nulls ends the table, and a row with
// a null key drops the whole section.
const wco_obsolete_row wco_obsolete_keys[] = {
    {"CO_common", "browse_timeout"},
    {"CO_common", "use_local_config"},
    {"CO_common", "make_text_file_without_czech"},
    {"CO_common", "xmax_ratsnest_points"},
    {"CO_common", "real_schema_sjoin_width"},
    {"CO_gex_output", "default_gex_config_extension"},
    {"TP_table_print_window", "text_space"},
    {"CO_gerin_input", "default_gerin_input_file"},
    {nullptr, nullptr},
};

// The store's internals are one namespace with the other parts, which use those the shared
// header declares.
namespace wco_detail {

namespace {

// Starting capacities and growth steps of the section and entry arrays.
constexpr int32_t kFirstSections = 20;
constexpr int32_t kSectionStep = 5;
constexpr int32_t kFirstEntries = 100;
constexpr int32_t kEntryStep = 10;
constexpr int32_t kMaxCount = 32767;   // counts are searched as 16-bit values

}  // namespace

// ---- names and texts -------------------------------------------------------------------------

// A line break inside a text would end its line in the file; 0x1A ends a text file on reading.
bool breaks_line(char c) { return c == '\n' || c == '\r' || c == '\x1A'; }

bool begins_with(const char* s, const char* prefix)
{
    // An empty prefix matches every text.
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The text without leading and trailing blanks and tabs, as a start and a length.
void trimmed_span(const char* s, const char** start, int* length)
{
    while (st_is_blank(*s)) ++s;
    size_t n = std::strlen(s);
    while (n > 0 && st_is_blank(s[n - 1])) --n;
    *start = s;
    *length = static_cast<int>(n);
}

// Trims src into dst (capacity max characters); longer is an internal fault and is cut,
// empty is an internal fault. Returns 0 only for an empty result.
int16_t clean_name(const char* src, char* dst, int max)
{
    const char* start;
    int n;
    trimmed_span(src, &start, &n);
    // A cut can end inside a run of blanks, which is trimmed again: with max 5, "ab   cd" keeps
    // "ab".
    if (n > max) {
        REPORT_FAULT(kModule);
        n = max;
        while (n > 0 && st_is_blank(start[n - 1])) --n;
    }
    // dst must hold max + 1 characters for the terminator.
    std::memcpy(dst, start, static_cast<size_t>(n));
    dst[n] = 0;
    if (n == 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return 1;
}

bool has_line_break(const char* s)
{
    for (; *s; ++s)
        if (breaks_line(*s)) return true;
    return false;
}

// Keys that the reader could not give back as the same key.
bool key_readable(const char* key)
{
    // An '=' would split the key from its value on reading; a key starting with kBegin or kEnd is
    // refused as well.
    return !has_line_break(key) && !std::strchr(key, '=') && !begins_with(key, kBegin) &&
           !begins_with(key, kEnd);
}

// st_dup is always handed a null target, the same state get_text_dup demands of its callers.
int16_t heap_copy(const char* text, char** out)
{
    *out = nullptr;
    return st_dup(text, out);
}

// ---- ordered arrays --------------------------------------------------------------------------

// Binary search by the collation. The collation is not transitive across case and accents
// (a < A < Á < a), so a miss is confirmed by a scan: a name must never be stored twice.
// Returns 1 with the element's index, or 0 with the index a new element is inserted at.
template <typename T, typename Name>
int16_t search(const T* items, int32_t count, const char* name, Name name_of, int32_t* index)
{
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        // Taking half the difference keeps low + high from overflowing.
        const int32_t mid = low + (high - low) / 2;
        const int c = st_collate(name, name_of(items[mid]));
        if (c == 0) {
            *index = mid;
            return 1;
        }
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    // The scan compares bytes exactly, so it finds only a stored name identical to the one asked
    // for.
    for (int32_t i = 0; i < count; ++i) {
        if (std::strcmp(name_of(items[i]), name) == 0) {
            *index = i;
            return 1;
        }
    }
    *index = low;
    // On a miss, low is the insertion point that keeps the order; for an empty array the loop is
    // skipped and the index is 0.
    return 0;
}

const char* entry_key(const wco_entry& e) { return e.key; }
const char* section_name(wco_section* const& s) { return s->name; }

// Inserts item at index and keeps one free slot, growing by step; when growing fails the
// insertion is undone and the array is as before.
template <typename T>
int16_t insert_at(T** items, int32_t* count, int32_t* capacity, int32_t step, int32_t index, const T& item)
{
    // The count limit is checked before anything moves.
    if (*count >= kMaxCount) {
        REPORT_FAULT(kModule);
        return 0;
    }
    T* a = *items;
    // On entry the array always has a free slot, so shifting into a[count] stays in bounds.
    std::memmove(a + index + 1, a + index, sizeof(T) * static_cast<size_t>(*count - index));
    a[index] = item;
    ++*count;
    // Growth happens when the insert fills the last slot: with capacity 20 and count 19, the
    // insert makes 20 and the array grows to 25.
    if (*count < *capacity) return 1;
    T* grown = static_cast<T*>(MM_ALLOC(static_cast<long>(sizeof(T) * static_cast<size_t>(*capacity + step))));
    if (!grown) {
        --*count;
        // Shifts the tail back over the inserted item, leaving the array as it was before the
        // call.
        std::memmove(a + index, a + index + 1, sizeof(T) * static_cast<size_t>(*count - index));
        report_out_of_memory();
        return 0;
    }
    std::memcpy(grown, a, sizeof(T) * static_cast<size_t>(*count));
    MM_FREE(a);
    *items = grown;
    *capacity += step;
    return 1;
}

template <typename T>
void remove_at(T* items, int32_t* count, int32_t index)
{
    // Moves count - index - 1 items down over the removed one; callers free its strings first.
    std::memmove(items + index, items + index + 1, sizeof(T) * static_cast<size_t>(*count - index - 1));
    --*count;
}

// ---- sections --------------------------------------------------------------------------------

void free_section(wco_section* sec)
{
    for (int32_t i = 0; i < sec->count; ++i) {
        st_free(&sec->entries[i].key);
        st_free(&sec->entries[i].value);
    }
    MM_FREE(sec->entries);
    st_free(&sec->name);
    MM_FREE(sec);
}

wco_section* find_section(wco_store* s, const char* clean, int32_t* index)
{
    int32_t i;
    if (!search(s->sections, s->count, clean, section_name, &i)) {
        if (index) *index = i;
        return nullptr;
    }
    if (index) *index = i;
    return s->sections[i];
}

// Finds or creates the section of a name given by a caller; null after a fault or low memory.
wco_section* obtain_section(wco_store* s, const char* name)
{
    char clean[wco_name_max + 1];
    if (!clean_name(name, clean, wco_name_max)) return nullptr;
    // A section name holding a line break is refused, since a line break would end its line in the
    // file.
    if (has_line_break(clean)) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    int32_t index;
    if (wco_section* found = find_section(s, clean, &index)) return found;

    // Zeroed memory gives the new section a count of 0 and clear flags.
    auto* sec = static_cast<wco_section*>(MM_CALLOC(1, sizeof(wco_section)));
    if (!sec) {
        report_out_of_memory();
        return nullptr;
    }
    if (!heap_copy(clean, &sec->name)) {
        MM_FREE(sec);
        return nullptr;
    }
    sec->entries = static_cast<wco_entry*>(MM_CALLOC(kFirstEntries, sizeof(wco_entry)));
    if (!sec->entries) {
        report_out_of_memory();
        free_section(sec);
        return nullptr;
    }
    sec->capacity = kFirstEntries;
    // The index from find_section is the sorted position for this cleaned name.
    if (!insert_at(&s->sections, &s->count, &s->capacity, kSectionStep, index, sec)) {
        free_section(sec);
        return nullptr;
    }
    // Only a new section marks the store modified; an existing one is returned unchanged.
    s->modified = 1;
    return sec;
}

// The section of a name given to a get; missing gives null without a message.
wco_section* existing_section(wco_store* s, const char* name)
{
    char clean[wco_name_max + 1];
    // Trimmed like put names but without the line-break check, since a lookup stores nothing; an
    // empty name still faults.
    if (!clean_name(name, clean, wco_name_max)) return nullptr;
    return find_section(s, clean, nullptr);
}

void remove_section_at(wco_store* s, int32_t index)
{
    wco_section* sec = s->sections[index];
    // Clearing current makes later unsuffixed calls fault instead of using the freed section.
    if (s->current == sec) s->current = nullptr;
    remove_at(s->sections, &s->count, index);
    free_section(sec);
    s->modified = 1;
}

void remove_empty_sections(wco_store* s)
{
    // Walking backwards keeps the indexes still to visit valid after each removal.
    for (int32_t i = s->count - 1; i >= 0; --i)
        if (s->sections[i]->count == 0) remove_section_at(s, i);
}

void remove_entry_at(wco_section* sec, int32_t index)
{
    st_free(&sec->entries[index].key);
    st_free(&sec->entries[index].value);
    remove_at(sec->entries, &sec->count, index);
    // Marks the section modified, not the store.
    sec->modified = 1;
}

// ---- put and get -----------------------------------------------------------------------------

int16_t put_text(wco_section* sec, const char* key, const char* value)
{
    if (!key || !value) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char clean_key[wco_name_max + 1];
    if (!clean_name(key, clean_key, wco_name_max)) return 0;
    if (!key_readable(clean_key)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* start;
    int n;
    trimmed_span(value, &start, &n);
    // Values are trimmed and cut like names, but an empty value is accepted.
    if (n > wco_value_max) {
        REPORT_FAULT(kModule);
        n = wco_value_max;
        while (n > 0 && st_is_blank(start[n - 1])) --n;
    }
    char clean_value[wco_value_max + 1];
    std::memcpy(clean_value, start, static_cast<size_t>(n));
    clean_value[n] = 0;
    // Checked after trimming and cutting, so only a line break inside the kept text refuses the
    // value.
    if (has_line_break(clean_value)) {
        REPORT_FAULT(kModule);
        return 0;
    }

    int32_t index;
    if (search(sec->entries, sec->count, clean_key, entry_key, &index)) {
        wco_entry& e = sec->entries[index];
        // The same value again changes nothing and leaves the modified flag alone.
        if (std::strcmp(e.value, clean_value) == 0) return 1;
        char* copy;
        // The new copy is made before the old value is freed, so a failed copy keeps the old
        // value.
        if (!heap_copy(clean_value, &copy)) return 0;
        st_free(&e.value);
        e.value = copy;
        sec->modified = 1;
        return 1;
    }
    wco_entry e{};
    if (!heap_copy(clean_key, &e.key)) return 0;
    if (!heap_copy(clean_value, &e.value)) {
        st_free(&e.key);
        return 0;
    }
    // On a failed insert both copies are freed and the section stays as it was.
    if (!insert_at(&sec->entries, &sec->count, &sec->capacity, kEntryStep, index, e)) {
        st_free(&e.key);
        st_free(&e.value);
        return 0;
    }
    sec->modified = 1;
    return 1;
}

// The stored text of a key looked up as given; null when missing.
const char* find_value(wco_section* sec, const char* key)
{
    int32_t index;
    // The key is searched as given, untrimmed, unlike in put_text and wco_remove_key.
    if (!search(sec->entries, sec->count, key, entry_key, &index)) return nullptr;
    return sec->entries[index].value;
}

wco_section* current_section(wco_store* s)
{
    // Faults when there is no store or no section is selected.
    if (!s || !s->current) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return s->current;
}

wco_section* put_section(wco_store* s, const char* name)
{
    if (!s || !name) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // Creates the section when it is missing.
    return obtain_section(s, name);
}

wco_section* get_section(wco_store* s, const char* name)
{
    if (!s || !name) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // A missing section gives null without a message.
    return existing_section(s, name);
}

}  // namespace wco_detail

using namespace wco_detail;

// ---- store -----------------------------------------------------------------------------------

wco_store* wco_create()
{
    // Zeroed store: no sections, no current section, not modified.
    auto* s = static_cast<wco_store*>(MM_CALLOC(1, sizeof(wco_store)));
    if (!s) {
        report_out_of_memory();
        return nullptr;
    }
    s->sections = static_cast<wco_section**>(MM_CALLOC(kFirstSections, sizeof(wco_section*)));
    if (!s->sections) {
        MM_FREE(s);
        report_out_of_memory();
        return nullptr;
    }
    s->capacity = kFirstSections;
    return s;
}

void wco_destroy(wco_store** store)
{
    // Takes the address of the caller's pointer so it can set it to null afterwards.
    if (!store || !*store) {
        REPORT_FAULT(kModule);
        return;
    }
    wco_store* s = *store;
    for (int32_t i = 0; i < s->count; ++i) free_section(s->sections[i]);
    MM_FREE(s->sections);
    MM_FREE(s);
    *store = nullptr;
}

int16_t wco_select(wco_store* s, const char* section)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // A null section name deselects.
    if (!section) {
        s->current = nullptr;
        return 1;
    }
    // Selecting a missing section creates it, which marks the store modified.
    wco_section* sec = obtain_section(s, section);
    if (!sec) return 0;
    s->current = sec;
    return 1;
}

int16_t wco_remove_key(wco_store* s, const char* section, const char* key)
{
    if (!s || !section || !key) {
        REPORT_FAULT(kModule);
        return 0;
    }
    wco_section* sec = existing_section(s, section);
    // A missing section or key returns 0 without a message; a section emptied here stays until
    // wco_remove_obsolete.
    if (!sec) return 0;
    char clean[wco_name_max + 1];
    if (!clean_name(key, clean, wco_name_max)) return 0;
    int32_t index;
    if (!search(sec->entries, sec->count, clean, entry_key, &index)) return 0;
    remove_entry_at(sec, index);
    return 1;
}

void wco_remove_obsolete(wco_store* s, const wco_obsolete_row* table)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return;
    }
    if (!table) table = wco_obsolete_keys;
    // Walks the rows until the row with both fields null.
    for (const wco_obsolete_row* row = table; row->section || row->key; ++row) {
        if (!row->section) {
            REPORT_FAULT(kModule);
            continue;
        }
        int32_t index;
        // The section is looked up as written in the table, without trimming.
        wco_section* sec = find_section(s, row->section, &index);
        if (!sec) continue;
        if (!row->key) {
            // A null key drops the section with all its keys.
            remove_section_at(s, index);
            continue;
        }
        int32_t at;
        if (search(sec->entries, sec->count, row->key, entry_key, &at)) {
            remove_entry_at(sec, at);
            s->modified = 1;
        }
    }
    // Afterwards every empty section is removed, whether emptied here or empty before, the
    // selected one included.
    remove_empty_sections(s);
}

// ---- text ------------------------------------------------------------------------------------

int16_t wco_put_text(wco_store* s, const char* key, const char* value)
{
    wco_section* sec = current_section(s);
    return sec ? put_text(sec, key, value) : 0;
}

int16_t wco_put_text_in(wco_store* s, const char* section, const char* key, const char* value)
{
    wco_section* sec = put_section(s, section);
    return sec ? put_text(sec, key, value) : 0;
}

namespace {

int16_t get_text(wco_section* sec, const char* key, char* buf, int capacity)
{
    // A null section returns 0 with no further message: current_section has already reported, and
    // a missing section is no fault for a get.
    if (!sec) return 0;
    if (!key || !buf || capacity < 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* text = find_value(sec, key);
    if (!text) return 0;
    // st_copy cuts the value to capacity characters.
    st_copy(buf, text, capacity);
    return 1;
}

int16_t get_text_ref(wco_section* sec, const char* key, const char** text)
{
    if (!sec) return 0;
    if (!key || !text) {
        REPORT_FAULT(kModule);
        return 0;
    }
    // The pointer refers to the stored value, which put_text frees when the key gets another value
    // and remove frees with the entry.
    const char* value = find_value(sec, key);
    if (!value) return 0;
    *text = value;
    return 1;
}

int16_t get_text_dup(wco_section* sec, const char* key, char** copy)
{
    if (!sec) return 0;
    // *copy must be null on entry; on success the caller owns the copy.
    if (!key || !copy || *copy) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* value = find_value(sec, key);
    if (!value) return 0;
    return st_dup(value, copy);
}

}  // namespace

// Each wrapper pairs a section lookup with one getter: the plain forms use the selected section,
// the _in forms the named one.
int16_t wco_get_text(wco_store* s, const char* key, char* buf, int capacity)
{
    return get_text(current_section(s), key, buf, capacity);
}
int16_t wco_get_text_in(wco_store* s, const char* section, const char* key, char* buf, int capacity)
{
    return get_text(get_section(s, section), key, buf, capacity);
}
int16_t wco_get_text_ref(wco_store* s, const char* key, const char** text)
{
    return get_text_ref(current_section(s), key, text);
}
int16_t wco_get_text_ref_in(wco_store* s, const char* section, const char* key, const char** text)
{
    return get_text_ref(get_section(s, section), key, text);
}
int16_t wco_get_text_dup(wco_store* s, const char* key, char** copy)
{
    return get_text_dup(current_section(s), key, copy);
}
int16_t wco_get_text_dup_in(wco_store* s, const char* section, const char* key, char** copy)
{
    return get_text_dup(get_section(s, section), key, copy);
}
