// A library planted beside a setup program, as in a downloads folder, under the name of one that
// the system loads by name once the program runs (uxtheme.dll, for the first window). Loaded, it
// leaves the file named by VEL_PLANTED_MARKER and refuses to stay, so that the program goes on
// with the system's own copy where it can.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("VEL_PLANTED_MARKER", path, sizeof path);
    if (length > 0 && length < sizeof path) {
        HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    }
    return FALSE;
}
