// Which family of Windows the program runs on, as the shell folders differ between them, and
// what the program asks of the system before anything else runs.
#pragma once

bool os_is_nt();
bool os_is_win98();
bool os_is_win95();

// Libraries that the system loads on the program's behalf by name are searched in the system
// directory alone, where the system offers that (Windows 7 with its update, and later); a
// library planted beside a setup program in a downloads folder is then never taken. Elsewhere
// nothing changes and the program runs as before.
void os_limit_library_search();
