// The copy step: every disk-list entry copied or unpacked into its place, medium by medium.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/fe.h"
#include "common/report.h"
#include "common/st.h"
#include "inst/entry_check.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/medium.h"
#include "inst/ulist.h"
#include "pack/copy.h"
#include "swin/wrun.h"
#include "win/dw_wm.h"
#include "zip/zip_util.h"

namespace {

// Names under which the suite's main program may come; it is installed as VKD5.EXE.
const char* const main_programs[] = {"QDXPRN.EXE", "QDXPP.EXE", "QDXALL.EXE", "QDXALLR.EXE"};

// Entries and disk-list bytes done of all, shown in the status line's fields 1 and 2: at the
// start, then at most every progress_interval_ms (each show repaints both fields at once), and
// when the last entry is done.
constexpr DWORD progress_interval_ms = 100;
struct progress {
    long entries = 0;
    uint64_t bytes = 0;
    long entries_done = 0;
    uint64_t bytes_done = 0;
    DWORD shown_at = 0;

    void show()
    {
        shown_at = GetTickCount();
        char text[40];
        snprintf(text, sizeof text, "%ld/%ld", entries_done, entries);
        app_status_text(1, text);
        const uint64_t share = bytes ? bytes_done * 100 / bytes : (entries ? entries_done * 100 / entries : 100);
        snprintf(text, sizeof text, "%u %%", static_cast<unsigned>(share));
        app_status_text(2, text);
    }
    void entry_done(uint32_t size)
    {
        ++entries_done;
        bytes_done += size;
        if (entries_done == entries || GetTickCount() - shown_at >= progress_interval_ms) show();
    }
};

// Copies with the status text; reports which file could not be copied.
int16_t copy_with_status(const char* from, const char* to)
{
    show_status_f("Kopíruje se %s -> %s ...", from, to);
    if (copy_file(from, to)) return 1;
    report_error_f(inst_copy_failed, from);
    return 0;
}

// Asks for the entry's medium until it is accepted; 0 when the user gives up.
int16_t ask_for_medium()
{
    inst.current_disk = inst.request->entry.disk;
    for (;;) {
        char text[40];
        snprintf(text, sizeof text, "Vlož DISK%d", inst.current_disk + 1);
        show_notice(text);
        if (inst_check_medium(inst.request, inst.current_disk)) return 1;
        if (!ask_yes_no("Zkusit znovu")) return 0;
    }
}

// A main program under one of its other names becomes VKD5.EXE in its directory.
void rename_main_program(const char* place)
{
    char upper[ifl_name_max + 1];
    st_copy(upper, inst.request->entry.name);
    st_upper(upper);
    bool main = false;
    for (const char* name : main_programs) main = main || strcmp(upper, name) == 0;
    if (!main) return;
    char vkd5[path_max + 1];
    st_copy(vkd5, place);
    char* slash = st_find_last(vkd5, '\\');
    if (!slash) return;
    slash[1] = '\0';
    st_append(vkd5, "VKD5.EXE");
    fe_delete(vkd5);
    fe_rename(place, vkd5);
    ulist_file(vkd5);
}

// The packed copy is copied into the target's root, unpacked there and moved into its directory.
// 1 when the step goes on (also when unpacking failed: the entry is then skipped), with
// *installed telling whether the file is in place.
int16_t transfer_packed(const char* medium, const char* place, bool* installed)
{
    const ifl_entry& entry = inst.request->entry;
    const char* target = inst.request->target;
    char packed[path_max + 1], root_file[path_max + 1];
    *installed = false;
    if (!ifl_join_path(packed, target, entry.medium_name) || !ifl_join_path(root_file, target, entry.name))
        return 0;
    if (!copy_with_status(medium, packed)) return 0;
    ulist_file(packed);
    show_status("");
    if (inst_poll_abort()) return 0;
    show_status_f("Rozbaluje se %s ...", packed);
    if (!inst_unpack_entry()) return 1;
    ulist_file(root_file);
    show_status("");
    if (inst_poll_abort()) return 0;
    fe_delete(packed);
    if (strcmp(entry.directory, ".") != 0) {
        // The unpacked file is moved into its directory on the same drive; copied only where
        // a move cannot be made.
        show_status_f("Kopíruje se %s -> %s ...", root_file, place);
        if (!fe_rename(root_file, place)) {
            if (!copy_with_status(root_file, place)) return 0;
            fe_delete(root_file);
        }
        ulist_file(place);
        show_status("");
    }
    *installed = true;
    return 1;
}

int16_t transfer_plain(const char* medium, const char* place)
{
    if (!copy_with_status(medium, place)) return 0;
    ulist_file(place);
    show_status("");
    return !inst_poll_abort();
}

}  // namespace

int16_t inst_unpack_entry()
{
    const ifl_entry& entry = inst.request->entry;
    fe_delete(entry.name);
    zip_decompressor unpacker;
    const int16_t result = unpacker.decompress_file(entry.medium_name, entry.name);
    if (!result) report_error(zip_result_text(unpacker.last_result()));
    return result;
}

int16_t inst_transfer_all()
{
    install_request* request = inst.request;
    inst.current_disk = 0;
    if (!inst_check_medium(request, 0)) return 0;
    if (!inst_rewind_list()) return 0;

    // The count for the progress fields reads ahead quietly: a list that cannot be read whole is
    // reported by the pass below, where the copy stops.
    progress done;
    {
        install_request probe = *request;
        ifl_quiet_file_source counted(request->disk_list);
        if (ifl_rewind_source(&probe, counted)) {
            while (ifl_next_source(&probe, counted)) {
                ++done.entries;
                done.bytes += probe.entry.size;
            }
        }
    }
    if (!inst_rewind_list()) return 0;
    inst.list_bytes = done.bytes;
    done.show();

    bool refused;
    while (inst_next_entry(&refused)) {
        const ifl_entry& entry = request->entry;
        inst_show_entry();
        char medium[path_max + 1], place[path_max + 1];
        if (!ifl_join_path(medium, request->source, entry.medium_name) ||
            !ifl_entry_place(place, request->target, entry))
            return 0;
        if (!fe_exists(medium)) {
            if (!ask_for_medium()) return 0;
            if (!fe_exists(medium)) {
                if (!ask_yes_no_f("Soubor %s nenalezen, vynechat", medium)) return 0;
                done.entry_done(entry.size);
                continue;
            }
        }
        if (inst_poll_abort()) return 0;
        bool installed = true;
        if (request->header.packed) {
            if (!transfer_packed(medium, place, &installed)) return 0;
        } else if (!transfer_plain(medium, place)) {
            return 0;
        }
        if (installed) {
            rename_main_program(place);
            if (inst.installed_list) ifl_write_inst_line(inst.installed_list, request->target, entry);
        }
        done.entry_done(entry.size);
    }
    if (refused) return 0;
    inst_clear_lines();
    return 1;
}
