// Stand-in for the HTML Help update package hhupd.exe: records that it ran, in HHUPD.RAN beside
// itself, with the arguments it got, and ends with 0.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = length ? strrchr(path, '\\') : nullptr;
    if (!slash || static_cast<size_t>(slash - path) + sizeof "\\HHUPD.RAN" > MAX_PATH) return 2;
    strcpy(slash, "\\HHUPD.RAN");
    FILE* record = fopen(path, "w");
    if (!record) return 2;
    fprintf(record, "arguments: %d\n", __argc - 1);
    return fclose(record) == 0 ? 0 : 2;
}
