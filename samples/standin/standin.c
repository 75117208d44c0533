/* Stand-in for the suite's main program VKD5.EXE in the sample installation: the installer starts
   it with "$f" to have it write its function list, which here is empty. Kernel32 only, so it
   stays small enough for a sample diskette. */
#include <windows.h>

static const char *next_argument(const char *p)
{
    int quoted = 0;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
        if (*p == '"') quoted = !quoted;
        ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

static int write_function_list(void)
{
    static const char text[] = "KONEC\r\n";
    DWORD written = 0;
    HANDLE f = CreateFileA("PFU_LIST.PFU", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    BOOL ok = WriteFile(f, text, sizeof text - 1, &written, NULL) && written == sizeof text - 1;
    return CloseHandle(f) && ok ? 0 : 1;
}

void __stdcall standin_start(void)
{
    const char *arg = next_argument(GetCommandLineA());
    UINT code = 0;
    if (arg[0] == '$' && (arg[1] == 'f' || arg[1] == 'F'))
        code = write_function_list();
    ExitProcess(code);
}
