/*
 * Keeps directory paths in three parallel arrays indexed by slot (text, not-removable flag and
 * length), which grow replaces together. dirtab_add appends slots and nothing reorders or removes
 * them. dirtab_empty blanks a slot in place, which lets callers consume the table longest first
 * through dirtab_longest. dirtab_clear resets only the count, and dirtab_free releases the arrays
 * and leaves an empty table.
 */
#include "uninst/dirtab.h"

#include <cstring>

#include "common/pm.h"

namespace {

// The slots' three arrays moved into larger ones; false (nothing changed) without memory.
bool grow(dirtab* table)
{
    // Capacity doubles from 32: 32, 64, 128. If any allocation fails, the old arrays and count
    // stay as they were.
    const int capacity = table->capacity ? table->capacity * 2 : 32;
    auto* path = static_cast<char(*)[ulist_text_max + 1]>(pm_alloc(static_cast<long>(capacity) * (ulist_text_max + 1)));
    auto* flags = static_cast<int16_t*>(pm_alloc(static_cast<long>(capacity) * static_cast<long>(sizeof(int16_t))));
    auto* length = static_cast<int*>(pm_alloc(static_cast<long>(capacity) * static_cast<long>(sizeof(int))));
    if (!path || !flags || !length) {
        pm_free(path);
        pm_free(flags);
        pm_free(length);
        return false;
    }
    // Only used slots are copied; the flags of new slots stay unset until dirtab_add writes them.
    if (table->count) {
        std::memcpy(path, table->path, static_cast<size_t>(table->count) * sizeof *path);
        std::memcpy(flags, table->not_removable, static_cast<size_t>(table->count) * sizeof *flags);
        std::memcpy(length, table->length, static_cast<size_t>(table->count) * sizeof *length);
    }
    pm_free(table->path);
    pm_free(table->not_removable);
    pm_free(table->length);
    table->path = path;
    table->not_removable = flags;
    table->length = length;
    table->capacity = capacity;
    return true;
}

}  // namespace

void dirtab_init(dirtab* table)
{
    table->path = nullptr;
    table->not_removable = nullptr;
    table->length = nullptr;
    table->count = 0;
    table->capacity = 0;
}

void dirtab_clear(dirtab* table) { table->count = 0; }

void dirtab_free(dirtab* table)
{
    pm_free(table->path);
    pm_free(table->not_removable);
    pm_free(table->length);
    dirtab_init(table);
}

bool dirtab_is_root(const char* path)
{
    const size_t n = std::strlen(path);
    if (n == 0) return true;
    if (n == 1) return path[0] == '\\' || path[0] == '/';
    if (path[1] != ':') return false;
    return n == 2 || (n == 3 && (path[2] == '\\' || path[2] == '/'));
}

dirtab_added dirtab_add(dirtab* table, const char* path)
{
    const size_t n = std::strlen(path);
    // An empty path counts as a root, so no stored path has length 0 and an emptied slot can never
    // match as a duplicate below.
    if (dirtab_is_root(path) || n > ulist_text_max) return dirtab_refused;
    for (int i = 0; i < table->count; ++i)
        if (table->length[i] == static_cast<int>(n) && std::memcmp(table->path[i], path, n) == 0)
            return dirtab_duplicate;
    // Duplicates are found before growing, so a repeated path never needs new memory.
    if (table->count >= table->capacity && !grow(table)) return dirtab_full;
    std::memcpy(table->path[table->count], path, n + 1);
    table->not_removable[table->count] = 0;
    table->length[table->count] = static_cast<int>(n);
    ++table->count;
    return dirtab_stored;
}

void dirtab_empty(dirtab* table, int slot)
{
    table->path[slot][0] = '\0';
    table->length[slot] = 0;
}

int dirtab_longest(const dirtab* table, bool skip_flagged)
{
    int best = -1;
    // Starting best_length at 0 passes over emptied slots, so a table whose slots are all empty
    // answers -1.
    int best_length = 0;
    for (int i = 0; i < table->count; ++i) {
        if (skip_flagged && table->not_removable[i]) continue;
        // Strictly longer only: the first of equally long paths wins.
        if (table->length[i] > best_length) {
            best = i;
            best_length = table->length[i];
        }
    }
    return best;
}
