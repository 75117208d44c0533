// Whether a disk-list entry stays inside the target: the media say where each file goes, and
// nothing they say may place or delete a file anywhere else; and whether the paths a run gives
// it fit the path limit. Portable.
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

// A composed path longer than the path limit is refused with the part that would not fit: a cut
// path would name another file.
constexpr char ifl_path_too_long[] = "Cesta k %s je příliš dlouhá";
// base followed by name; 0 after the report naming name when that does not fit.
int16_t ifl_join_path(char (&out)[path_max + 1], const char* base, const char* name);
// The entry below the target: the directory and a backslash unless it is ".", the name.
constexpr int ifl_relative_max = 2 * ifl_name_max + 1;
void ifl_entry_relative(char (&relative)[ifl_relative_max + 1], const ifl_entry& entry);
// Where the entry goes: the target followed by the entry below it; 0 after the report naming
// the entry when that does not fit.
int16_t ifl_entry_place(char (&place)[path_max + 1], const char* target, const ifl_entry& entry);
// Every path a run gives the entry fits: the medium file in the source, its place and, for a
// packed set, the packed copy and the unpacked file in the target. Otherwise 0 after the
// report of the first that does not.
int16_t ifl_entry_paths_fit(const install_request& request, const ifl_entry& entry);
