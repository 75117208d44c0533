/*
 * Converts typed values to and from the text entries of a store section. A put formats the value
 * into the section's scratch buffer through a format_ helper and stores it with put_text; a get
 * copies the stored text into the same scratch and parses it with a parse_ helper built on
 * pointer-advancing token readers. Named kinds map codes to fixed name tables; colours accept
 * several spellings, and key names come from a table of 368 entries built on first use. Lists join
 * elements with ", " and read back into a caller's array or into a new MM_ALLOC array. The
 * WCO_KIND and WCO_LIST macros assemble the public functions, choosing current_section,
 * put_section or get_section.
 */
#include "swin/wco_values.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/cz.h"
#include "common/mm.h"
#include "common/report.h"
#include "common/st.h"
#include "swin/wco_store.h"

using wco_detail::current_section;
using wco_detail::find_value;
using wco_detail::get_section;
using wco_detail::kModule;
using wco_detail::put_section;
using wco_detail::put_text;
using wco_detail::wco_section;

namespace {

// In elements; a pair element takes two values, so a pair list grows by ten ints at a time.
constexpr int kListStep = 5;

// Formats into the section's scratch text with format(scratch), then stores the text.
template <typename Format>
int16_t put_formatted(wco_section* sec, const char* key, Format format)
{
    // A null section means no current section or a section that could not be created; nothing is
    // formatted.
    if (!sec) return 0;
    // The scratch starts empty because list formats append to it; a format that returns 0 leaves
    // the entry as it was.
    sec->scratch[0] = 0;
    if (!format(sec->scratch)) return 0;
    return put_text(sec, key, sec->scratch);
}

// Copies the key's text into the section's scratch and reads it with parse(scratch).
template <typename Parse>
int16_t get_parsed(wco_section* sec, const char* key, const void* out, Parse parse)
{
    // No report here, so a get from a missing named section simply reads as absent.
    if (!sec) return 0;
    if (!key || !out) {
        REPORT_FAULT(kModule);
        return 0;
    }
    const char* text = find_value(sec, key);
    // A missing key returns 0 and leaves the output untouched.
    if (!text) return 0;
    // Parsing works on a copy, so the stored text stays as it was.
    st_copy(sec->scratch, text);
    return parse(sec->scratch) ? 1 : 0;
}

// ---- tokens ----------------------------------------------------------------------------------

void skip_blanks(const char*& p)
{
    while (st_is_blank(*p)) ++p;
}

// Signs and digits up to a blank or any other character; the last sign counts; wraps silently.
bool read_int(const char*& p, int32_t* out)
{
    // Leading blanks are skipped; on return p stands on the first character after the number.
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
            // The arithmetic is unsigned and wraps modulo 2^32: "4294967297" reads as 1 and
            // "2147483648" as -2147483648.
            value = value * 10u + static_cast<uint32_t>(c - '0');
            ++digits;
        } else
            break;
    }
    // Text with no digit, such as "-" or "x", fails, though p has already moved past any signs.
    if (digits == 0) return false;
    *out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

// Optional sign, digits with at most one point, no exponent.
bool read_real(const char*& p, float* out)
{
    skip_blanks(p);
    bool negative = false;
    // Only one leading sign is taken here, unlike read_int.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    double value = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    // There is no exponent: "1e5" reads as 1 and leaves p on the 'e'.
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            // Digits accumulate as a whole number and the point only counts decimals: "-12.50"
            // gives 1250 with 2 decimals, then 12.5, negated to -12.5.
            value = value * 10 + (c - '0');
            ++digits;
            if (point) ++decimals;
        } else if (c == '.') {
            // A second point fails the number, so "1.2.3" is rejected rather than read as 1.2.
            if (point) return false;
            point = true;
        } else
            break;
    }
    // A lone "." or sign has no digit and fails.
    if (digits == 0) return false;
    if (decimals > 0) value /= std::pow(10.0, decimals);
    float f;
    // A value past the float range, such as a run of 40 nines, becomes infinity rather than going
    // through an out-of-range conversion.
    if (std::isnan(value))
        f = NAN;
    else if (value > FLT_MAX)
        f = INFINITY;
    else
        f = static_cast<float>(value);
    *out = negative ? -f : f;
    return true;
}

