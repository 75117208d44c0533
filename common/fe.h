// File-system utilities: existence, deletion, renaming, drives and the current directory.
#pragma once
#include <cstdint>

int16_t fe_exists(const char* path);
int16_t fe_delete(const char* path);
int16_t fe_rename(const char* from, const char* to);
int16_t fe_drive_usable(int drive);           // 0 = A
int16_t fe_drive_exists(int drive);
int16_t fe_drive_letter_usable(char letter);
int16_t fe_is_dir(const char* path);
int16_t fe_chdir(const char* path);
int16_t fe_chdrive_dir(const char* path);
int16_t fe_getcwd(char* buffer);              // up to 1024 characters
