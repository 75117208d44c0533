#include "swin/wco.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/cz.h"
#include "common/fe.h"
#include "common/file.h"
#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"

wco_store* system_config = nullptr;

namespace {

constexpr char kModule[] = "..\\swin\\wco";

constexpr int32_t kFirstSections = 20;
constexpr int32_t kSectionStep = 5;
constexpr int32_t kFirstEntries = 100;
constexpr int32_t kEntryStep = 10;
constexpr int32_t kMaxCount = 32767;   // counts are searched as 16-bit values
constexpr int kLineMax = 1051;          // longest line read whole
constexpr int kKeyColumn = 42;          // "=" stands in column 43 after a short key
constexpr int kEntryLineMax = 3 + wco_name_max + 1 + 3 + wco_value_max + 1;
constexpr int kListStep = 5;

constexpr char kHeader[] = "Konfiguracni soubor VELKAD";
constexpr char kBegin[] = "BEGIN[";
constexpr char kEnd[] = "END[";
constexpr char kNewSuffix[] = ".new";
constexpr char kOldSuffix[] = ".old";
constexpr char kWriteFailed[] = "Do souboru %s nelze zapisovat (plný disk?)";

struct wco_entry {
    char* key;
    char* value;
};

struct wco_section {
    char* name;
    wco_entry* entries;
    int32_t count;
    int32_t capacity;
    int16_t modified;
    char scratch[wco_value_max + 1];
};

}  // namespace

struct wco_store {
    wco_section** sections;
    int32_t count;
    int32_t capacity;
    wco_section* current;
    char path[path_max + 1];
    char line[kLineMax + 1];
    int16_t modified;
};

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

