// Function tables of the program: the set that the function list is written from.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr uint16_t pfu_state_end = 0x0200;     // marks a table's end entry
constexpr uint16_t pfu_option_protected = 0x0002;
constexpr int16_t pfu_type_hidden = 0x0080;    // not written to the list
constexpr int pfu_max_tables = 100;

struct pfu_entry {
    int32_t id;
    uint16_t state;
    uint16_t options;
    int16_t type;
    int32_t help_code;
    int16_t (*handler)();
    int16_t (*alternative_handler)(int32_t id);  // exactly one of the two is set
    const char* config_name;
    int16_t hot_key;
};

// The function's caption (with its "&" marker) and help line by id, from whoever holds the
// program's menus; 0 when it has none, and the entry is then left out of the list.
using pfu_text_source = int16_t (*)(int32_t id, const char** text, const char** help);

struct pfu_set {
    pfu_entry* tables[pfu_max_tables];  // each ends with an entry marked pfu_state_end
    int32_t count;
    pfu_text_source texts;  // null: no entry has a text (the installer's own set)
};

// Posted to the program's main window after a state change, so that what shows the states
// (menus, buttons) can follow.
constexpr UINT pfu_states_changed_message = WM_USER + 210;

// The program's set; the window library creates it empty before the entry runs.
extern pfu_set* function_tables;

// An empty set; null after the low-memory report.
pfu_set* pfu_create();
// Frees the set (not the tables) and sets the variable to null.
void pfu_destroy(pfu_set** set);

// Adds a table at the end of the set; a full set or a missing table is an internal fault, 0.
int16_t pfu_add_table(pfu_set* set, pfu_entry* table);

// The first entry with the id, tables in order; null after the report that no table has it.
pfu_entry* pfu_find(const pfu_set* set, int32_t id);

// Sets the state of every entry with the id, in every table, to the state bits (the end mark
// excepted); with respect_protection an entry whose options protect it keeps its state. Tells
// the main window. 0 after the report that no table has the id.
int16_t pfu_set_state(pfu_set* set, int32_t id, uint16_t state, bool respect_protection);

// Where the list's texts come from.
void pfu_set_text_source(pfu_set* set, pfu_text_source texts);

// Writes the function list PFU_LIST.PFU into the current directory: seven lines for each entry
// that is neither hidden nor without a text, tables in order, then "KONEC". 0 when the file could
// not be written (reported by the file layer).
int16_t pfu_write_list(const pfu_set* set);
