// File-name utilities: extensions and the directory part of a path.
// The last component of a path follows the last '\', '/' or drive colon.
#pragma once
#include <cstdint>

// Appends "." and ext (bounded append to capacity) when the last component has no dot;
// 1 when it appended, 0 when the name already had an extension.
int16_t fname_add_ext(char* name, const char* ext, int capacity);
int16_t fname_has_ext(const char* name);
// Cuts the last component at its first dot; 1 if there was one.
int16_t fname_strip_ext(char* name);
// The text after the last dot of the last component, or null.
char* fname_ext(const char* name);
// The drive and directory of path, without a trailing backslash (empty for a bare name).
int16_t fname_dir_part(const char* path, char* dir, int capacity);
