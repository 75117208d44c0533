// The directories of the uninstall list: at most 30 distinct paths, removed longest first.
#pragma once
#include <cstdint>

#include "uninst/ulist_format.h"

constexpr int dirtab_slots = 30;

struct dirtab {
    char path[dirtab_slots][ulist_text_max + 1];  // an empty slot has an empty path
    int16_t count;                                // slots used, 0..30
    int16_t not_removable[dirtab_slots];
};

void dirtab_clear(dirtab* table);
enum dirtab_added : int16_t {
    dirtab_stored,
    dirtab_duplicate,  // an equal path (byte for byte) is already in the table
    dirtab_refused,    // empty, a drive root, or too long: never removed
    dirtab_full,       // no slot left; the path is not stored
};
dirtab_added dirtab_add(dirtab* table, const char* path);
// The slot with the longest non-empty path (the first of equally long ones), or -1.
// With skip_flagged the slots marked not removable are passed over.
int dirtab_longest(const dirtab* table, bool skip_flagged);
// Empty or the root of a drive or of the current drive ("D:", "D:\", "\").
bool dirtab_is_root(const char* path);
