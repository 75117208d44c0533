// Plain allocation layer of the uninstaller: the memory manager's roles without a debug mode.
#pragma once
#include <cstdint>

// Where the uninstaller writes "Málo paměti" when a string cannot be allocated.
using pm_log = void (*)(const char* line);
void pm_set_log(pm_log log);

void* pm_alloc(long size);               // null for size <= 0
void* pm_calloc(long count, long size);  // null when either is <= 0
void pm_free(void* block);               // null ignored
void pm_free_clear(void** block);        // releases and sets the variable to null
// length + 1 zero-filled bytes; logs low memory on failure (null without a log for length < 0).
char* pm_alloc_string(long length);