namespace {

// ---- names and texts -------------------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A line break inside a text would end its line in the file; 0x1A ends a text file on reading.
bool breaks_line(char c) { return c == '\n' || c == '\r' || c == '\x1A'; }

bool begins_with(const char* s, const char* prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The text without leading and trailing blanks and tabs, as a start and a length.
void trimmed_span(const char* s, const char** start, int* length)
{
    while (is_blank(*s)) ++s;
    size_t n = std::strlen(s);
    while (n > 0 && is_blank(s[n - 1])) --n;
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
    if (n > max) {
        REPORT_FAULT(kModule);
        n = max;
        while (n > 0 && is_blank(start[n - 1])) --n;
    }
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
    return !has_line_break(key) && !std::strchr(key, '=') && !begins_with(key, kBegin) &&
           !begins_with(key, kEnd);
}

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
    for (int32_t i = 0; i < count; ++i) {
        if (std::strcmp(name_of(items[i]), name) == 0) {
            *index = i;
            return 1;
        }
    }
    *index = low;
    return 0;
}

const char* entry_key(const wco_entry& e) { return e.key; }
const char* section_name(wco_section* const& s) { return s->name; }

// Inserts item at index and keeps one free slot, growing by step; when growing fails the
// insertion is undone and the array is as before.
template <typename T>
int16_t insert_at(T** items, int32_t* count, int32_t* capacity, int32_t step, int32_t index, const T& item)
{
    if (*count >= kMaxCount) {
        REPORT_FAULT(kModule);
        return 0;
    }
    T* a = *items;
    std::memmove(a + index + 1, a + index, sizeof(T) * static_cast<size_t>(*count - index));
    a[index] = item;
    ++*count;
    if (*count < *capacity) return 1;
    T* grown = static_cast<T*>(MM_ALLOC(static_cast<long>(sizeof(T) * static_cast<size_t>(*capacity + step))));
    if (!grown) {
        --*count;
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
    if (has_line_break(clean)) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    int32_t index;
    if (wco_section* found = find_section(s, clean, &index)) return found;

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
    if (!insert_at(&s->sections, &s->count, &s->capacity, kSectionStep, index, sec)) {
        free_section(sec);
        return nullptr;
    }
    s->modified = 1;
    return sec;
}

// The section of a name given to a get; missing gives null without a message.
wco_section* existing_section(wco_store* s, const char* name)
{
    char clean[wco_name_max + 1];
    if (!clean_name(name, clean, wco_name_max)) return nullptr;
    return find_section(s, clean, nullptr);
}

void remove_section_at(wco_store* s, int32_t index)
{
    wco_section* sec = s->sections[index];
    if (s->current == sec) s->current = nullptr;
    remove_at(s->sections, &s->count, index);
    free_section(sec);
    s->modified = 1;
}

void remove_empty_sections(wco_store* s)
{
    for (int32_t i = s->count - 1; i >= 0; --i)
        if (s->sections[i]->count == 0) remove_section_at(s, i);
}

void remove_entry_at(wco_section* sec, int32_t index)
{
    st_free(&sec->entries[index].key);
    st_free(&sec->entries[index].value);
    remove_at(sec->entries, &sec->count, index);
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
    if (n > wco_value_max) {
        REPORT_FAULT(kModule);
        n = wco_value_max;
        while (n > 0 && is_blank(start[n - 1])) --n;
    }
    char clean_value[wco_value_max + 1];
    std::memcpy(clean_value, start, static_cast<size_t>(n));
    clean_value[n] = 0;
    if (has_line_break(clean_value)) {
        REPORT_FAULT(kModule);
        return 0;
    }

    int32_t index;
    if (search(sec->entries, sec->count, clean_key, entry_key, &index)) {
        wco_entry& e = sec->entries[index];
        if (std::strcmp(e.value, clean_value) == 0) return 1;
        char* copy;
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
    if (!search(sec->entries, sec->count, key, entry_key, &index)) return nullptr;
    return sec->entries[index].value;
}

wco_section* current_section(wco_store* s)
{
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
    return obtain_section(s, name);
}

wco_section* get_section(wco_store* s, const char* name)
{
    if (!s || !name) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    return existing_section(s, name);
}

// Formats into the section's scratch text with format(scratch), then stores the text.
template <typename Format>
int16_t put_formatted(wco_section* sec, const char* key, Format format)
{
    if (!sec) return 0;
    sec->scratch[0] = 0;
    if (!format(sec->scratch)) return 0;
    return put_text(sec, key, sec->scratch);
}

// Copies the key's text into the section's scratch and reads it with parse(scratch).
template <typename Parse>
int16_t get_parsed(wco_section* sec, const char* key, const void* out, Parse parse)
{
    if (!sec) return 0;
    if (!key || !out) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* text = find_value(sec, key);
    if (!text) return 0;
    st_copy(sec->scratch, text);
    return parse(sec->scratch) ? 1 : 0;
}

// ---- tokens ----------------------------------------------------------------------------------

void skip_blanks(const char*& p)
{
    while (is_blank(*p)) ++p;
}

// Signs and digits up to a blank or any other character; the last sign counts; wraps silently.
bool read_int(const char*& p, int32_t* out)
{
    skip_blanks(p);
    uint32_t value = 0;
    bool negative = false;
    int digits = 0;
    for (;; ++p) {
        const char c = *p;
        if (c == '+')
            negative = false;
        else if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9') {
            value = value * 10u + static_cast<uint32_t>(c - '0');
            ++digits;
        } else
            break;
    }
    if (digits == 0) return false;
    *out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

// Optional sign, digits with at most one point, no exponent.
bool read_real(const char*& p, float* out)
{
    skip_blanks(p);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double value = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
            if (point) ++decimals;
        } else if (c == '.') {
            if (point) return false;
            point = true;
        } else
            break;
    }
    if (digits == 0) return false;
    if (decimals > 0) value /= std::pow(10.0, decimals);
    float f;
    if (std::isnan(value))
        f = NAN;
    else if (value > FLT_MAX)
        f = INFINITY;
    else
        f = static_cast<float>(value);
    *out = negative ? -f : f;
    return true;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex_byte(const char*& p, uint8_t* out)
{
    skip_blanks(p);
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    unsigned value = 0;
    int digits = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
        if (value < 256) value = value * 16 + static_cast<unsigned>(d);
        ++digits;
    }
    if (digits == 0 || value > 255) return false;
    *out = static_cast<uint8_t>(value);
    return true;
}

bool read_separator(const char*& p, char c)
{
    const char* q = p;
    skip_blanks(q);
    if (*q != c) return false;
    p = q + 1;
    return true;
}

// ---- named values ----------------------------------------------------------------------------

const char* const kColourNames[wco_colour_count] = {
    "černá", "modrá", "zelená", "modrozelená", "červená", "fialová", "hnědá", "světle šedá",
    "tmavě šedá", "světle modrá", "světle zelená", "světle modrozelená", "světle červená",
    "světle fialová", "žlutá", "bílá",
};
const char* const kColourEnglish[wco_colour_count - 1] = {
    "BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LIGHTGRAY", "DARKGRAY",
    "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW",
};
const char* const kColourPlain[wco_colour_count - 1] = {
    "CERNA", "MODRA", "ZELENA", "MODROZELENA", "CERVENA", "FIALOVA", "HNEDA", "SVETLESEDA",
    "TMAVESEDA", "SVETLEMODRA", "SVETLEZELENA", "SVETLEMODROZELENA", "SVETLECERVENA",
    "SVETLEFIALOVA", "ZLUTA",
};
const char* const kDrawModes[] = {"REPLACE", "AND", "OR", "XOR"};
const char* const kCodePages[] = {"KEYBCS2", "LATIN2", "CP1250", "ASCII"};
constexpr char kCodePageInUse[] = "Nastavení při použití";
const char* const kUnits[] = {"mm", "mils", "m", "km", "inch"};
const char* const kCursors[] = {"NORMAL_CURSOR", "LINE_CURSOR", "OBLIQUE_LINE_CURSOR"};
const char* const kTextWindows[] = {"NO_TEXT_WINDOW",   "TOP_TEXT_WINDOW",   "BOTTOM_TEXT_WINDOW",
                                    "LEFT_TEXT_WINDOW", "RIGHT_TEXT_WINDOW", "FLOATING_TEXT_WINDOW"};
const char* const kPannings[] = {"NO_PANNING", "SCROLLBAR_PANNING", "BLOCKS_PANNING", "BOTH_PANNING"};
const char* const kToolbars[] = {"TOP_TOOLBAR",  "BOTTOM_TOOLBAR",   "LEFT_TOOLBAR",
                                 "RIGHT_TOOLBAR", "FLOATING_TOOLBAR", "HIDDEN_TOOLBAR"};

template <size_t N>
int16_t format_named(char* out, const char* const (&names)[N], int code)
{
    if (code < 0 || code >= static_cast<int>(N)) {
        REPORT_FAULT(kModule);
        return 0;
    }
    st_copy(out, names[code], wco_value_max);
    return 1;
}

template <size_t N>
int16_t match_exact(const char* text, const char* const (&names)[N], int16_t fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(text, names[i]) == 0) return static_cast<int16_t>(i);
    return fallback;
}

