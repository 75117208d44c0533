#include "uninst/dirtab.h"

#include <cstring>

void dirtab_clear(dirtab* table)
{
    for (int i = 0; i < dirtab_slots; ++i) {
        table->path[i][0] = '\0';
        table->not_removable[i] = 0;
    }
    table->count = 0;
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
    if (dirtab_is_root(path) || std::strlen(path) > ulist_text_max) return dirtab_refused;
    for (int i = 0; i < table->count; ++i)
        if (std::strcmp(table->path[i], path) == 0) return dirtab_duplicate;
    if (table->count >= dirtab_slots) return dirtab_full;
    std::strcpy(table->path[table->count], path);
    table->not_removable[table->count] = 0;
    ++table->count;
    return dirtab_stored;
}

int dirtab_longest(const dirtab* table, bool skip_flagged)
{
    int best = -1;
    size_t best_length = 0;
    for (int i = 0; i < table->count; ++i) {
        if (skip_flagged && table->not_removable[i]) continue;
        const size_t n = std::strlen(table->path[i]);
        // Strictly longer only: the first of equally long paths wins.
        if (n > best_length) {
            best = i;
            best_length = n;
        }
    }
    return best;
}
