// The directories of the uninstall list: every distinct path, removed longest first.
#pragma once
#include <cstdint>

#include "uninst/ulist_format.h"

struct dirtab {
    char (*path)[ulist_text_max + 1];  // an empty slot has an empty path
    int16_t* not_removable;
    int* length;                      // of each slot's path, 0 once emptied
    int count;                        // slots used
    int capacity;
};

// An empty table; dirtab_clear keeps what it has allocated, dirtab_free releases it.
void dirtab_init(dirtab* table);
void dirtab_clear(dirtab* table);
void dirtab_free(dirtab* table);
enum dirtab_added : int16_t {
    dirtab_stored,
    dirtab_duplicate,  // an equal path (byte for byte) is already in the table
    dirtab_refused,    // empty, a drive root, or too long: never removed
    dirtab_full,       // no memory for another slot; the path is not stored
};
dirtab_added dirtab_add(dirtab* table, const char* path);
void dirtab_empty(dirtab* table, int slot);
// The slot with the longest non-empty path (the first of equally long ones), or -1.
// With skip_flagged the slots marked not removable are passed over.
int dirtab_longest(const dirtab* table, bool skip_flagged);
// Empty or the root of a drive or of the current drive ("D:", "D:\", "\").
bool dirtab_is_root(const char* path);
