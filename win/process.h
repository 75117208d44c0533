// Programs the installer starts and waits for.
#pragma once
#include <windows.h>
#include <cstdint>

// Starts program (a full path, also the application name, so that a blank in it can never start
// another program) with the quoted path as argument 0 and arguments after it (may be null), in
// workdir (null: the current directory), waits for its end without a time limit and stores its
// exit code. 1 when it was started and has ended; 0 when it could not be started.
int16_t process_run_wait(const char* program, const char* arguments, const char* workdir,
                         DWORD* exit_code);
