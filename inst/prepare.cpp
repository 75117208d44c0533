// Target preparation: the source check, a previous installation, the target directory, the
// read-me and disk list, the directories, files in the way and the free space.
#include <windows.h>
#include <direct.h>

#include <cstdio>
#include <cstring>

#include "common/fe.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/entry_check.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "pack/copy.h"
#include "swin/wco.h"
#include "swin/wrun.h"
#include "swin2/umain.h"
#include "win/drive.h"
#include "win/dw_wm.h"
#include "win/process.h"
#include "win/reg.h"

namespace {

constexpr char wrong_target[] = "Chybná cílová cesta %s";
constexpr int max_levels = 64;

// Levels of target paths that the target checks of this process created, the target itself
// among them. Only these are recorded: the removal clears temporary and database files from the
// folders it is given, and a folder that was there before holds the user's. A later run in the
// same process records them too, since its list replaces the one that named them.
char created_levels[max_levels][path_max + 1];
int created_count = 0;
// The target directory as the system names it, once the target check has entered it.
char target_dir[path_max + 1];

// The target's drive letter, upper-cased.
char target_letter()
{
    const char letter = inst.request->target[0];
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// The target's drive is there and usable; it is then the current drive.
int16_t check_drive()
{
    const char letter = target_letter();
    if (letter >= 'A' && letter <= 'Z' && fe_drive_exists(letter - 'A') && fe_drive_usable(letter - 'A'))
        return 1;
    const char drive[] = {letter, '\0'};
    report_error_f("Nelze najít disk %s:", drive);
    return 0;
}

// A target that begins with a drive letter and a colon, on a drive that is there.
int16_t check_target_drive()
{
    const char* target = inst.request->target;
    if (target[0] == '\0' || target[1] != ':') {
        report_error_f(wrong_target, target);
        return 0;
    }
    return check_drive();
}

// The first two characters of the target, upper-cased or as typed.
void drive_text(char (&drive)[3], bool upper)
{
    drive[0] = inst.request->target[0];
    drive[1] = inst.request->target[1];
    drive[2] = '\0';
    if (upper) st_upper(drive);
}

// The current directory, just created by the target check; false when it cannot be named.
bool remember_created()
{
    char level[path_max + 1];
    if (!fe_getcwd(level)) return false;
    if (created_count >= max_levels) return true;
    for (int i = 0; i < created_count; ++i)
        if (strcmp(created_levels[i], level) == 0) return true;
    st_copy(created_levels[created_count++], level);
    return true;
}

// Enters the directory, creating it first when it is missing; 1 when it is current.
int16_t enter_or_create(const char* name, const char* drive, bool* created)
{
    *created = false;
    if (fe_chdir(name)) return 1;
    if (_mkdir(name) != 0) {
        report_error_f(inst_cannot_mkdir, name, drive);
        return 0;
    }
    *created = true;
    if (fe_chdir(name)) return 1;
    report_error_f(inst_cannot_chdir, drive);
    return 0;
}

// Makes the directory (relative to the target, levels joined by backslashes) exist, level by
// level, recording each level; the target is current again after. A directory made already
// (made false) is only recorded again.
int16_t make_directory(const char* directory, const char* drive, bool make = true)
{
    char level[path_max + 1];
    char path[path_max + 1];
    // The whole directory must fit before its first level is made.
    if (!ifl_join_path(path, inst.request->target, directory)) return 0;
    st_copy(path, inst.request->target);
    const char* part = directory;
    int16_t result = 1;
    while (result) {
        const char* end = strchr(part, '\\');
        const int length = end ? static_cast<int>(end - part) : st_len(part);
        st_copy(level, part, length);
        // Each level of a nested directory is recorded, so that the removal takes it too.
        st_append(path, level);
        ulist_directory(path);
        st_append(path, "\\");
        bool created;
        if (make) result = enter_or_create(level, drive, &created);
        if (!end) break;
        part = end + 1;
    }
    if (!make) return 1;
    if (!fe_chdir(target_dir)) {
        report_error_f(inst_cannot_chdir, drive);
        return 0;
    }
    return result;
}

// The free space in bytes as the message prints it.
void decimal(uint64_t value, char (&text)[24])
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\0';
}

// The old uninstaller's batch file runs at idle priority after it has ended and may outlast
// it by far: until it has deleted the old program and itself, it could still take the new
// program or the new, still empty folders. Waits for both, for a minute at most.
int16_t wait_for_old_batch(const char* remover, const char* root)
{
    char batch[path_max + 1];
    st_copy(batch, root);
    st_append(batch, "~VKDRMV~.BAT");
    constexpr DWORD limit_ms = 60000;
    const DWORD start = GetTickCount();
    for (;;) {
        const char* left = fe_exists(remover) ? remover : fe_exists(batch) ? batch : nullptr;
        if (!left) return 1;
        if (GetTickCount() - start >= limit_ms) {
            report_error_f("Odstranění předchozí instalace nebylo dokončeno: soubor %s stále existuje.", left);
            return 0;
        }
        message_pump();
        Sleep(100);
    }
}

}  // namespace

