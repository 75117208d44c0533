/*
 * Builds the command line as the quoted program path followed by the arguments, starts the program
 * with that path also as its application name, and blocks until it ends before reading its exit
 * code. Both returned handles are owned, so they close on every way out.
 */
#include "win/process.h"

#include <cstdio>
#include <cstring>

#include "common/path.h"
#include "win/handle.h"

namespace {

}  // namespace

int16_t process_run_wait(const char* program, const char* arguments, const char* workdir,
                         DWORD* exit_code)
{
    // A double quote in the path would end argument 0 early.
    if (!program || !*program || strchr(program, '"')) return 0;
    char command[2 * path_max + 8];
    const int length = snprintf(command, sizeof command, arguments && *arguments ? "\"%s\" %s" : "\"%s\"",
                                program, arguments ? arguments : "");
    // A negative or too-long result means the line did not fit; it is refused rather than run cut
    // short.
    if (length < 0 || length >= static_cast<int>(sizeof command)) return 0;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program, command, nullptr, nullptr, FALSE, 0, nullptr, workdir, &startup, &info))
        return 0;
    handle_owner process(info.hProcess);
    handle_owner thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return 0;
    *exit_code = code;
    return 1;
}
