// Memory manager: every heap block of the installer, with a debug mode that guards blocks
// and logs every allocation event to "MMBIN.MM". Needs nothing but the C library and the reports.
#pragma once
#include <cstdint>

// module and line name the caller; only the debug mode uses them.
void* mm_alloc(long size, const char* module, int line);               // not cleared
void* mm_calloc(long count, long size, const char* module, int line);  // zero-filled
void* mm_alloc_object(long size, const char* module, int line);        // zero-filled
void mm_free(void* block, const char* module, int line);               // null ignored
void mm_free_object(void* block);
// Debug mode: checks the block's guards before an object is destroyed. Otherwise nothing.
void mm_check_object(void* block, const char* module, int line);

// Asked before every heap request with the caller's size, module and line; a refusal is an
// allocation failure. The library's own answer (mm_heap.cpp) is always yes. A test program that
// defines this function replaces it at link time and so reaches its callers' low-memory paths.
bool mm_heap_allows(long size, const char* module, int line);

// Switches the debug mode on when an argument after the program name begins with "$m" or "$M".
// A decimal number right after it is the watch number: "$m1234" watches the block of sequence
// number 1234, whose guards are then checked at every later allocation and release.
// Sequence numbers count allocations from 1. Programs start the whole debug mode, the open-file
// statistics with it, through debug_mode_start (common/debug_mode.h).
void mm_debug_start(int argc, char** argv);
// Ends the debug mode and closes the event log. Blocks allocated with guards can still be freed
// afterwards.
void mm_debug_end();
bool mm_debug_on();

// Debug mode: each block is 100 guard words of 32 bits, the caller's bytes, 100 more guard words;
// every guard word holds the requested size.
constexpr int mm_guard_words = 100;

// The event log: one record per event, little-endian and packed:
//   u16 type, u32 block address (its low 32 bits), i32 size, i32 sequence number,
//   char module[22] (calling file name without directories, at most 21 characters, zero-padded),
//   u16 line,
// followed by a 210-byte context: the message text of a message event, the command line of the
// start and end events (zero-terminated, zero-padded, cut), zeros otherwise.
// The sequence number is the block's own for block events and messages about a block
// (0 for a block the debug mode did not allocate), the next number to be given for start and end.
// A release logs its free event first, then a message event if the block's guards were damaged,
// then messages about damaged watched blocks.
enum mm_event_type : uint16_t {
    mm_event_message = 1,
    mm_event_start = 2,
    mm_event_end = 3,
    mm_event_alloc = 4,
    mm_event_calloc = 5,
    mm_event_free = 6,
    mm_event_alloc_object = 7,
    mm_event_check_object = 8,
};
constexpr int mm_event_record_size = 38;
constexpr int mm_event_module_size = 22;
constexpr int mm_event_context_size = 210;
constexpr char mm_event_log_name[] = "MMBIN.MM";

#define MM_ALLOC(size) mm_alloc((size), __FILE__, __LINE__)
#define MM_CALLOC(count, size) mm_calloc((count), (size), __FILE__, __LINE__)
#define MM_FREE(block) mm_free((block), __FILE__, __LINE__)
