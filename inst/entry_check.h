// Whether a disk-list entry stays inside the target: the media say where each file goes, and
// nothing they say may place or delete a file anywhere else. Portable.
#pragma once
#include <cstdint>
#include "inst/ifl.h"

// A plain file name Windows can hold: not empty, no path separator, drive colon or character
// Windows forbids, not "." or "..", no trailing dot or blank, not a device name (CON, LPT1, ...).
bool ifl_plain_name(const char* name);
// "." or one or more plain names joined by single backslashes.
bool ifl_relative_directory(const char* directory);
// The entry's name, medium name and directory all keep the installation in its target.
bool ifl_entry_inside_target(const ifl_entry& entry);
