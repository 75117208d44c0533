#include "win/os.h"

#include <windows.h>

#include "common/report.h"

namespace {

// The platform and minor version; false (after a fault report) when the system does not say.
bool version(OSVERSIONINFOA* info)
{
    *info = OSVERSIONINFOA{};
    info->dwOSVersionInfoSize = sizeof *info;
    if (GetVersionExA(info)) return true;
    REPORT_FAULT("..\\swin\\wgd");
    return false;
}

}  // namespace

bool os_is_nt()
{
    OSVERSIONINFOA info;
    return version(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool os_is_win98()
{
    OSVERSIONINFOA info;
    return version(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMinorVersion != 0;
}

bool os_is_win95()
{
    OSVERSIONINFOA info;
    return version(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMinorVersion == 0;
}

void os_limit_library_search()
{
    // Looked up, not linked: older systems lack the call and the program must still start there.
    using set_default_dll_directories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return;
    const auto set_directories =
        reinterpret_cast<set_default_dll_directories>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set_directories) set_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}
