// The install sequence: the run, its text lines and the abort query.
#include "inst/inst.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/co.h"
#include "common/fe.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/entry_check.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "swin/wrun.h"
#include "win/dw_wm.h"

inst_state inst;

namespace {

constexpr int line_max = 80;
constexpr char inst_list_name[] = "INST.LST";

const char* const welcome_lines[inst_line_count] = {
    "Vážení přátelé, blahopřejeme Vám k pořízení nové verze systému VELKAD.",
    "Před instalací zvolte zdrojový adresář, ODKUD se bude instalovat a cílový adresář",
    "se bude instalovat. Můžete rovněž zvolit umístění ikon do systémové lišty a/nebo na plochu.",
    "Případná předchozí instalace na cílové cestě bude před novou instalací odinstalována",
};

const char* const success_lines[inst_line_count] = {
    "Instalace systému VELKAD proběhla úspěšně. Další informace o systému najdete v souboru",
    "README.TXT a v systému nápovědy. VELKAD spustíte výběrem z nabídky",
    "\"Start | Programy | VELKAD\" kliknutím na ikonu VELKAD.",
    "Hodně štěstí ve Vaší práci přejí                                     Autoři       ",
};

int16_t show_lines(const char* const (&lines)[inst_line_count])
{
    if (!inst.window) {
        REPORT_FAULT(inst_module);
        return 0;
    }
    for (int i = 0; i < inst_line_count; ++i) inst.window->set_line(i, lines[i]);
    return 1;
}

// INST.LST in the current directory (the target), emptied; the run goes on without it. It is
// written under its temporary name and takes its place when the copy step ends, so that a run
// broken off in the middle leaves a file the uninstaller's clean-up of temporaries removes.
void open_installed_list()
{
    fe_replacement names;
    if (!fe_replacement_names(inst_list_name, &names)) return;
    file_owner list;
    if (!file_create(&list.h, names.fresh)) return;
    if (!file_open(list.h, file_write_text)) return;  // the file layer has said why
    inst.installed_list = list.release();
}

void close_installed_list()
{
    if (!inst.installed_list) return;
    file_close(inst.installed_list, 0);
    fe_replacement names;
    if (fe_replacement_names(inst_list_name, &names) && !fe_replace(names.fresh, inst_list_name))
        report_error_f("Nelze otevřít soubor %s", inst_list_name);
    file_release(&inst.installed_list);
}

int16_t run_steps(install_request* request)
{
    if (!inst_check_source()) return 0;
    if (!inst_remove_previous()) {
        inst.failure = inst_failure::previous_installation;
        return 0;
    }
    if (!inst_check_target()) return 0;
    ulist_open();
    inst_record_target_levels();
    if (!inst_copy_base_files()) return 0;
    if (!inst_make_dirs()) return 0;
    inst_record_target();
    if (!inst_clear_existing()) return 0;
    if (!inst_check_space()) return 0;
    open_installed_list();
    const int16_t copied = inst_transfer_all();
    close_installed_list();
    ulist_file(request->target, "INST.LST");
    inst_clear_lines();
    if (!copied) return 0;
    if (!inst_write_config()) return 0;
    ifl_close(request);
    char disk_list[path_max + 1];
    if (inst_join(disk_list, request->target, ifl_disk_list_name)) fe_delete(disk_list);
    // From here on problems are reported and the installation still succeeds.
    inst_start_menu_shortcuts();
    inst_desktop_shortcut();
    inst_quick_launch_shortcut();
    inst_register_app_path();
    inst_register_uninstall();
    inst_register_file_types();
    inst_register_config_path();
    inst_check_html_help();
    inst_make_function_list();
    show_status("");
    return 1;
}

}  // namespace

int16_t inst_attach_window(inst_text_lines* window)
{
    if (!window) {
        REPORT_FAULT(inst_module);
        return 0;
    }
    inst.window = window;
    return 1;
}

void inst_detach_window(const inst_text_lines* window)
{
    if (!window || inst.window != window) return;
    inst.window = nullptr;
    inst.request = nullptr;
}

int16_t inst_request_abort()
{
    inst.abort = 1;
    inst.abort_answer = -1;
    return 1;
}

int16_t inst_abort_answer() { return inst.abort_answer; }

