// Configuration store: named sections of key/value texts, read from and written to WCO files.
#pragma once
#include <cstdint>

#include "common/path.h"

constexpr int wco_name_max = 40;      // section names and keys, characters
constexpr int wco_value_max = 1000;   // values, characters
constexpr int wco_key_name_count = 368;
constexpr int wco_colour_count = 16;

struct wco_store;                       // opaque outside wco.cpp
extern wco_store* system_config;        // the program's one store; null until the start-up code creates it

struct wco_obsolete_row {
    const char* section;
    const char* key;   // null removes the whole section
};                     // {nullptr, nullptr} ends a table
extern const wco_obsolete_row wco_obsolete_keys[];

struct wco_colour_entry {
    uint8_t red, green, blue;
    char name[41];
};

wco_store* wco_create();
void wco_destroy(wco_store** store);

// The one owner of a store: created with the owner (null after low memory, which wco_create has
// reported), destroyed with it.
class wco_owner {
public:
    wco_owner() : store_(wco_create()) {}
    ~wco_owner()
    {
        if (store_) wco_destroy(&store_);
    }
    wco_owner(const wco_owner&) = delete;
    wco_owner& operator=(const wco_owner&) = delete;
    wco_store* get() const { return store_; }

private:
    wco_store* store_;
};
// Merges the file into the store; 0 without a message when the file does not exist.
int16_t wco_load(wco_store* s, const char* path);
// Writes when the path changed, something is modified or the file is missing; path may be null.
// The old file is replaced only by a completely written new one.
int16_t wco_save(wco_store* s, const char* path);
int16_t wco_save_forced(wco_store* s, const char* path);
int16_t wco_select(wco_store* s, const char* section);     // null selects none
int16_t wco_remove_key(wco_store* s, const char* section, const char* key);
void wco_remove_obsolete(wco_store* s, const wco_obsolete_row* table);  // null: wco_obsolete_keys

// Every put stores text; keys may not contain '=' or line breaks nor begin with "BEGIN[" or "END[",
// values may not contain line breaks, so that each pair reads back as written.
// Unqualified forms work on the current section; _in forms name the section (put creates it).

int16_t wco_put_text(wco_store* s, const char* key, const char* value);
int16_t wco_put_text_in(wco_store* s, const char* section, const char* key, const char* value);
// Copies at most capacity characters (buf holds capacity + 1 bytes).
int16_t wco_get_text(wco_store* s, const char* key, char* buf, int capacity);
int16_t wco_get_text_in(wco_store* s, const char* section, const char* key, char* buf, int capacity);
// The store's own text, valid until the entry changes.
int16_t wco_get_text_ref(wco_store* s, const char* key, const char** text);
int16_t wco_get_text_ref_in(wco_store* s, const char* section, const char* key, const char** text);
// A new copy (st_free releases it); *copy must be null on entry.
int16_t wco_get_text_dup(wco_store* s, const char* key, char** copy);
int16_t wco_get_text_dup_in(wco_store* s, const char* section, const char* key, char** copy);

int16_t wco_put_int(wco_store* s, const char* key, int32_t value);
int16_t wco_put_int_in(wco_store* s, const char* section, const char* key, int32_t value);
int16_t wco_get_int(wco_store* s, const char* key, int32_t* value);
int16_t wco_get_int_in(wco_store* s, const char* section, const char* key, int32_t* value);