// The first n characters, upper-cased and without diacritics.
void plain_upper(const char* text, char* out, int n)
{
    st_copy(out, text, n);
    st_upper(out);
    cz_strip(out);
}

struct key_name_table {
    char names[wco_key_name_count][32];
    int count;
};

key_name_table build_key_names()
{
    key_name_table t{};
    auto add = [&t](const char* a, const char* b) {
        if (t.count < wco_key_name_count) std::snprintf(t.names[t.count], sizeof t.names[0], "%s%s", a, b);
        ++t.count;
    };
    static const char* const forms[] = {"", "Shift+", "Alt+", "Control+"};
    static const char* const specials[] = {"Enter",        "Esc",         "Mezera",       "Backspace",
                                           "Tab",          "PageUp",      "PageDown",     "End",
                                           "Home",         "Šipka_vlevo", "Šipka_vpravo", "Šipka_nahoru",
                                           "Šipka_dolu",   "Insert",      "Delete"};
    static const char* const accented[] = {
        "a_s_čárkou", "e_s_čárkou", "i_s_čárkou", "o_s_čárkou", "u_s_čárkou", "y_s_čárkou",
        "A_s_čárkou", "E_s_čárkou", "I_s_čárkou", "O_s_čárkou", "U_s_čárkou", "Y_s_čárkou",
        "c_s_háčkem", "d_s_háčkem", "e_s_háčkem", "n_s_háčkem", "r_s_háčkem", "s_s_háčkem",
        "t_s_háčkem", "u_s_kroužkem", "z_s_háčkem", "C_s_háčkem", "D_s_háčkem", "E_s_háčkem",
        "N_s_háčkem", "R_s_háčkem", "S_s_háčkem", "T_s_háčkem", "U_s_kroužkem", "Z_s_háčkem"};
    char one[2] = {0, 0};
    char fkey[4];

    add("KB_null", "");
    add("Control+Break", "");
    for (const char* k : specials)
        for (const char* f : forms) add(f, k);
    for (const char* f : forms) add(f, "Tilda`/~");
    for (int i = 1; i <= 12; ++i) {
        std::snprintf(fkey, sizeof fkey, "F%d", i);
        for (const char* f : forms) add(f, fkey);
    }
    for (char c = '0'; c <= '9'; ++c) {
        one[0] = c;
        add("", one);
        add("Alt+", one);
        add("Control+", one);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        one[0] = c;
        add("", one);
        add("Alt+", one);
        add("Control+", one);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        one[0] = c;
        add("", one);
    }
    for (const char* a : accented) add(a, "");
    for (const char* c = "!@#$%^&*()[]{}-+/\\=_|\"'`:;,.?<>~"; *c; ++c) {
        one[0] = *c;
        add("", one);
    }
    add("paragraf", "");
    add("Break", "");
    add("Shift+Break", "");
    add("Alt+Break", "");
    for (const char* f : forms) add(f, "Klávesa_aplikace");
    for (const char* c = "\\=-[];',./"; *c; ++c) {
        one[0] = *c;
        add("Control_", one);
        add("Alt_", one);
    }
    for (const char* c = "0123456789*+/-."; *c; ++c) {
        one[0] = *c;
        add("Control_numpad_", one);
        add("Alt_numpad_", one);
    }
    std::snprintf(t.names[17], sizeof t.names[0], "Control+BackSpace");
    std::snprintf(t.names[331], sizeof t.names[0], "Alt'");
    return t;
}

const key_name_table& key_names()
{
    static const key_name_table table = build_key_names();
    return table;
}