// -1 marks a character that is not a hex digit, which ends read_hex_byte's loop.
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
    // The prefix is optional; format_byte_element writes none, and both forms read.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    unsigned value = 0;
    int digits = 0;
    for (int d; (d = hex_digit(*p)) >= 0; ++p) {
        // Growth stops once the value reaches 256, so long digit runs cannot wrap back into range:
        // "1FF" gives 511 and "100000000" stops at 256, and both fail below.
        if (value < 256) value = value * 16 + static_cast<unsigned>(d);
        ++digits;
    }
    if (digits == 0 || value > 255) return false;
    *out = static_cast<uint8_t>(value);
    return true;
}

bool read_separator(const char*& p, char c)
{
    // Works on a copy, so when c is absent p stays where it was and callers can end a list there.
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
// Indexed by colour code; parse_colour only looks here for codes below wco_colour_count - 1.
const char* const kColourEnglish[wco_colour_count - 1] = {
    "BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LIGHTGRAY", "DARKGRAY",
    "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW",
};
// Upper-case forms without diacritics or blanks, also for codes 0..14 only.
const char* const kColourPlain[wco_colour_count - 1] = {
    "CERNA", "MODRA", "ZELENA", "MODROZELENA", "CERVENA", "FIALOVA", "HNEDA", "SVETLESEDA",
    "TMAVESEDA", "SVETLEMODRA", "SVETLEZELENA", "SVETLEMODROZELENA", "SVETLECERVENA",
    "SVETLEFIALOVA", "ZLUTA",
};
const char* const kDrawModes[] = {"REPLACE", "AND", "OR", "XOR"};
const char* const kCodePages[] = {"KEYBCS2", "LATIN2", "CP1250", "ASCII"};
// Written for code page codes outside 1..4; it contains none of the kCodePages names, so it reads
// back as 0.
constexpr char kCodePageInUse[] = "Nastavení při použití";
const char* const kUnits[] = {"mm", "mils", "m", "km", "inch"};
const char* const kCursors[] = {"NORMAL_CURSOR", "LINE_CURSOR", "OBLIQUE_LINE_CURSOR"};
// Each code is the array position; parse_text_window reads unknown text as 2.
const char* const kTextWindows[] = {"NO_TEXT_WINDOW",   "TOP_TEXT_WINDOW",   "BOTTOM_TEXT_WINDOW",
                                    "LEFT_TEXT_WINDOW", "RIGHT_TEXT_WINDOW", "FLOATING_TEXT_WINDOW"};
const char* const kPannings[] = {"NO_PANNING", "SCROLLBAR_PANNING", "BLOCKS_PANNING", "BOTH_PANNING"};
const char* const kToolbars[] = {"TOP_TOOLBAR",  "BOTTOM_TOOLBAR",   "LEFT_TOOLBAR",
                                 "RIGHT_TOOLBAR", "FLOATING_TOOLBAR", "HIDDEN_TOOLBAR"};

template <size_t N>
int16_t format_named(char* out, const char* const (&names)[N], int code)
{
    // A code outside the table writes nothing, so the put returns 0.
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
    // Case-sensitive exact match; put_text stores trimmed text, so stored names compare directly.
    // Unknown text gives the kind's fallback.
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(text, names[i]) == 0) return static_cast<int16_t>(i);
    return fallback;
}

// The first n characters, upper-cased and without diacritics.
void plain_upper(const char* text, char* out, int n)
{
    // Only the first n characters are kept, then upper-cased, then stripped of diacritics, so
    // "světle modrá" becomes "SVETLE MODRA".
    st_copy(out, text, n);
    st_upper(out);
    cz_strip(out);
}

struct key_name_table {
    // Each name has 32 bytes, terminator included.
    char names[wco_key_name_count][32];
    // Counts every add, including any beyond the array, which the guard in add drops.
    int count;
};