int16_t wco_put_short(wco_store* s, const char* key, int16_t value);
int16_t wco_put_short_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_short(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_short_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_real(wco_store* s, const char* key, float value);
int16_t wco_put_real_in(wco_store* s, const char* section, const char* key, float value);
int16_t wco_get_real(wco_store* s, const char* key, float* value);
int16_t wco_get_real_in(wco_store* s, const char* section, const char* key, float* value);

// Read with single precision, then widened.
int16_t wco_put_double(wco_store* s, const char* key, double value);
int16_t wco_put_double_in(wco_store* s, const char* section, const char* key, double value);
int16_t wco_get_double(wco_store* s, const char* key, double* value);
int16_t wco_get_double_in(wco_store* s, const char* section, const char* key, double* value);

int16_t wco_put_int_pair(wco_store* s, const char* key, const int32_t v[2]);
int16_t wco_put_int_pair_in(wco_store* s, const char* section, const char* key, const int32_t v[2]);
int16_t wco_get_int_pair(wco_store* s, const char* key, int32_t v[2]);
int16_t wco_get_int_pair_in(wco_store* s, const char* section, const char* key, int32_t v[2]);

int16_t wco_put_int_quad(wco_store* s, const char* key, const int32_t v[4]);
int16_t wco_put_int_quad_in(wco_store* s, const char* section, const char* key, const int32_t v[4]);
int16_t wco_get_int_quad(wco_store* s, const char* key, int32_t v[4]);
int16_t wco_get_int_quad_in(wco_store* s, const char* section, const char* key, int32_t v[4]);

int16_t wco_put_real_pair(wco_store* s, const char* key, const float v[2]);
int16_t wco_put_real_pair_in(wco_store* s, const char* section, const char* key, const float v[2]);
int16_t wco_get_real_pair(wco_store* s, const char* key, float v[2]);
int16_t wco_get_real_pair_in(wco_store* s, const char* section, const char* key, float v[2]);

int16_t wco_put_real_quad(wco_store* s, const char* key, const float v[4]);
int16_t wco_put_real_quad_in(wco_store* s, const char* section, const char* key, const float v[4]);
int16_t wco_get_real_quad(wco_store* s, const char* key, float v[4]);
int16_t wco_get_real_quad_in(wco_store* s, const char* section, const char* key, float v[4]);

// Named values: a put of a code that has no name is an internal fault; the gets never fail
// on a present key (unknown texts read as the kind's default).
int16_t wco_put_yesno(wco_store* s, const char* key, int16_t value);
int16_t wco_put_yesno_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_yesno(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_yesno_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_key(wco_store* s, const char* key, int16_t value);
int16_t wco_put_key_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_key(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_key_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_cursor(wco_store* s, const char* key, int16_t value);
int16_t wco_put_cursor_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_cursor(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_cursor_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_code_page(wco_store* s, const char* key, int16_t value);
int16_t wco_put_code_page_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_code_page(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_code_page_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_units(wco_store* s, const char* key, int16_t value);
int16_t wco_put_units_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_units(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_units_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_text_window(wco_store* s, const char* key, int16_t value);
int16_t wco_put_text_window_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_text_window(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_text_window_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_panning(wco_store* s, const char* key, int16_t value);
int16_t wco_put_panning_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_panning(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_panning_in(wco_store* s, const char* section, const char* key, int16_t* value);

int16_t wco_put_toolbar(wco_store* s, const char* key, int16_t value);
int16_t wco_put_toolbar_in(wco_store* s, const char* section, const char* key, int16_t value);
int16_t wco_get_toolbar(wco_store* s, const char* key, int16_t* value);
int16_t wco_get_toolbar_in(wco_store* s, const char* section, const char* key, int16_t* value);

// The code is taken modulo 256.
int16_t wco_put_colour(wco_store* s, const char* key, int value);
int16_t wco_put_colour_in(wco_store* s, const char* section, const char* key, int value);
int16_t wco_get_colour(wco_store* s, const char* key, uint8_t* value);
int16_t wco_get_colour_in(wco_store* s, const char* section, const char* key, uint8_t* value);

int16_t wco_put_draw_mode(wco_store* s, const char* key, int value);
int16_t wco_put_draw_mode_in(wco_store* s, const char* section, const char* key, int value);
int16_t wco_get_draw_mode(wco_store* s, const char* key, uint8_t* value);
int16_t wco_get_draw_mode_in(wco_store* s, const char* section, const char* key, uint8_t* value);

int16_t wco_put_colour_entry(wco_store* s, const char* key, const wco_colour_entry& value);
int16_t wco_put_colour_entry_in(wco_store* s, const char* section, const char* key,
                                const wco_colour_entry& value);
int16_t wco_get_colour_entry(wco_store* s, const char* key, wco_colour_entry* value);
int16_t wco_get_colour_entry_in(wco_store* s, const char* section, const char* key,
                                wco_colour_entry* value);

// Lists: a put needs at least one element. A get fills at most capacity elements and is an
// internal fault when the text holds more; the _alloc gets return a new MM_FREE-able array
// (*values must be null on entry). Pair lists count pairs: two ints per element.
int16_t wco_put_int_list(wco_store* s, const char* key, const int32_t* values, int count);
int16_t wco_put_int_list_in(wco_store* s, const char* section, const char* key, const int32_t* values,
                            int count);
int16_t wco_get_int_list(wco_store* s, const char* key, int32_t* values, int capacity, int* count);
int16_t wco_get_int_list_in(wco_store* s, const char* section, const char* key, int32_t* values,
                            int capacity, int* count);
int16_t wco_get_int_list_alloc(wco_store* s, const char* key, int32_t** values, int* count);
int16_t wco_get_int_list_alloc_in(wco_store* s, const char* section, const char* key, int32_t** values,
                                  int* count);

int16_t wco_put_short_list(wco_store* s, const char* key, const int16_t* values, int count);
int16_t wco_put_short_list_in(wco_store* s, const char* section, const char* key, const int16_t* values,
                              int count);
int16_t wco_get_short_list(wco_store* s, const char* key, int16_t* values, int capacity, int* count);
int16_t wco_get_short_list_in(wco_store* s, const char* section, const char* key, int16_t* values,
                              int capacity, int* count);
int16_t wco_get_short_list_alloc(wco_store* s, const char* key, int16_t** values, int* count);
int16_t wco_get_short_list_alloc_in(wco_store* s, const char* section, const char* key, int16_t** values,
                                    int* count);

int16_t wco_put_double_list(wco_store* s, const char* key, const double* values, int count);
int16_t wco_put_double_list_in(wco_store* s, const char* section, const char* key, const double* values,
                               int count);
int16_t wco_get_double_list(wco_store* s, const char* key, double* values, int capacity, int* count);
int16_t wco_get_double_list_in(wco_store* s, const char* section, const char* key, double* values,
                               int capacity, int* count);
int16_t wco_get_double_list_alloc(wco_store* s, const char* key, double** values, int* count);
int16_t wco_get_double_list_alloc_in(wco_store* s, const char* section, const char* key, double** values,
                                     int* count);

int16_t wco_put_byte_list(wco_store* s, const char* key, const uint8_t* values, int count);
int16_t wco_put_byte_list_in(wco_store* s, const char* section, const char* key, const uint8_t* values,
                             int count);
int16_t wco_get_byte_list(wco_store* s, const char* key, uint8_t* values, int capacity, int* count);
int16_t wco_get_byte_list_in(wco_store* s, const char* section, const char* key, uint8_t* values,
                             int capacity, int* count);
int16_t wco_get_byte_list_alloc(wco_store* s, const char* key, uint8_t** values, int* count);
int16_t wco_get_byte_list_alloc_in(wco_store* s, const char* section, const char* key, uint8_t** values,
                                   int* count);

int16_t wco_put_pair_list(wco_store* s, const char* key, const int32_t* values, int count);
int16_t wco_put_pair_list_in(wco_store* s, const char* section, const char* key, const int32_t* values,
                             int count);
int16_t wco_get_pair_list(wco_store* s, const char* key, int32_t* values, int capacity, int* count);
int16_t wco_get_pair_list_in(wco_store* s, const char* section, const char* key, int32_t* values,
                             int capacity, int* count);
int16_t wco_get_pair_list_alloc(wco_store* s, const char* key, int32_t** values, int* count);
int16_t wco_get_pair_list_alloc_in(wco_store* s, const char* section, const char* key, int32_t** values,
                                   int* count);

// Names the value kinds read and write; null for a code without a name.
const char* wco_colour_name(int code);   // stored Czech name, code 0..15
const char* wco_key_name(int code);      // 0..367
