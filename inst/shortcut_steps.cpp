// The install steps that put shortcuts into the Start menu, onto the desktop and into the
// quick-launch bar.
#include <windows.h>

#include <cstdio>

#include "common/co.h"
#include "common/fe.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "win/dw_wm.h"
#include "win/os.h"
#include "win/reg.h"
#include "win/shortcut.h"

namespace {

// Under HKEY_LOCAL_MACHINE this key holds the shared folders, and under HKEY_CURRENT_USER the
// user's own. Each step picks the root and the value name it reads.
constexpr char shell_folders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char no_main_program[] = "Nelze najít spustitelný program systému VELKAD";
constexpr char cannot_enter[] = "Nelze přejít do adresáře %s";

// "C:\X" becomes "C:\X\". An empty path becomes a lone backslash.
void end_with_backslash(char (&path)[path_max + 1])
{
    const int length = st_len(path);
    if (length == 0 || path[length - 1] != '\\') st_append(path, "\\");
}

void description_of_main(char (&text)[120])
{
    snprintf(text, sizeof text, "VELKAD - Návrhový systém pro elektroniku %d.%03d-%03d", product_major,
             product_minor, product_build);
}

// The main program's shortcut in the current directory, folder, recorded.
void main_shortcut(const char* folder)
{
    // make_shortcut is given only the bare link name. The link therefore lands in the current
    // directory, which the caller must already have set to folder. folder itself is used only for
    // the uninstall record.
    char program[path_max + 1], description[120], work[path_max + 1], link[path_max + 1];
    inst_program_path(program, "VKD5.EXE");
    // A missing program is reported, but the shortcut is still made.
    if (!fe_exists(program)) report_error(no_main_program);
    description_of_main(description);
    st_copy(work, inst.request->target);
    st_append(work, "Navrhy");
    make_shortcut("VELKAD.LNK", program, description, work);
    st_copy(link, folder);
    st_append(link, "\\VELKAD.LNK");
    ulist_file(link);
}

}  // namespace

int16_t inst_start_menu_shortcuts()
{
    show_status("Aktualizace nabídky Start ...");
    HKEY root;
    const char* value;
    const char* unreadable;
    // On NT the shared Start menu is used, under HKEY_LOCAL_MACHINE. On 95 and 98 the user's own
    // menu is used, under HKEY_CURRENT_USER. Any other system ends the step with 0.
    if (os_is_nt()) {
        root = HKEY_LOCAL_MACHINE;
        value = "Common Programs";
        unreadable = "Windows NT - Nelze zjistit adresář nabídky Start|Programy";
    } else if (os_is_win98() || os_is_win95()) {
        root = HKEY_CURRENT_USER;
        value = "Programs";
        unreadable = os_is_win98() ? "windows 98 - Nelze zjistit adresář nabídky Start|Programy"
                                   : "Windows 95 - Nelze zjistit adresář nabídky Start|Programy";
    } else {
        report_error("Neznámá verze operačního systému¨\nNelze zjistit adresář nabídky Start|Programy");
        return 0;
    }
    char folder[path_max + 1];
    if (!reg_read_text(root, shell_folders, value, folder, path_max)) {
        report_error(unreadable);
        return 0;
    }
    end_with_backslash(folder);
    st_append(folder, "VELKAD");
    // The return value is not checked. A folder that cannot be made shows up as the failed change
    // of directory below.
    CreateDirectoryA(folder, nullptr);  // an existing one is fine
    // Entering the folder is required because make_shortcut writes bare link names into the
    // current directory.
    if (!fe_chdrive_dir(folder)) {
        report_error_f(cannot_enter, folder);
        return 0;
    }
    // The folder is recorded before the shortcuts inside it.
    ulist_directory(folder);

    char description[120];
    description_of_main(description);
    // These are the working folders of the three shortcuts: the designs folder and the EXE folder
    // under the target, and the target folder itself.
    char navrhy[path_max + 1], exe[path_max + 1], root_dir[path_max + 1];
    st_copy(navrhy, inst.request->target);
    st_append(navrhy, "Navrhy");
    st_copy(exe, inst.request->target);
    st_append(exe, "EXE");
    inst_target_folder(root_dir);
    struct row {
        const char* name;
        const char* program;
        const char* description;
        const char* work;
        const char* missing;
    };
    const row rows[] = {
        {"VELKAD.LNK", "VKD5.EXE", description, navrhy, no_main_program},
        {"Konfigurace VELKAD.LNK", "CONFIG.EXE", "Konfigurace VELKAD", exe,
         "Nelze najít konfigurační program systému VELKAD"},
        {"Odinstalace VELKAD.LNK", "VELREMOV.EXE", "Odinstalace VELKAD", root_dir,
         "Nelze najít odinstalační program systému VELKAD"},
    };
    for (const row& r : rows) {
        char program[path_max + 1], link[path_max + 1];
        inst_program_path(program, r.program);
        // As in main_shortcut, a missing program is reported, but its shortcut is still made and
        // recorded.
        if (!fe_exists(program)) report_error(r.missing);
        make_shortcut(r.name, program, r.description, r.work);
        st_copy(link, folder);
        st_append(link, "\\");
        st_append(link, r.name);
        ulist_file(link);
    }
    return 1;
}

int16_t inst_desktop_shortcut()
{
    // When the desktop shortcut is not requested, the step returns 0, the same value as a failure.
    if (!inst.request->desktop) return 0;
    show_status("Aktualizace pracovní plochy ...");
    char folder[path_max + 1];
    // The desktop is read from HKEY_CURRENT_USER on every system, so the shortcut goes to the
    // installing user's desktop even where the Start menu entries are shared.
    if (!reg_read_text(HKEY_CURRENT_USER, shell_folders, "Desktop", folder, path_max)) {
        report_error("Nelze zjistit adresář složky Pracovní plocha");
        return 0;
    }
    if (!fe_chdrive_dir(folder)) {
        report_error_f(cannot_enter, folder);
        return 0;
    }
    main_shortcut(folder);
    return 1;
}

int16_t inst_quick_launch_shortcut()
{
    if (!inst.request->quick_launch) return 0;
    show_status("Aktualizace systémové lišty ...");
    char folder[path_max + 1];
    if (!reg_read_text(HKEY_CURRENT_USER, shell_folders, "AppData", folder, path_max)) {
        report_error("Nelze zjistit adresář složky Data aplikací");
        return 0;
    }
    end_with_backslash(folder);
    st_append(folder, "Microsoft\\Internet Explorer\\Quick Launch");
    // A missing quick-launch folder is taken to mean the system has no quick-launch bar. It is
    // reported, and nothing is made.
    if (!fe_chdrive_dir(folder)) {
        report_error_f("Nelze přejít do adresáře %s\nDo systémové lišty nelze doplnit ikonu,\n"
                       "Váš systém Windows tuto funkci nepodporuje.",
                       folder);
        return 0;
    }
    main_shortcut(folder);
    return 1;
}
