// The self-removal batch file: deletes the program's executable once it has ended, removes the
// directories left over, deletes itself. The command interpreter reads it in the OEM code page
// 852, so its paths are converted from Windows-1250.
#pragma once
#include <cstddef>
#include <cstdint>

#include "uninst/dirtab.h"
#include "uninst/ulog.h"

constexpr char uninst_batch_name[] = "\\~VKDRMV~.BAT";  // in the root of the current drive

// The CP852 byte of a Windows-1250 byte, 0 when there is none (controls and ASCII unchanged).
unsigned char batch_oem_byte(unsigned char c);
// The path as a batch line must hold it between double quotes: in CP852, '%' doubled.
// 0 when it cannot be said there: a character without a CP852 form, a control character (line
// breaks among them) or a double quote; out gets at most size - 1 bytes and a terminator.
int16_t batch_path(const char* path, char* out, size_t size);

struct batch_text {
    char* bytes;  // CP852 lines ending CR LF, not terminated; from the plain allocation
    long length;
};

// Tries to delete the executable before the batch gives up on it and goes on.
constexpr int batch_tries = 60;

// The batch for own_exe and the directories still in the table, longest first; each directory
// written or refused is logged and its slot emptied. The executable is tried batch_tries times,
// with delay (a program that waits about a second, run with "-n 2 127.0.0.1", or null for
// none) between the tries: a program that never ends does not keep the batch alive. 0 only
// when no memory was left.
int16_t batch_make(const char* own_exe, const char* delay, dirtab* dirs, ulog* log, batch_text* out);
void batch_free(batch_text* text);