int16_t parse_colour(const char* text, uint8_t* out)
{
    char a[21];
    char b[21];
    plain_upper(text, a, 20);
    st_trim(a);
    st_copy(b, text);
    cz_strip_keybcs2(b);
    st_upper(b);
    st_trim(b);
    for (int i = 0; i < wco_colour_count; ++i) {
        char stored[41];
        plain_upper(kColourNames[i], stored, 40);
        st_trim(stored);
        for (const char* form : {static_cast<const char*>(a), static_cast<const char*>(b)}) {
            // White has only its stored name.
            const bool named = i < wco_colour_count - 1 && (std::strcmp(form, kColourEnglish[i]) == 0 ||
                                                            std::strcmp(form, kColourPlain[i]) == 0);
            if (named || std::strcmp(form, stored) == 0) {
                *out = static_cast<uint8_t>(i);
                return 1;
            }
        }
    }
    *out = wco_colour_count - 1;
    return 1;
}

// ---- lists -----------------------------------------------------------------------------------

// Joins the formatted elements with ", "; an element that would pass the value limit is an
// internal fault and the text is cut with the append's mark.
template <typename E, typename Format>
int16_t format_list(char* out, const E* values, int count, int per_element, Format format)
{
    if (!values || count < 1) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char element[400];   // "%lf" of the largest double
    for (int i = 0; i < count; ++i) {
        int n = i > 0 ? std::snprintf(element, sizeof element, ", ") : 0;
        format(element + n, sizeof element - static_cast<size_t>(n), values + i * per_element);
        if (st_len(out) + st_len(element) > wco_value_max) {
            REPORT_FAULT(kModule);
            st_append(out, element, wco_value_max);
            return 1;
        }
        st_append(out, element, wco_value_max);
    }
    return 1;
}

// Reads elements while each is followed by ","; more than capacity elements is an internal fault.
template <typename E, typename Read>
int16_t read_list(const char* p, E* values, int capacity, int per_element, int* count, Read read)
{
    int n = 0;
    for (;;) {
        if (!read(p, values + n * per_element)) {
            *count = n;
            return 0;
        }
        ++n;
        if (!read_separator(p, ',')) break;
        if (n == capacity) {
            REPORT_FAULT(kModule);
            *count = n;
            return 0;
        }
    }
    *count = n;
    return 1;
}

// Reads every element into a new array grown five elements at a time.
template <typename E, typename Read>
int16_t read_list_alloc(const char* p, E** values, int per_element, int* count, Read read)
{
    E* a = nullptr;
    int capacity = 0;
    int n = 0;
    for (;;) {
        if (n == capacity) {
            const size_t size = sizeof(E) * static_cast<size_t>((capacity + kListStep) * per_element);
            E* grown = static_cast<E*>(MM_ALLOC(static_cast<long>(size)));
            if (!grown) {
                report_out_of_memory();
                MM_FREE(a);
                return 0;
            }
            if (a) std::memcpy(grown, a, sizeof(E) * static_cast<size_t>(n * per_element));
            MM_FREE(a);
            a = grown;
            capacity += kListStep;
        }
        if (!read(p, a + n * per_element)) {
            MM_FREE(a);
            return 0;
        }
        ++n;
        if (!read_separator(p, ',')) break;
    }
    *values = a;
    *count = n;
    return 1;
}

bool read_short(const char*& p, int16_t* out)
{
    int32_t v;
    if (!read_int(p, &v)) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
}
bool read_double(const char*& p, double* out)
{
    float v;
    if (!read_real(p, &v)) return false;
    *out = v;
    return true;
}
bool read_pair(const char*& p, int32_t* out)
{
    int32_t a, b;
    if (!read_int(p, &a) || !read_separator(p, ',') || !read_int(p, &b)) return false;
    out[0] = a;
    out[1] = b;
    return true;
}

void format_int_element(char* b, size_t n, const int32_t* v) { std::snprintf(b, n, "%d", *v); }
void format_short_element(char* b, size_t n, const int16_t* v) { std::snprintf(b, n, "%d", *v); }
void format_double_element(char* b, size_t n, const double* v) { std::snprintf(b, n, "%lf", *v); }
void format_byte_element(char* b, size_t n, const uint8_t* v) { std::snprintf(b, n, "%0X", *v); }
void format_pair_element(char* b, size_t n, const int32_t* v) { std::snprintf(b, n, "%d, %d", v[0], v[1]); }

// ---- file ------------------------------------------------------------------------------------

// Releases a file handle on every way out.
struct file_owner {
    file_handle* h = nullptr;
    file_owner() = default;
    file_owner(const file_owner&) = delete;
    file_owner& operator=(const file_owner&) = delete;
    ~file_owner()
    {
        if (h) file_release(&h);
    }
};

