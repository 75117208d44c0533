// The install step that writes or repairs the suite's system configuration in the new installation.
#include "common/co.h"
#include "common/st.h"
#include "inst/entry_check.h"
#include "inst/inst.h"
#include "inst/inst_state.h"
#include "inst/ulist.h"
#include "swin/wco.h"
#include "win/dw_wm.h"

namespace {

// The record field and the store's key get the same path.
void put_path(char* field, const char* section, const char* key, const char* target, const char* folder)
{
    st_copy(field, target, path_max);
    st_append(field, folder, path_max);
    wco_put_text_in(system_config, section, key, field);
}

}  // namespace

int16_t inst_write_config()
{
    show_status("Zápis/oprava konfiguračního souboru");
    co_record& record = system_config_record;
    const char* target = inst.request->target;
    st_copy(record.system_path, target + (target[0] && target[1] ? 2 : 0));
    wco_put_text_in(system_config, "CO_common", "system_path", record.system_path);
    st_copy(record.program_directory, target);
    st_append(record.program_directory, "EXE\\");
    if (!inst.config_taken_over) {
        put_path(record.initial_directory, "CO_common", "initial_directory", target, "Navrhy");
        put_path(record.schema_default_library_path, "CO_schematic", "schema_default_library_path", target, "SLIB\\");
        put_path(record.layout_default_library_path, "CO_layout", "layout_default_library_path", target, "LLIB\\");
        put_path(record.edit_default_library_path, "CO_edit", "edit_default_library_path", target, "ELIB\\");
        put_path(record.default_model_library_path, "CO_simulator", "default_model_library_path", target, "MLIB\\");
    }
    char path[path_max + 1];
    if (!ifl_join_path(path, target, "EXE\\SYSTEM.WCO")) return 0;
    // An installation without its configuration cannot start: a failed save fails the run, and
    // the list names only a file that was written. The store has said why it failed.
    if (!wco_save_forced(system_config, path)) return 0;
    ulist_file(target, "EXE", "SYSTEM.WCO");
    show_status("");
    return 1;
}
