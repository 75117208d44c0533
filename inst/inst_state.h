// The engine's module state, shared by the files of the install sequence and its steps.
#pragma once
#include <cstdint>
#include "common/file.h"
#include "inst/inst.h"

struct inst_state {
    inst_text_lines* window = nullptr;
    install_request* request = nullptr;
    int current_disk = 0;              // from 0: the medium the engine believes is inserted
    int16_t abort = 0;
    int16_t abort_answer = -1;     // to the question since the last request
    bool config_taken_over = false;    // never cleared in the life of the process
    file_handle* installed_list = nullptr;  // INST.LST while the copy step runs
    bool running = false;
    inst_failure failure = inst_failure::none;
    uint64_t list_bytes = 0;
    bool pumped = false;               // by a poll of this run
    unsigned long last_pump = 0;       // tick count of that dispatch           // sizes of all entries of the disk list, for the removal entry
};
extern inst_state inst;

// Least time between two dispatches of waiting messages by the abort polls.
constexpr unsigned long inst_pump_interval_ms = 30;

// The engine's module path in fault reports.
constexpr char inst_module[] = "..\\inst\\inst";

// Messages several steps share.
constexpr char inst_missing_file[] = "Chybná cesta/soubor nenalezen: %s";
constexpr char inst_copy_failed[] = "Chyba při kopírování souboru %s";
constexpr char inst_cannot_chdir[] = "Nelze změnit adresář na disku %s";
constexpr char inst_cannot_mkdir[] = "Nelze vytvořit adresář %s na disku %s";

// Records the levels above the target that the target check created, once the uninstall list
// is open; inst_record_target the target itself, after the directories, when it made it.
void inst_record_target_levels();
void inst_record_target();
// Tells the user that the entry would put a file outside the target.
void inst_report_outside(const ifl_entry& entry);
// base followed by name; 0 when the result does not fit (out then holds a cut text).
int16_t inst_join(char (&out)[path_max + 1], const char* base, const char* name);
// P, the installed programs' folder (the target followed by EXE\), followed by the program.
void inst_program_path(char (&path)[path_max + 1], const char* program);
// The target without its trailing backslash.
void inst_target_folder(char (&folder)[path_max + 1]);
// Rewinds the disk list of the target, reporting a list that cannot be read.
int16_t inst_rewind_list();
// The next entry, refused (reported, and 0 with *refused set) when it would leave the target.
// 0 at the end of the list.
int16_t inst_next_entry(bool* refused);
// Where the current entry goes: the target, the directory and a backslash unless it is ".",
// the name. 0 when it does not fit.
int16_t inst_entry_place(char (&place)[path_max + 1]);