// One line of any length up to kLineMax; a longer line goes on as the next one. CR LF, a lone CR
// and LF end a line; 0x1A ends the file as the Windows runtime's text mode does.
bool read_line(FILE* f, char* line)
{
    int n = 0;
    int c = std::getc(f);
    if (c == EOF || c == 0x1A) return false;
    for (; c != EOF && c != 0x1A; c = std::getc(f)) {
        if (c == '\n') break;
        if (c == '\r') {
            const int next = std::getc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            break;
        }
        line[n++] = static_cast<char>(c);
        if (n == kLineMax) break;
    }
    if (c == 0x1A) std::ungetc(c, f);
    line[n] = 0;
    return true;
}

// Takes one line of a file into the store; 0 stops reading.
int16_t load_line(wco_store* s)
{
    char* line = s->line;
    if (!st_trim(line)) return 1;
    const size_t n = std::strlen(line);
    const size_t begin_len = sizeof kBegin - 1;
    const size_t end_len = sizeof kEnd - 1;
    if (n > begin_len && begins_with(line, kBegin) && line[n - 1] == ']') {
        line[n - 1] = 0;
        s->current = obtain_section(s, line + begin_len);
        return s->current ? 1 : 0;
    }
    if (n > end_len && begins_with(line, kEnd) && line[n - 1] == ']') {
        s->current = nullptr;
        return 1;
    }
    char* equals = std::strchr(line, '=');
    if (!equals) return 1;
    *equals = 0;
    st_trim(line);
    if (!line[0]) return 1;
    if (!s->current) {
        REPORT_FAULT(kModule);
        return 1;
    }
    if (!key_readable(line)) return 1;
    return put_text(s->current, line, equals + 1);
}

bool write_text(file_handle* h, const char* text, size_t length)
{
    return file_write(h, text, static_cast<long>(length)) != 0;
}

bool write_section(file_handle* h, const wco_section* sec)
{
    char line[kEntryLineMax + 1];
    std::snprintf(line, sizeof line, "%s%s]\n", kBegin, sec->name);
    if (!write_text(h, line, std::strlen(line))) return false;
    for (int32_t i = 0; i < sec->count; ++i) {
        const wco_entry& e = sec->entries[i];
        const int key_len = static_cast<int>(std::strlen(e.key));
        // Keys too long for the column still get one blank before "=".
        const int pad = key_len < kKeyColumn - 3 ? kKeyColumn - 3 - key_len : 1;
        const int n = std::snprintf(line, sizeof line, "   %s%*s=  %s\n", e.key, pad, "", e.value);
        if (!write_text(h, line, static_cast<size_t>(n))) return false;
    }
    std::snprintf(line, sizeof line, "%s%s]\n\n", kEnd, sec->name);
    return write_text(h, line, std::strlen(line));
}

// Writes the whole store into path; the file is left only when every write and the close (which
// flushes) succeeded, otherwise it is removed.
int16_t write_file(wco_store* s, const char* path)
{
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_write_text)) return 0;
    char head[sizeof kHeader + 2];
    std::snprintf(head, sizeof head, "%s\n\n", kHeader);
    bool ok = write_text(f.h, head, std::strlen(head));
    for (int32_t i = 0; ok && i < s->count; ++i)
        if (s->sections[i]->count > 0) ok = write_section(f.h, s->sections[i]);
    if (!ok) {
        file_close(f.h, 1);
        return 0;
    }
    if (!file_close(f.h, 0)) {
        fe_delete(path);
        return 0;
    }
    return 1;
}

// Puts the new file in the place of the target. A plain rename replaces the target where the
// platform allows it; elsewhere the old file is moved aside first and put back if that fails.
int16_t replace_file(const char* fresh, const char* target, const char* aside)
{
    if (fe_rename(fresh, target)) return 1;
    if (fe_exists(target)) {
        if (fe_exists(aside)) fe_delete(aside);
        if (fe_rename(target, aside)) {
            if (fe_rename(fresh, target)) {
                fe_delete(aside);
                return 1;
            }
            fe_rename(aside, target);
        }
    }
    fe_delete(fresh);
    report_error_f(kWriteFailed, target);
    return 0;
}

// The old file is replaced only where it could have been rewritten in place: a read-only file
// or a directory of that name stays, and the file layer says it cannot be opened.
int16_t target_writable(const char* path)
{
    if (!fe_exists(path)) return 1;
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_update_binary)) return 0;
    return file_close(f.h, 0);
}

