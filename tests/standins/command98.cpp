// Stand-in for the command interpreter of Windows 95 and 98, the one the environment names:
// records its command line in COMMAND.RAN beside itself, then hands it to the system's cmd.exe
// and ends with its exit code.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = length ? strrchr(path, '\\') : nullptr;
    if (!slash || static_cast<size_t>(slash - path) + sizeof "\\COMMAND.RAN" > MAX_PATH) return 2;
    strcpy(slash, "\\COMMAND.RAN");
    const char* line = GetCommandLineA();
    FILE* record = fopen(path, "w");
    if (!record) return 2;
    fprintf(record, "%s\n", line);
    fclose(record);

    // Everything after our own name goes to cmd.exe.
    const char* rest = line;
    if (*rest == '"') {
        rest = strchr(rest + 1, '"');
        rest = rest ? rest + 1 : line + strlen(line);
    } else {
        while (*rest && *rest != ' ') ++rest;
    }
    char cmd[MAX_PATH];
    const UINT n = GetSystemDirectoryA(cmd, MAX_PATH);
    if (n == 0 || n + sizeof "\\cmd.exe" > MAX_PATH) return 2;
    strcat(cmd, "\\cmd.exe");
    char command[4096];
    snprintf(command, sizeof command, "\"%s\"%s", cmd, rest);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(cmd, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 2;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}
