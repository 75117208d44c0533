// File-name utilities: extensions and the directory part of a path.
#pragma once
#include <cstdint>

int16_t fname_add_ext(char* name, const char* ext, int capacity);
int16_t fname_has_ext(const char* name);
int16_t fname_strip_ext(char* name);
char* fname_ext(const char* name);
// The drive and directory of path, without a trailing backslash.
int16_t fname_dir_part(const char* path, char* dir, int capacity);
