// The last install steps: the HTML Help runtime the suite's help needs, and the function list
// that the installed main program writes.
#include <windows.h>

#include <cstdio>

#include "common/fe.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "win/dw_wm.h"
#include "win/process.h"

namespace {

constexpr char maker_address[] = "www.velkad.cz";

// The runtime library in the system directory, by its full path and loaded as data only: a file
// of that name beside the installer (a download folder, a CD) is never loaded or run.
bool html_help_present()
{
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof "\\HHCTRL.OCX" > MAX_PATH) return false;
    st_append(path, "\\HHCTRL.OCX", MAX_PATH - 1);
    const HMODULE library = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!library) return false;
    FreeLibrary(library);
    return true;
}

}  // namespace

int16_t inst_check_html_help()
{
    if (html_help_present()) return 1;
    char package[path_max + 1];
    st_copy(package, inst.request->target);
    st_append(package, "hhlppack\\hhupd.exe");
    char text[400];
    if (!fe_exists(package)) {
        snprintf(text, sizeof text,
                 "Nebyla nalezena knihovna HHCTRL.OCX. Pro práci s nápovědou je třeba nainstalovat aplikaci "
                 "HTML HELP (Microsoft). Servisní balíček HHUPD.EXE lze získat zdarma na serverech firmy "
                 "Microsoft nebo na našem serveru %s ",
                 maker_address);
        show_notice(text);
        return 1;
    }
    if (!ask_yes_no("Nebyla nalezena knihovna HHCTRL.OCX. Pro práci s nápovědou je třeba nainstalovat aplikaci "
                    "HTML HELP (Microsoft). Má se nyní spustit instalace tohoto servisního balíčku?")) {
        snprintf(text, sizeof text,
                 "Do systému je třeba doinstalovat aplikaci HTML HELP (Microsoft). Servisní balíček HHUPD.EXE lze "
                 "získat zdarma na serverech firmy Microsoft nebo na našem serveru %s ",
                 maker_address);
        show_notice(text);
        return 1;
    }
    DWORD code;
    if (!process_run_wait(package, nullptr, nullptr, &code))
        report_error("Chyba při spuštění instalace HTML Help - hhupd.exe (soubor nenalezen?)");
    return 1;
}

int16_t inst_make_function_list()
{
    const char* target = inst.request->target;
    const char drive[] = {target[0], target[1], '\0'};
    char exe[path_max + 1];
    st_copy(exe, target);
    st_append(exe, "EXE");
    if (!fe_chdrive_dir(exe)) {
        report_error_f("Nelze změnit adresář na disku %s", drive);
        return 0;
    }
    char program[path_max + 1];
    st_copy(program, exe);
    st_append(program, "\\VKD5.EXE");
    DWORD code = 1;
    if (!process_run_wait(program, "$f", exe, &code) || code != 0) {
        report_error("Chyba při vytvoření seznamu konfiguračního seznamu funkcí");
        return 0;
    }
    ulist_file(exe, "PFU_LIST.PFU");
    if (!fe_chdir("..")) {
        report_error_f("Nelze změnit adresář na disku %s", drive);
        return 0;
    }
    return 1;
}
