// Which family of Windows the program runs on, as the shell folders differ between them.
#pragma once

bool os_is_nt();
bool os_is_win98();
bool os_is_win95();
