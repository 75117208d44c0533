// The installer's writer of the uninstall list UNINST.LST: one record for every file, directory
// and registry key the installation creates. One list at a time; every operation succeeds, so a
// list problem never stops an installation (the file layer reports what went wrong).
// While the list is closed the record operations write nothing; a write that fails (reported
// once) closes it, keeping the records before it. A null path, or a text longer
// than 1024 characters, is an internal fault and is not recorded: a path cut to fit could name
// something the installation did not create.
#pragma once
#include <cstdint>

// Creates UNINST.LST in the current directory; a list still open is closed first.
// When the file cannot be made the list stays closed and nothing is recorded.
int16_t ulist_open();
// base, then each given part after a backslash (none added when the text already ends with one).
int16_t ulist_file(const char* base, const char* part2 = nullptr, const char* part3 = nullptr);
// The path without one trailing backslash.
int16_t ulist_directory(const char* path);
int16_t ulist_class_key(const char* key);    // relative to HKEY_CLASSES_ROOT
int16_t ulist_machine_key(const char* key);  // relative to HKEY_LOCAL_MACHINE
// Puts the records written so far into the file, so that an installer killed later leaves them.
int16_t ulist_flush();
int16_t ulist_close();
