// The media maker: an installation set (DISKLIST.LST, label files, read-me, plain or packed
// files) made from a directory tree, checked first so the installer would install it as meant.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

// The command line without the program's name; out gets the summary, err the messages and, when
// progress is set, the progress line. Answers the exit status: 0 made, 1 refused or failed
// (nothing left in OUTDIR), 2 a wrong command line.
int velmedia_main(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);

// Windows-1250 against UTF-8. The first answers false for text that is not UTF-8 or has a
// character without a byte in Windows-1250.
bool media_utf8_to_cp1250(const std::string& utf8, std::string* cp1250);
std::string media_cp1250_to_utf8(const std::string& cp1250);

// The medium file's name of the entry with the given 1-based number: 00001.VK$, 00002.VK$, ...
std::string media_file_name(int number);