// The table in the order of its runs; each run begins at its code in wco_key_code, which the
// tests hold the table to.
key_name_table build_key_names()
{
    key_name_table t{};
    auto add = [&t](const char* a, const char* b) {
        if (t.count < wco_key_name_count) std::snprintf(t.names[t.count], sizeof t.names[0], "%s%s", a, b);
        ++t.count;
    };
    // Within each special key the forms run plain, Shift+, Alt+, Control+, so a name's index in
    // the run is key * 4 + form.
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
    // Reused for every single-character name; fkey fits "F12" and its terminator.
    char one[2] = {0, 0};
    char fkey[4];

    // Codes 0 and 1.
    add("KB_null", "");
    add("Control+Break", "");
    // 15 keys by 4 forms: codes 2..61.
    for (const char* k : specials)
        for (const char* f : forms) add(f, k);
    // Codes 62..65.
    for (const char* f : forms) add(f, "Tilda`/~");
    // F1..F12 by 4 forms: codes 66..113.
    for (int i = 1; i <= 12; ++i) {
        std::snprintf(fkey, sizeof fkey, "F%d", i);
        for (const char* f : forms) add(f, fkey);
    }
    // Digits by 3 forms: codes 114..143.
    for (char c = '0'; c <= '9'; ++c) {
        one[0] = c;
        add("", one);
        add("Alt+", one);
        add("Control+", one);
    }
    // Letters by 3 forms: codes 144..221.
    for (char c = 'A'; c <= 'Z'; ++c) {
        one[0] = c;
        add("", one);
        add("Alt+", one);
        add("Control+", one);
    }
    // Codes 222..247.
    for (char c = 'a'; c <= 'z'; ++c) {
        one[0] = c;
        add("", one);
    }
    // Codes 248..277.
    for (const char* a : accented) add(a, "");
    // 32 characters: codes 278..309.
    for (const char* c = "!@#$%^&*()[]{}-+/\\=_|\"'`:;,.?<>~"; *c; ++c) {
        one[0] = *c;
        add("", one);
    }
    // Codes 310..313, then 314..317 for the four forms below.
    add("paragraf", "");
    add("Break", "");
    add("Shift+Break", "");
    add("Alt+Break", "");
    for (const char* f : forms) add(f, "Klávesa_aplikace");
    // Ten marks, each Control_ then Alt_: codes 318..337.
    for (const char* c = "\\=-[];',./"; *c; ++c) {
        one[0] = *c;
        add("Control_", one);
        add("Alt_", one);
    }
    // Fifteen keys by two forms: codes 338..367, which fills all 368 entries.
    for (const char* c = "0123456789*+/-."; *c; ++c) {
        one[0] = *c;
        add("Control_numpad_", one);
        add("Alt_numpad_", one);
    }
    // Two names are spelt as the suite's programs have always stored them, not as the runs would
    // make them; a setting saved under the regular spelling would not be found by those programs.
    // Control+ form of the fourth special key (Backspace):
    std::snprintf(t.names[wco_key_specials + 3 * 4 + 3], sizeof t.names[0], "Control+BackSpace");
    // Alt_ form of the seventh mark ('):
    std::snprintf(t.names[wco_key_control_alt_marks + 6 * 2 + 1], sizeof t.names[0], "Alt'");
    return t;
}

const key_name_table& key_names()
{
    // Built once, on the first call; the names stay valid for the rest of the program.
    static const key_name_table table = build_key_names();
    return table;
}

