// Memory manager: every heap block of the installer, with a debug mode that guards blocks
// and logs every allocation event to "MMBIN.MM" and every open file to "DATA.FI".
#pragma once
#include <cstdint>

void* mm_alloc(long size, const char* module, int line);
void* mm_calloc(long count, long size, const char* module, int line);
void* mm_alloc_object(long size, const char* module, int line);
void mm_free(void* block, const char* module, int line);
void mm_free_object(void* block);
void mm_check_object(void* block, const char* module, int line);

// Switches the debug mode on when an argument after the program name begins with "$m" or "$M".
// "$m<number>" also sets the watch number: the block of that sequence number is watched.
void mm_start(int argc, char** argv);
// Ends the debug mode: reports files left open, closes both logs.
void mm_end();
bool mm_debug_on();

#define MM_ALLOC(size) mm_alloc((size), __FILE__, __LINE__)
#define MM_CALLOC(count, size) mm_calloc((count), (size), __FILE__, __LINE__)
#define MM_FREE(block) mm_free((block), __FILE__, __LINE__)
