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
#include "swin/pace.h"
#include "swin/wrun.h"
#include "win/dw_wm.h"
#include "zip/zip_util.h"

namespace {

// Names under which the suite's main program may come; it is installed as VKD5.EXE.
const char* const main_programs[] = {"QDXPRN.EXE", "QDXPP.EXE", "QDXALL.EXE", "QDXALLR.EXE"};

// Entries and disk-list bytes done of all, in the status line's fields 1 and 2, the share also as
// a bar; set after every entry and inside a long file, painted at the status line's pace.
struct progress {
    long entries = 0;
    uint64_t bytes = 0;
    long entries_done = 0;
    uint64_t bytes_done = 0;
    uint64_t in_file = 0;  // of the entry under way
    int shown_share = -1;
    long shown_entries = -1;

    void show()
    {
        char text[40];
        if (shown_entries != entries_done) {
            shown_entries = entries_done;
            snprintf(text, sizeof text, "%ld/%ld", entries_done, entries);
            app_status_text(1, text);
        }
        uint64_t share = 100;
        if (bytes) {
            const uint64_t done = bytes_done + in_file;
            share = (done < bytes ? done : bytes) * 100 / bytes;
        } else if (entries) {
            share = entries_done * 100 / entries;
        }
        if (static_cast<int>(share) == shown_share) return;
        shown_share = static_cast<int>(share);
        snprintf(text, sizeof text, "%u %%", static_cast<unsigned>(share));
        app_status_text(2, text);
        app_status_share(2, shown_share);
    }
    void entry_done(uint32_t size)
    {
        ++entries_done;
        bytes_done += size;
        in_file = 0;
        show();
    }
    // Told by the copy or the unpacking between its rounds.
    static void file_progress(void* self, uint64_t done)
    {
        auto* p = static_cast<progress*>(self);
        p->in_file = done;
        p->show();
        pace_paint_due();
    }
    byte_progress of_file() { return {file_progress, this}; }
};

// Copies with the status text; reports which file could not be copied.
int16_t copy_with_status(const char* from, const char* to, progress& done)
{
    show_status_f("Kopíruje se %s -> %s ...", from, to);
    pace_paint_due();
    if (copy_file(from, to, done.of_file())) return 1;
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

// The packed file is unpacked from the medium straight into its place, under a temporary name
// until it is whole. The uninstall list keeps the three records of a packed file, its packed copy
// in the target, the unpacked file in the target's root and the file in its directory, though
// only the last is made: the uninstaller passes over the others. 1 when the step goes on (also
// when unpacking failed: the entry is then skipped and nothing of it is left), with *installed
// telling whether the file is in place.
// What the lists hold so far goes to their files at once: an installer killed at any moment
// leaves lists that name everything it put in place (but for the instant between a file taking
// its place and its record reaching the disk).
void keep_lists()
{
    ulist_flush();
    if (inst.installed_list && !file_flush(inst.installed_list)) file_release(&inst.installed_list);
}

int16_t transfer_packed(const char* medium, const char* place, progress& done, bool* installed)
{
    const ifl_entry& entry = inst.request->entry;
    const char* target = inst.request->target;
    char packed[path_max + 1], root_file[path_max + 1];
    *installed = false;
    if (!ifl_join_path(packed, target, entry.medium_name) || !ifl_join_path(root_file, target, entry.name))
        return 0;
    show_status_f("Rozbaluje se %s ...", medium);
    pace_paint_due();
    if (!inst_unpack_entry(medium, place, done.of_file())) return 1;
    ulist_file(packed);
    ulist_file(root_file);
    if (strcmp(entry.directory, ".") != 0) ulist_file(place);
    keep_lists();
    show_status("");
    if (inst_poll_abort()) return 0;
    *installed = true;
    return 1;
}

int16_t transfer_plain(const char* medium, const char* place, progress& done)
{
    if (!copy_with_status(medium, place, done)) return 0;
    ulist_file(place);
    keep_lists();
    show_status("");
    return !inst_poll_abort();
}

}  // namespace

int16_t inst_unpack_entry(const char* medium, const char* place, const byte_progress& progress)
{
    zip_decompressor unpacker;
    const int16_t result = unpacker.decompress_file(medium, place, progress);
    if (!result) report_error(zip_result_text(unpacker.last_result()));
    return result;
}

int16_t inst_transfer_all()
{
    install_request* request = inst.request;
    // The texts of each file are set at once but painted at a steady pace, and all of them when
    // the step ends.
    paced_painting paced;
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
    keep_lists();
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
            if (!transfer_packed(medium, place, done, &installed)) return 0;
        } else if (!transfer_plain(medium, place, done)) {
            return 0;
        }
        if (installed) {
            rename_main_program(place);
            if (inst.installed_list) ifl_write_inst_line(inst.installed_list, request->target, entry);
        }
        keep_lists();
        done.entry_done(entry.size);
    }
    if (refused) return 0;
    inst_clear_lines();
    return 1;
}