int16_t parse_colour(const char* text, uint8_t* out)
{
    char a[21];
    char b[21];
    // Two readings are tried: a takes the first 20 characters through cz_strip, b the whole text
    // through cz_strip_keybcs2.
    plain_upper(text, a, 20);
    st_trim(a);
    st_copy(b, text);
    cz_strip_keybcs2(b);
    st_upper(b);
    st_trim(b);
    // The first match in code order wins; with none, the result is 15, so text such as WHITE,
    // which no table holds, also reads as 15.
    for (int i = 0; i < wco_colour_count; ++i) {
        char stored[41];
        // The stored name is reduced the same way, so "Světle modrá" and "SVETLE MODRA" both match
        // code 9.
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
    // count is in elements, pairs for pair lists; an empty list is a fault.
    if (!values || count < 1) {
        REPORT_FAULT(kModule);
        return 0;
    }
    char element[400];   // "%lf" of the largest double
    for (int i = 0; i < count; ++i) {
        // n is the separator's length; the element is formatted after it, so one append adds both.
        int n = i > 0 ? std::snprintf(element, sizeof element, ", ") : 0;
        format(element + n, sizeof element - static_cast<size_t>(n), values + i * per_element);
        // With elements like "-2147483648", 77 of them take 999 characters; the 78th would reach
        // 1012, so it is cut at 1000 and the shortened text is still stored.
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
    // On a failed element, *count tells how many were read before it.
    int n = 0;
    for (;;) {
        if (!read(p, values + n * per_element)) {
            *count = n;
            return 0;
        }
        ++n;
        // A trailing comma, as in "1, 2,", makes the next read fail, so the whole get returns 0.
        if (!read_separator(p, ',')) break;
        // The check follows the comma, so exactly capacity elements succeed: with capacity 3, "1,
        // 2, 3" gives count 3, while "1, 2, 3, 4" is a fault with count 3.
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
        // Capacity grows 5, 10, 15: a 7-element list allocates 5, then 10, copying the first 5
        // across before the old block is freed.
        if (n == capacity) {
            const size_t size = sizeof(E) * static_cast<size_t>((capacity + kListStep) * per_element);
            E* grown = static_cast<E*>(MM_ALLOC(static_cast<long>(size)));
            if (!grown) {
                report_out_of_memory();
                // On low memory, and below on a bad element, the partial array is freed and
                // *values is left untouched.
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

// Keeps the low 16 bits: 70000 reads as 4464 and 40000 as -25536.
bool read_short(const char*& p, int16_t* out)
{
    int32_t v;
    if (!read_int(p, &v)) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(v));
    return true;
}
// Goes through float, so "0.1" reads as 0.100000001490116...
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
    // In a pair list "1, 2, 3, 4", this takes 1 and 2; read_list consumes the next comma and the
    // next call takes 3 and 4.
    if (!read_int(p, &a) || !read_separator(p, ',') || !read_int(p, &b)) return false;
    out[0] = a;
    out[1] = b;
    return true;
}

void format_int_element(char* b, size_t n, const int32_t* v) { std::snprintf(b, n, "%d", *v); }
void format_short_element(char* b, size_t n, const int16_t* v) { std::snprintf(b, n, "%d", *v); }
// Six decimals; the value reads back through float, so only single precision returns.
void format_double_element(char* b, size_t n, const double* v) { std::snprintf(b, n, "%lf", *v); }
// Hex without padding: 10 becomes "A" and 255 "FF", which read_hex_byte reads back.
void format_byte_element(char* b, size_t n, const uint8_t* v) { std::snprintf(b, n, "%0X", *v); }
void format_pair_element(char* b, size_t n, const int32_t* v) { std::snprintf(b, n, "%d, %d", v[0], v[1]); }

}  // namespace

const char* wco_colour_name(int code)
{
    return code >= 0 && code < wco_colour_count ? kColourNames[code] : nullptr;
}

const char* wco_key_name(int code)
{
    return code >= 0 && code < wco_key_name_count ? key_names().names[code] : nullptr;
}

// ---- typed values ----------------------------------------------------------------------------

namespace {

// Each format is bounded by the scratch size of wco_value_max + 1 bytes.
int16_t format_int(char* out, int32_t v) { return std::snprintf(out, wco_value_max + 1, "%d", v) > 0; }
int16_t format_short(char* out, int16_t v) { return std::snprintf(out, wco_value_max + 1, "%d", v) > 0; }
// Six decimals: 1.5 is stored as "1.500000".
int16_t format_real(char* out, float v) { return std::snprintf(out, wco_value_max + 1, "%f", v) > 0; }
int16_t format_double(char* out, double v) { return std::snprintf(out, wco_value_max + 1, "%f", v) > 0; }
// The pair and quad puts take arrays; a null one is an internal fault.
bool given(const void* values)
{
    // The && in the pair and quad formats stops before snprintf reads a null array.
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
// Pairs are separated by a blank only and quads by commas; parse_real_pair accepts both.
int16_t format_real_pair(char* out, const float* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%f %f", v[0], v[1]) > 0;
}
int16_t format_real_quad(char* out, const float* v)
{
    return given(v) && std::snprintf(out, wco_value_max + 1, "%f, %f, %f, %f", v[0], v[1], v[2], v[3]) > 0;
}
// Any nonzero value is written as "Ano".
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
    // Codes 1..4 are named; any other code, 0 included, writes kCodePageInUse, which reads back as
    // 0.
    return st_copy(out, v >= 1 && v <= 4 ? kCodePages[v - 1] : kCodePageInUse, wco_value_max);
}
int16_t format_units(char* out, int16_t v) { return format_named(out, kUnits, v); }
int16_t format_text_window(char* out, int16_t v) { return format_named(out, kTextWindows, v); }
int16_t format_panning(char* out, int16_t v) { return format_named(out, kPannings, v); }
int16_t format_toolbar(char* out, int16_t v) { return format_named(out, kToolbars, v); }
// Masked first: 258 writes code 2, while -1 becomes 255 and is a fault.
int16_t format_colour(char* out, int v) { return format_named(out, kColourNames, v & 0xFF); }
// After masking, 4..255 are faults.
int16_t format_draw_mode(char* out, int v) { return format_named(out, kDrawModes, v & 0xFF); }
int16_t format_colour_entry(char* out, const wco_colour_entry& v)
{
    // At most 40 characters of name are printed, the most name holds before its terminator.
    return std::snprintf(out, wco_value_max + 1, "%d, %d, %d, %.40s", v.red, v.green, v.blue, v.name) > 0;
}

// The readers take a reference and advance it; these wrappers give them a local copy, and text
// after the number is ignored: "12abc" reads 12.
int16_t parse_int(const char* p, int32_t* out) { return read_int(p, out); }
int16_t parse_short(const char* p, int16_t* out) { return read_short(p, out); }
int16_t parse_real(const char* p, float* out) { return read_real(p, out); }
int16_t parse_double(const char* p, double* out) { return read_double(p, out); }
int16_t parse_int_pair(const char* p, int32_t* out) { return read_pair(p, out); }
int16_t parse_int_quad(const char* p, int32_t* out)
{
    int32_t v[4];
    // All four values need commas between them and are copied out only when all four read, so a
    // failed get leaves out unchanged.
    for (int i = 0; i < 4; ++i)
        if ((i > 0 && !read_separator(p, ',')) || !read_int(p, &v[i])) return 0;
    std::memcpy(out, v, sizeof v);
    return 1;
}
int16_t parse_real_pair(const char* p, float* out)
{
    float a, b;
    if (!read_real(p, &a)) return 0;
    // The comma is optional, so both "1.500000 2.500000" and "1.5, 2.5" read.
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
    // Only the first five characters, upper-cased without diacritics, are searched: "Ano" reads 1,
    // "Ne" 0, and text without ON, YES or ANO reads 0.
    plain_upper(p, b, 5);
    *out = std::strstr(b, "ON") || std::strstr(b, "YES") || std::strstr(b, "ANO") ? 1 : 0;
    return 1;
}
int16_t parse_key(const char* p, int16_t* out)
{
    char b[wco_value_max + 1];
    // A trimmed copy is compared exactly; an unknown name reads as 0, "KB_null".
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
// The comma operator stores the match and returns 1.
int16_t parse_cursor(const char* p, int16_t* out) { return *out = match_exact(p, kCursors, 0), 1; }
int16_t parse_code_page(const char* p, int16_t* out)
{
    char b[81];
    // The first kCodePages name found anywhere in the text wins; text with none reads 0.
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
    // "mm" reads 0 and any text without MM reads 1.
    plain_upper(p, b, 20);
    *out = std::strstr(b, "MM") ? 0 : 1;
    return 1;
}
// Fallbacks differ by kind: text window 2, panning 1, cursor and toolbar 0.
int16_t parse_text_window(const char* p, int16_t* out) { return *out = match_exact(p, kTextWindows, 2), 1; }
int16_t parse_panning(const char* p, int16_t* out) { return *out = match_exact(p, kPannings, 1), 1; }
int16_t parse_toolbar(const char* p, int16_t* out) { return *out = match_exact(p, kToolbars, 0), 1; }
int16_t parse_draw_mode(const char* p, uint8_t* out)
{
    char b[11];
    // XOR is tested first because it contains OR: "xor" reads 3, "or" 2, "and" 1, anything else 0.
    plain_upper(p, b, 10);
    *out = std::strstr(b, "XOR") ? 3 : std::strstr(b, "OR") ? 2 : std::strstr(b, "AND") ? 1 : 0;
    return 1;
}
int16_t parse_colour_entry(const char* p, wco_colour_entry* out)
{
    int32_t rgb[3];
    // Each of the three numbers must be followed by a comma: "0, 128, 255, name" gives 0, 128 and
    // 255.
    for (int i = 0; i < 3; ++i)
        if (!read_int(p, &rgb[i]) || !read_separator(p, ',')) return 0;
    // Only the low byte is kept, so 300 becomes 44.
    out->red = static_cast<uint8_t>(rgb[0]);
    out->green = static_cast<uint8_t>(rgb[1]);
    out->blue = static_cast<uint8_t>(rgb[2]);
    char rest[wco_value_max + 1];
    st_copy(rest, p);
    st_trim(rest);
    // The name is the rest of the text, trimmed.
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

// Each line makes four public functions; the puts use current_section or put_section, which
// creates, and the gets use current_section or get_section, which returns null for a missing
// section.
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
    // A capacity below one is a fault, as are null outputs.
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
    // A non-null *values is a fault, so an array from an earlier call is not overwritten.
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

// Pair lists pass per 2, so count and capacity are in pairs: a capacity of 4 needs 8 int32 slots.
WCO_LIST(int_list, int32_t, 1, format_int_element, read_int)
WCO_LIST(short_list, int16_t, 1, format_short_element, read_short)
WCO_LIST(double_list, double, 1, format_double_element, read_double)
WCO_LIST(byte_list, uint8_t, 1, format_byte_element, read_hex_byte)
WCO_LIST(pair_list, int32_t, 2, format_pair_element, read_pair)

#undef WCO_LIST