int16_t save_now(wco_store* s)
{
    char fresh[path_max + sizeof kNewSuffix];
    char aside[path_max + sizeof kOldSuffix];
    const int n = st_len(s->path);
    if (n + static_cast<int>(sizeof kNewSuffix) - 1 > path_max) {
        REPORT_FAULT(kModule);
        return 0;
    }
    std::snprintf(fresh, sizeof fresh, "%s%s", s->path, kNewSuffix);
    std::snprintf(aside, sizeof aside, "%s%s", s->path, kOldSuffix);
    if (!target_writable(s->path)) return 0;
    if (!write_file(s, fresh)) return 0;
    if (!replace_file(fresh, s->path, aside)) return 0;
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

// ---- store -----------------------------------------------------------------------------------

wco_store* wco_create()
{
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

int16_t wco_load(wco_store* s, const char* path)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!valid_path(path)) return 0;
    st_copy(s->path, path);
    if (!fe_exists(path)) return 0;
    file_owner f;
    if (!file_create(&f.h, path)) return 0;
    if (!file_open(f.h, file_read_text)) return 0;
    s->current = nullptr;
    while (read_line(f.h->stream, s->line))
        if (!load_line(s)) break;
    file_close(f.h, 0);

    s->modified = 0;
    for (int32_t i = 0; i < s->count; ++i) s->sections[i]->modified = 0;
    // Every insertion keeps both arrays ordered, so no sort is needed here.
    remove_empty_sections(s);
    wco_remove_obsolete(s, nullptr);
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
        st_upper(given);
        st_upper(previous);
        if (std::strcmp(given, previous) != 0) due = true;
        st_copy(s->path, path);
    }
    if (!due && fe_exists(s->path)) return 1;
    return save_now(s);
}

int16_t wco_save_forced(wco_store* s, const char* path)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    s->modified = 1;
    return wco_save(s, path);
}

int16_t wco_select(wco_store* s, const char* section)
{
    if (!s) {
        REPORT_FAULT(kModule);
        return 0;
    }
    if (!section) {
        s->current = nullptr;
        return 1;
    }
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
    for (const wco_obsolete_row* row = table; row->section || row->key; ++row) {
        if (!row->section) {
            REPORT_FAULT(kModule);
            continue;
        }
        int32_t index;
        wco_section* sec = find_section(s, row->section, &index);
        if (!sec) continue;
        if (!row->key) {
            remove_section_at(s, index);
            continue;
        }
        int32_t at;
        if (search(sec->entries, sec->count, row->key, entry_key, &at)) {
            remove_entry_at(sec, at);
            s->modified = 1;
        }
    }
    remove_empty_sections(s);
}

const char* wco_colour_name(int code)
{
    return code >= 0 && code < wco_colour_count ? kColourNames[code] : nullptr;
}

const char* wco_key_name(int code)
{
    return code >= 0 && code < wco_key_name_count ? key_names().names[code] : nullptr;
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
    if (!sec) return 0;
    if (!key || !buf || capacity < 0) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* text = find_value(sec, key);
    if (!text) return 0;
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
    const char* value = find_value(sec, key);
    if (!value) return 0;
    *text = value;
    return 1;
}

int16_t get_text_dup(wco_section* sec, const char* key, char** copy)
{
    if (!sec) return 0;
    if (!key || !copy || *copy) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* value = find_value(sec, key);
    if (!value) return 0;
    return st_dup(value, copy);
}

}  // namespace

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

// ---- typed values ----------------------------------------------------------------------------

