// Shell link files: the shortcuts the installation puts into the Start menu, onto the desktop
// and into the quick-launch bar.
#pragma once
#include <cstdint>

// Creates, or loads and updates, the shell link file name (relative: in the current directory)
// so that it starts target in working_directory, described by description. Reports every call
// that failed, naming the shortcut by its description; always 1.
int16_t make_shortcut(const char* name, const char* target, const char* description,
                      const char* working_directory);
