// Stand-in for the suite's main program VKD5.EXE. With "$f" it writes its function list
// PFU_LIST.PFU into its own directory, as the installer expects of the real one, and ends with 0
// (or with the code in VKD5_STANDIN_EXIT, so that a test can make it fail). Otherwise it says
// what it is and which document it was asked to open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct function_row {
    int id;
    const char* text;
    const char* help;
    const char* config;
    int help_code;
    int type;
};

const function_row functions[] = {
    {1001, "&Otevřít návrh", "Otevře uložený návrh", "open_design", 2001, 0x0001},
    {1002, "&Uložit návrh", "Uloží návrh na disk", "save_design", 2002, 0x0001},
    {1101, "Knihovna &značek", "Správa knihoven značek", "symbol_library", 2101, 0x0004},
};

int write_function_list()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = length ? strrchr(path, '\\') : nullptr;
    if (!slash || static_cast<size_t>(slash - path) + sizeof "\\PFU_LIST.PFU" > MAX_PATH) return 2;
    strcpy(slash, "\\PFU_LIST.PFU");
    FILE* list = fopen(path, "w");  // text mode: CR LF line ends
    if (!list) return 2;
    for (const function_row& f : functions)
        fprintf(list, "ID_CODE  : %d\nTEXT     : %s\nHELP     : %s\nCONFIG   : %s\nHELP_CODE: %d\nFT_TYPE  : 0x%04X\n \n",
                f.id, f.text, f.help, f.config, f.help_code, f.type);
    fputs("KONEC\n", list);
    return fclose(list) == 0 ? 0 : 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc == 2 && __argv[1][0] == '$' && (__argv[1][1] == 'f' || __argv[1][1] == 'F')) {
        const int written = write_function_list();
        const char* code = getenv("VKD5_STANDIN_EXIT");
        return written ? written : (code ? atoi(code) : 0);
    }
    char text[MAX_PATH + 100];
    snprintf(text, sizeof text, "Zástupný program systému VELKAD.\nDokument: %s", __argc > 1 ? __argv[1] : "(žádný)");
    MessageBoxA(nullptr, text, "VELKAD", MB_OK | MB_ICONINFORMATION);
    return 0;
}