namespace {

int16_t format_int(char* out, int32_t v) { return std::snprintf(out, wco_value_max + 1, "%d", v) > 0; }
int16_t format_short(char* out, int16_t v) { return std::snprintf(out, wco_value_max + 1, "%d", v) > 0; }
int16_t format_real(char* out, float v) { return std::snprintf(out, wco_value_max + 1, "%f", v) > 0; }
int16_t format_double(char* out, double v) { return std::snprintf(out, wco_value_max + 1, "%f", v) > 0; }
// The pair and quad puts take arrays; a null one is an internal fault.
bool given(const void* values)
{
    if (!values) REPORT_FAULT(kModule);
    return values != nullptr;
}
int16_t format_int_pair(char* out, const int32_t* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%d, %d", v[0], v[1]) > 0;
}
int16_t format_int_quad(char* out, const int32_t* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%d, %d, %d, %d", v[0], v[1], v[2], v[3]) > 0;
}
int16_t format_real_pair(char* out, const float* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%f %f", v[0], v[1]) > 0;
}
int16_t format_real_quad(char* out, const float* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%f, %f, %f, %f", v[0], v[1], v[2], v[3]) > 0;
}
int16_t format_yesno(char* out, int16_t v) { return st_copy(out, v ? "Ano" : "Ne", wco_value_max); }
int16_t format_key(char* out, int16_t v)
{
    const char* name = wco_key_name(v);
    if (!name) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return st_copy(out, name, wco_value_max);
}
int16_t format_cursor(char* out, int16_t v) { return format_named(out, kCursors, v); }
int16_t format_code_page(char* out, int16_t v)
{
    return st_copy(out, v >= 1 && v <= 4 ? kCodePages[v - 1] : kCodePageInUse, wco_value_max);
}
int16_t format_units(char* out, int16_t v) { return format_named(out, kUnits, v); }
int16_t format_text_window(char* out, int16_t v) { return format_named(out, kTextWindows, v); }
int16_t format_panning(char* out, int16_t v) { return format_named(out, kPannings, v); }
int16_t format_toolbar(char* out, int16_t v) { return format_named(out, kToolbars, v); }
int16_t format_colour(char* out, int v) { return format_named(out, kColourNames, v & 0xFF); }
int16_t format_draw_mode(char* out, int v) { return format_named(out, kDrawModes, v & 0xFF); }
int16_t format_colour_entry(char* out, const wco_colour_entry& v)
{
    return std::snprintf(out, wco_value_max + 1, "%d, %d, %d, %.40s", v.red, v.green, v.blue, v.name) > 0;
}

int16_t parse_int(const char* p, int32_t* out) { return read_int(p, out); }
int16_t parse_short(const char* p, int16_t* out) { return read_short(p, out); }
int16_t parse_real(const char* p, float* out) { return read_real(p, out); }
int16_t parse_double(const char* p, double* out) { return read_double(p, out); }
int16_t parse_int_pair(const char* p, int32_t* out) { return read_pair(p, out); }
int16_t parse_int_quad(const char* p, int32_t* out)
{
    int32_t v[4];
    for (int i = 0; i < 4; ++i)
        if ((i > 0 && !read_separator(p, ',')) || !read_int(p, &v[i])) return 0;
    std::memcpy(out, v, sizeof v);
    return 1;
}
int16_t parse_real_pair(const char* p, float* out)
{
    float a, b;
    if (!read_real(p, &a)) return 0;
    read_separator(p, ',');
    if (!read_real(p, &b)) return 0;
    out[0] = a;
    out[1] = b;
    return 1;
}
int16_t parse_real_quad(const char* p, float* out)
{
    float v[4];
    for (int i = 0; i < 4; ++i)
        if ((i > 0 && !read_separator(p, ',')) || !read_real(p, &v[i])) return 0;
    std::memcpy(out, v, sizeof v);
    return 1;
}
int16_t parse_yesno(const char* p, int16_t* out)
{
    char b[6];
    plain_upper(p, b, 5);
    *out = std::strstr(b, "ON") || std::strstr(b, "YES") || std::strstr(b, "ANO") ? 1 : 0;
    return 1;
}
int16_t parse_key(const char* p, int16_t* out)
{
    char b[wco_value_max + 1];
    st_copy(b, p);
    st_trim(b);
    *out = 0;
    for (int i = 0; i < wco_key_name_count; ++i) {
        if (std::strcmp(b, key_names().names[i]) == 0) {
            *out = static_cast<int16_t>(i);
            break;
        }
    }
    return 1;
}
int16_t parse_cursor(const char* p, int16_t* out) { return *out = match_exact(p, kCursors, 0), 1; }
int16_t parse_code_page(const char* p, int16_t* out)
{
    char b[81];
    plain_upper(p, b, 80);
    *out = 0;
    for (int i = 0; i < 4; ++i) {
        if (std::strstr(b, kCodePages[i])) {
            *out = static_cast<int16_t>(i + 1);
            break;
        }
    }
    return 1;
}
int16_t parse_units(const char* p, int16_t* out)
{
    char b[21];
    plain_upper(p, b, 20);
    *out = std::strstr(b, "MM") ? 0 : 1;
    return 1;
}
int16_t parse_text_window(const char* p, int16_t* out) { return *out = match_exact(p, kTextWindows, 2), 1; }
int16_t parse_panning(const char* p, int16_t* out) { return *out = match_exact(p, kPannings, 1), 1; }
int16_t parse_toolbar(const char* p, int16_t* out) { return *out = match_exact(p, kToolbars, 0), 1; }
int16_t parse_draw_mode(const char* p, uint8_t* out)
{
    char b[11];
    plain_upper(p, b, 10);
    *out = std::strstr(b, "XOR") ? 3 : std::strstr(b, "OR") ? 2 : std::strstr(b, "AND") ? 1 : 0;
    return 1;
}
int16_t parse_colour_entry(const char* p, wco_colour_entry* out)
{
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i)
        if (!read_int(p, &rgb[i]) || !read_separator(p, ',')) return 0;
    out->red = static_cast<uint8_t>(rgb[0]);
    out->green = static_cast<uint8_t>(rgb[1]);
    out->blue = static_cast<uint8_t>(rgb[2]);
    char rest[wco_value_max + 1];
    st_copy(rest, p);
    st_trim(rest);
    st_copy(out->name, rest);
    return 1;
}

}  // namespace

