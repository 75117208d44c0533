// The configuration store's own data, shared by its parts: the store (wco.cpp), the text format
// (wco_text.cpp) and the values (wco_values.cpp). Nothing outside these files includes it.
#pragma once
#include <cstdint>

#include "common/path.h"
#include "swin/wco.h"

namespace wco_detail {

// All parts report faults as the one module they were.
constexpr char kModule[] = "..\\swin\\wco";
constexpr int kLineMax = 1051;   // longest line read whole
constexpr char kBegin[] = "BEGIN[";
constexpr char kEnd[] = "END[";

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

bool begins_with(const char* s, const char* prefix);
// Keys that the reader could give back as the same key.
bool key_readable(const char* key);

// Finds or creates the section of a name given by a caller; null after a fault or low memory.
wco_section* obtain_section(wco_store* s, const char* name);
// Null with an internal fault when no section is current.
wco_section* current_section(wco_store* s);
// The named section for a put (created when missing) and for a get (null when missing).
wco_section* put_section(wco_store* s, const char* name);
wco_section* get_section(wco_store* s, const char* name);
void remove_empty_sections(wco_store* s);

// Stores the trimmed text under the trimmed key; unchanged text leaves the section as it was.
int16_t put_text(wco_section* sec, const char* key, const char* value);
// The stored text of a key looked up as given; null when missing.
const char* find_value(wco_section* sec, const char* key);

}  // namespace wco_detail

struct wco_store {
    wco_detail::wco_section** sections;
    int32_t count;
    int32_t capacity;
    wco_detail::wco_section* current;
    char path[path_max + 1];
    char line[wco_detail::kLineMax + 1];
    int16_t modified;
};