int16_t inst_check_source()
{
    show_status("Kontrola zdrojové cesty ...");
    char path[path_max + 1];
    if (!ifl_join_path(path, inst.request->source, ifl_disk_list_name)) return 0;
    if (!fe_exists(path)) {
        report_error_f(inst_missing_file, path);
        return 0;
    }
    // Every entry is checked before anything is created: a list that would put a file outside
    // the target, or name a path that does not fit, installs nothing. A read fault is left to
    // the steps that read the list after this one.
    file_owner list;
    if (!file_create(&list.h, path) || !file_open(list.h, file_read_binary)) return 0;
    install_request probe = *inst.request;
    probe.disk_list = nullptr;
    ifl_quiet_file_source source(list.h);
    if (!ifl_rewind_source(&probe, source)) return 1;
    while (ifl_next_source(&probe, source)) {
        const ifl_entry& entry = probe.entry;
        if (!ifl_entry_inside_target(entry)) {
            inst_report_outside(entry);
            return 0;
        }
        if (!ifl_entry_paths_fit(probe, entry)) return 0;
    }
    return 1;
}

int16_t inst_remove_previous()
{
    show_status("Odstranění předchozí instalace ...");
    if (!check_target_drive()) return 0;
    const char* target = inst.request->target;
    char list[path_max + 1], remover[path_max + 1], wco[path_max + 1];
    if (!ifl_join_path(list, target, "UNINST.LST") || !ifl_join_path(remover, target, "EXE\\VELREMOV.EXE"))
        return 0;
    if (!fe_exists(list) || !fe_exists(remover)) return 1;
    if (!ask_yes_no("Na cílové cestě byla nalezena předchozí instalace VELKAD.\n"
                    "Před novou instalací je třeba minulou odstranit. Pokračovat?"))
        return 0;

    // The old configuration is read now, before its uninstaller removes it.
    reg_read_text(HKEY_LOCAL_MACHINE, "Software\\VKD\\VELKAD\\5", "system_wco_path", wco, path_max);
    if (!wco[0] || !fe_exists(wco)) {
        if (!inst_join(wco, target, "EXE\\SYSTEM.WCO") || !fe_exists(wco)) wco[0] = '\0';
    }
    if (wco[0] && ask_yes_no("Pro novou instalaci může být převzata systémová konfigurace\n"
                             "z předchozí instalace VELKAD. Má se převzít systémová\n"
                             "konfigurace z předchozí instalace?")) {
        wco_load(system_config, wco);
        inst.config_taken_over = true;
    }

    // Out of the old tree, so that its directories can go (a failed run may have left us there).
    char root[] = {target[0], ':', '\\', '\0'};
    fe_chdir("\\");
    DWORD code = 1;
    if (!process_run_wait(remover, "-r", root, &code) || code != 0) {
        report_error("Chyba při spuštění odinstalačního programu VELKAD");
        return 0;
    }
    show_status("Dokončení odstranění předchozí instalace ...");
    if (main_window* window = app_main_window()) {
        SetActiveWindow(window->handle());
        SetForegroundWindow(window->handle());
    }
    message_pump();
    return wait_for_old_batch(remover, root);
}

int16_t inst_check_target()
{
    show_status("Kontrola cílové cesty ...");
    if (!check_target_drive()) return 0;
    const char* target = inst.request->target;
    char drive[3];
    drive_text(drive, true);
    if (!fe_chdir("\\")) {
        report_error_f(inst_cannot_chdir, drive);
        return 0;
    }
    char rest[path_max + 1];
    st_copy(rest, target + 2 + (target[2] == '\\' ? 1 : 0));
    st_trim(rest);
    char* part = rest;
    while (part) {
        char* end = strchr(part, '\\');
        if (end) *end = '\0';
        st_trim(part);
        if (part[0]) {
            bool created;
            if (!enter_or_create(part, drive, &created)) return 0;
            if (created && !remember_created()) {
                report_error_f(inst_cannot_chdir, drive);
                return 0;
            }
        }
        part = end ? end + 1 : nullptr;
    }
    // The later steps come back here by this name.
    if (!fe_getcwd(target_dir)) {
        report_error_f(inst_cannot_chdir, drive);
        return 0;
    }
    return 1;
}

