// File-system utilities: existence, deletion, renaming, drives and the current directory.
// Drive numbers count from 0 = A; where there are no drive letters no drive is usable.
#pragma once
#include <cstdint>

#include "common/path.h"

int16_t fe_exists(const char* path);          // file or directory
int16_t fe_delete(const char* path);          // 1 when the file was deleted
int16_t fe_rename(const char* from, const char* to);  // a move; fails when the target exists
// Puts the finished file fresh in the place of target. Only a plain file that can be deleted
// is replaced: a directory, a read-only file or one another program holds open stays as it
// is, and nothing is ever moved aside. 0 when fresh could not take the place; fresh is
// deleted then. Reports nothing: the caller says what could not be written.
int16_t fe_replace(const char* fresh, const char* target);
// Where a file that replaces target is written ("<target>.$$$"): a name the uninstaller's
// clean-up of "*.$??" also removes if a run breaks off.
struct fe_replacement {
    char fresh[path_max + 5];
};
// 0 when target is missing or longer than path_max.
int16_t fe_replacement_names(const char* target, fe_replacement* names);
int16_t fe_drive_usable(int drive);           // selects the drive; 1 when it is then current
int16_t fe_drive_exists(int drive);           // leaves the current drive and directory as they were
int16_t fe_drive_letter_usable(char letter);
// 1 when the path exists at all, or else when the path with a trailing separator, or failing that
// its directory part, is a directory.
int16_t fe_is_dir(const char* path);
int16_t fe_chdir(const char* path);
// Selects the drive of a path that begins with a drive letter and colon, then the directory.
int16_t fe_chdrive_dir(const char* path);
int16_t fe_getcwd(char* buffer);              // up to 1024 characters
