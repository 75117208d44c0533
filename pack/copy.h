// Byte copy of one file: the installation's plain files, the read-me and the disk list.
#pragma once
#include <cstdint>

#include "common/progress.h"

// The copy buffer: at most this many bytes, halved while the heap refuses, down to the last size
// of at least copy_buffer_min (32767, 16383, ..., 31, 15).
constexpr long copy_buffer_max = 32767;
constexpr long copy_buffer_min = 10;

// Copies the content of source into destination; the copy gets the current time and default
// attributes. It is written as "<destination>.$$$" and takes the destination's place only when
// whole, so a failed copy leaves no part of itself and an existing destination as it was.
// 1 when the whole file was copied. Reports its own failures. The progress is told the bytes
// copied after every buffer round.
int16_t copy_file(const char* source, const char* destination, const byte_progress& progress = {});
