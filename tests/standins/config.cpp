// Stand-in for the suite's configuration program CONFIG.EXE: says what it is and ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    MessageBoxA(nullptr, "Zástupný konfigurační program systému VELKAD.", "Konfigurace VELKAD",
                MB_OK | MB_ICONINFORMATION);
    return 0;
}