namespace {

// The level is the target directory itself or one of the folders above it.
bool holds_target(const char* level)
{
    const int n = st_len(level);
    return strncmp(level, target_dir, static_cast<size_t>(n)) == 0 &&
           (target_dir[n] == '\0' || target_dir[n] == '\\' || (n > 0 && level[n - 1] == '\\'));
}

bool target_created()
{
    for (int i = 0; i < created_count; ++i)
        if (strcmp(created_levels[i], target_dir) == 0) return true;
    return false;
}

}  // namespace

void inst_record_target_levels()
{
    for (int i = 0; i < created_count; ++i)
        if (strcmp(created_levels[i], target_dir) != 0 && holds_target(created_levels[i]))
            ulist_directory(created_levels[i]);
}

void inst_record_target()
{
    if (target_created()) ulist_directory(inst.request->target);
}

int16_t inst_copy_base_files()
{
    if (inst_poll_abort()) return 0;
    const char* names[] = {"README.TXT", ifl_disk_list_name};
    for (const char* name : names) {
        char from[path_max + 1], to[path_max + 1];
        if (!ifl_join_path(from, inst.request->source, name) || !ifl_join_path(to, inst.request->target, name))
            return 0;
        if (fe_exists(from)) {
            show_status_f("Kopíruje se %s -> %s ...", from, to);
            if (!copy_file(from, to)) {
                report_error_f(inst_copy_failed, from);
                return 0;
            }
            ulist_file(to);
        } else if (name != names[0]) {
            report_error_f(inst_missing_file, from);
            return 0;
        }
        if (inst_poll_abort()) return 0;
    }
    return 1;
}

int16_t inst_make_dirs()
{
    show_status("Vytváření adresářů ...");
    char drive[3];
    drive_text(drive, false);
    if (!inst_rewind_list()) return 0;
    // The entries of a directory follow each other: entering every level and coming back for
    // each of them costs the file system calls of a copy, so a directory made for the entry
    // before is only recorded again, as every entry's directory is.
    char made[path_max + 1] = "";
    bool refused;
    while (inst_next_entry(&refused)) {
        const char* directory = inst.request->entry.directory;
        if (strcmp(directory, ".") == 0) continue;
        const bool again = made[0] && strcmp(directory, made) == 0;
        if (!make_directory(directory, drive, !again)) return 0;
        st_copy(made, directory);
    }
    if (refused) return 0;
    return make_directory("Navrhy", drive);
}

int16_t inst_clear_existing()
{
    if (!inst_rewind_list()) return 0;
    bool asked = false, refused;
    while (inst_next_entry(&refused)) {
        char place[path_max + 1];
        if (!inst_entry_place(place) || !fe_exists(place)) continue;
        if (!asked) {
            if (!ask_yes_no("Existující soubory budou přepsány, pokračovat")) return 0;
            asked = true;
        }
        show_status_f("Maže se : %s", place);
        fe_delete(place);
        if (inst_poll_abort()) return 0;
    }
    if (refused) return 0;
    show_status("");
    return 1;
}

int16_t inst_check_space()
{
    show_status("Kontrola místa na disku ...");
    drive_space space{};
    const bool known = drive_free_space(target_letter(), &space) && space.cluster_size > 0;
    if (!inst_rewind_list()) return 0;
    uint64_t clusters = 0, bytes = 0;
    bool refused;
    while (inst_next_entry(&refused)) {
        if (!known) continue;
        const uint64_t whole = inst.request->entry.size / space.cluster_size + 1;
        clusters += whole;
        bytes += whole * space.cluster_size;
    }
    if (refused) return 0;
    // A drive that cannot say how much room it has is not refused: the copy reports a full disk.
    if (!known) return 1;
    clusters += 1000000 / space.cluster_size;
    bytes += 1000000;
    if (clusters <= space.free_clusters) return 1;
    char figure[24];
    decimal(bytes, figure);
    report_error_f("Málo místa na disku, je třeba %s B", figure);
    return 0;
}
