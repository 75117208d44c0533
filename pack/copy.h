// Byte copy of one file: the installation's plain files, the read-me and the disk list.
#pragma once
#include <cstdint>

// The copy buffer: at most this many bytes, halved while the heap refuses, down to the last size
// of at least copy_buffer_min (32767, 16383, ..., 31, 15).
constexpr long copy_buffer_max = 32767;
constexpr long copy_buffer_min = 10;

// Copies the content of source into destination, which is created or emptied; the destination
// gets the current time and default attributes. 1 when the whole file was copied. Reports its
// own failures; a copy that fails after the destination was created removes it.
int16_t copy_file(const char* source, const char* destination);