// The four operations of a kind whose value is passed by value (put) and by pointer (get).
#define WCO_KIND(kind, put_type, get_type)                                                        \
    int16_t wco_put_##kind(wco_store* s, const char* key, put_type value)                        \
    {                                                                                             \
        auto format = [&](char* b) { return format_##kind(b, value); };                           \
        return put_formatted(current_section(s), key, format);                                    \
    }                                                                                             \
    int16_t wco_put_##kind##_in(wco_store* s, const char* section, const char* key, put_type value) \
    {                                                                                             \
        auto format = [&](char* b) { return format_##kind(b, value); };                           \
        return put_formatted(put_section(s, section), key, format);                               \
    }                                                                                             \
    int16_t wco_get_##kind(wco_store* s, const char* key, get_type value)                        \
    {                                                                                             \
        auto parse = [&](const char* t) { return parse_##kind(t, value); };                       \
        return get_parsed(current_section(s), key, value, parse);                                 \
    }                                                                                             \
    int16_t wco_get_##kind##_in(wco_store* s, const char* section, const char* key, get_type value) \
    {                                                                                             \
        auto parse = [&](const char* t) { return parse_##kind(t, value); };                       \
        return get_parsed(get_section(s, section), key, value, parse);                            \
    }

WCO_KIND(int, int32_t, int32_t*)
WCO_KIND(short, int16_t, int16_t*)
WCO_KIND(real, float, float*)
WCO_KIND(double, double, double*)
WCO_KIND(int_pair, const int32_t*, int32_t*)
WCO_KIND(int_quad, const int32_t*, int32_t*)
WCO_KIND(real_pair, const float*, float*)
WCO_KIND(real_quad, const float*, float*)
WCO_KIND(yesno, int16_t, int16_t*)
WCO_KIND(key, int16_t, int16_t*)
WCO_KIND(cursor, int16_t, int16_t*)
WCO_KIND(code_page, int16_t, int16_t*)
WCO_KIND(units, int16_t, int16_t*)
WCO_KIND(text_window, int16_t, int16_t*)
WCO_KIND(panning, int16_t, int16_t*)
WCO_KIND(toolbar, int16_t, int16_t*)
WCO_KIND(colour, int, uint8_t*)
WCO_KIND(draw_mode, int, uint8_t*)
WCO_KIND(colour_entry, const wco_colour_entry&, wco_colour_entry*)

#undef WCO_KIND

namespace {

template <typename E>
int16_t get_list(wco_section* sec, const char* key, E* values, int capacity, int* count, int per_element,
                 bool (*read)(const char*&, E*))
{
    if (!sec) return 0;
    if (!values || !count || capacity < 1) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return get_parsed(sec, key, values, [&](const char* t) {
        return read_list(t, values, capacity, per_element, count, read);
    });
}

template <typename E>
int16_t get_list_alloc(wco_section* sec, const char* key, E** values, int* count, int per_element,
                       bool (*read)(const char*&, E*))
{
    if (!sec) return 0;
    if (!values || *values || !count) {
        REPORT_FAULT(kModule);
        return 0;
    }
    return get_parsed(sec, key, values, [&](const char* t) {
        return read_list_alloc(t, values, per_element, count, read);
    });
}

}  // namespace

// The six operations of a list kind; per is the number of values that make one element.
#define WCO_LIST(kind, type, per, format_element, read_element)                                  \
    int16_t wco_put_##kind(wco_store* s, const char* key, const type* values, int count)         \
    {                                                                                             \
        auto format = [&](char* b) { return format_list(b, values, count, per, format_element); }; \
        return put_formatted(current_section(s), key, format);                                    \
    }                                                                                             \
    int16_t wco_put_##kind##_in(wco_store* s, const char* section, const char* key,              \
                                const type* values, int count)                                    \
    {                                                                                             \
        auto format = [&](char* b) { return format_list(b, values, count, per, format_element); }; \
        return put_formatted(put_section(s, section), key, format);                               \
    }                                                                                             \
    int16_t wco_get_##kind(wco_store* s, const char* key, type* values, int capacity, int* count) \
    {                                                                                             \
        return get_list(current_section(s), key, values, capacity, count, per, read_element);     \
    }                                                                                             \
    int16_t wco_get_##kind##_in(wco_store* s, const char* section, const char* key, type* values, \
                                int capacity, int* count)                                         \
    {                                                                                             \
        return get_list(get_section(s, section), key, values, capacity, count, per, read_element); \
    }                                                                                             \
    int16_t wco_get_##kind##_alloc(wco_store* s, const char* key, type** values, int* count)     \
    {                                                                                             \
        return get_list_alloc(current_section(s), key, values, count, per, read_element);         \
    }                                                                                             \
    int16_t wco_get_##kind##_alloc_in(wco_store* s, const char* section, const char* key,        \
                                      type** values, int* count)                                  \
    {                                                                                             \
        return get_list_alloc(get_section(s, section), key, values, count, per, read_element);    \
    }

WCO_LIST(int_list, int32_t, 1, format_int_element, read_int)
WCO_LIST(short_list, int16_t, 1, format_short_element, read_short)
WCO_LIST(double_list, double, 1, format_double_element, read_double)
WCO_LIST(byte_list, uint8_t, 1, format_byte_element, read_hex_byte)
WCO_LIST(pair_list, int32_t, 2, format_pair_element, read_pair)

#undef WCO_LIST