int16_t inst_run(install_request* request)
{
    if (!request || !inst.window) {
        REPORT_FAULT(inst_module);
        return 0;
    }
    if (inst.running) {  // a second start from a nested message loop
        REPORT_FAULT(inst_module);
        return 0;
    }
    inst.abort = 0;
    inst.abort_answer = -1;
    inst.pumped = false;
    inst.request = request;
    inst.running = true;
    inst.failure = inst_failure::none;
    const int16_t result = run_steps(request);
    if (!result && inst.failure == inst_failure::none) inst.failure = inst_failure::other;
    close_installed_list();  // a run that ended inside the copy step
    inst.running = false;
    app_status_text(1, "");
    app_status_text(2, "");
    return result;
}

bool inst_running() { return inst.running; }

bool inst_config_taken_over() { return inst.config_taken_over; }

inst_failure inst_last_failure() { return inst.failure; }

int16_t inst_poll_abort()
{
    // Each dispatch costs a round trip to the display for every window that waits to be
    // painted; over many small files that is most of the run. So waiting repaints alone are
    // dispatched at most every inst_pump_interval_ms, but a press, a key or a message posted to
    // the window is taken at once.
    const DWORD waiting = HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE));
    const DWORD now = GetTickCount();
    if (waiting || !inst.pumped || now - inst.last_pump >= inst_pump_interval_ms) {
        message_pump();
        inst.pumped = true;
        inst.last_pump = GetTickCount();
    }
    if (!inst.abort) return 0;
    inst.abort_answer = ask_yes_no("Přerušit instalaci ?");
    if (inst.abort_answer) return 1;
    inst.abort = 0;
    return 0;
}

int16_t inst_show_welcome() { return show_lines(welcome_lines); }

int16_t inst_show_success() { return show_lines(success_lines); }

int16_t inst_clear_lines()
{
    if (!inst.window) {
        REPORT_FAULT(inst_module);
        return 0;
    }
    for (int i = 0; i < inst_line_count; ++i) inst.window->set_line(i, "");
    return 1;
}

int16_t inst_show_entry()
{
    if (!inst.window || !inst.request) {
        REPORT_FAULT(inst_module);
        return 0;
    }
    const ifl_entry& entry = inst.request->entry;
    char line[line_max + 1];
    st_copy(line, "Instaluje se  : ");
    st_append(line, inst.request->target);
    if (strcmp(entry.directory, ".") != 0) {
        st_append(line, entry.directory);
        st_append(line, "\\");
    }
    st_append(line, entry.name);
    inst.window->set_line(0, line);
    // The description may be longer than the line: it is cut at the line's end.
    char text[line_max + ifl_text_max + 1];
    snprintf(text, sizeof text, "Popis souboru : %s", entry.description);
    st_copy(line, text);
    inst.window->set_line(1, line);
    snprintf(line, sizeof line, "Číslo diskety : %d", entry.disk + 1);
    inst.window->set_line(2, line);
    return 1;
}

void inst_report_outside(const ifl_entry& entry)
{
    report_error_f("Chybná položka seznamu %s: adresář \"%s\", soubor \"%s\" (zdroj \"%s\").\n"
                   "Soubor by ležel mimo cílový adresář.",
                   ifl_disk_list_name, entry.directory, entry.name, entry.medium_name);
}

int16_t inst_join(char (&out)[path_max + 1], const char* base, const char* name)
{
    st_copy(out, base);
    st_append(out, name);
    return st_len(base) + st_len(name) <= path_max;
}

void inst_program_path(char (&path)[path_max + 1], const char* program)
{
    st_copy(path, system_config_record.program_directory);
    st_append(path, program);
}

void inst_target_folder(char (&folder)[path_max + 1])
{
    st_copy(folder, inst.request->target);
    const int length = st_len(folder);
    if (length > 0 && folder[length - 1] == '\\') folder[length - 1] = '\0';
}

int16_t inst_rewind_list()
{
    if (ifl_rewind(inst.request)) return 1;
    report_error_f(inst_missing_file, ifl_disk_list_name);
    return 0;
}

int16_t inst_next_entry(bool* refused)
{
    *refused = false;
    if (!ifl_next(inst.request)) return 0;
    const ifl_entry& entry = inst.request->entry;
    if (ifl_entry_inside_target(entry)) return 1;
    inst_report_outside(entry);
    *refused = true;
    return 0;
}

int16_t inst_entry_place(char (&place)[path_max + 1])
{
    char relative[ifl_relative_max + 1];
    ifl_entry_relative(relative, inst.request->entry);
    return inst_join(place, inst.request->target, relative);
}
