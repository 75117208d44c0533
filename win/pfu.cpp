/*
 * Keeps a set of function tables, each an array of pfu_entry ended by an entry whose state has
 * pfu_state_end. Callers can add a table, find an entry by id, change the state of entries and
 * write the listed entries to a text file. pfu_create makes a zeroed set, pfu_add_table and
 * pfu_set_text_source fill it, and pfu_destroy frees it. A successful state change posts
 * pfu_states_changed_message to the main window when there is one.
 */
#include "win/pfu.h"

#include <windows.h>

#include <cstdio>

#include "common/file.h"
#include "common/mm.h"
#include "common/report.h"
#include "swin/wrun.h"
#include "swin2/umain.h"

namespace {
constexpr char kModule[] = "..\\win\\pfu";
constexpr char kListName[] = "PFU_LIST.PFU";

struct function_text {
    const char* text;  // menu caption with its "&" marker
    const char* help;  // help line
};

// The function's texts by id from the set's source. The installer registers none: entries
// without a text are left out of the list, so its list holds "KONEC" alone.
function_text find_function_text(const pfu_set* set, int32_t id)
{
    // With no source, or a source that returns false, both texts are empty; a null text or help
    // from a successful call also becomes "", so the writers never print a null.
    function_text found{"", ""};
    if (!set->texts || !set->texts(id, &found.text, &found.help)) return {"", ""};
    if (!found.text) found.text = "";
    if (!found.help) found.help = "";
    return found;
}

int16_t write_entry(file_handle* file, const pfu_entry& entry, const function_text& text)
{
    // Each line is bounded by file_line_write_max; a longer value is cut off by snprintf.
    char lines[7][file_line_write_max + 1];
    std::snprintf(lines[0], sizeof lines[0], "ID_CODE  : %ld", static_cast<long>(entry.id));
    std::snprintf(lines[1], sizeof lines[1], "TEXT     : %s", text.text);
    std::snprintf(lines[2], sizeof lines[2], "HELP     : %s", text.help);
    std::snprintf(lines[3], sizeof lines[3], "CONFIG   : %s", entry.config_name ? entry.config_name : "");
    std::snprintf(lines[4], sizeof lines[4], "HELP_CODE: %ld", static_cast<long>(entry.help_code));
    // Widened with its sign: a type with the top bit set prints eight digits.
    std::snprintf(lines[5], sizeof lines[5], "FT_TYPE  : 0x%04lX",
                  static_cast<unsigned long>(static_cast<long>(entry.type)));
    // The seventh line, a single space, separates one entry's block from the next.
    std::snprintf(lines[6], sizeof lines[6], " ");
    for (const char* line : lines)
        if (!file_write_line(file, line)) return 0;
    return 1;
}
}  // namespace

pfu_set* function_tables = nullptr;

int16_t pfu_add_table(pfu_set* set, pfu_entry* table)
{
    // When count has reached pfu_max_tables, the add fails and nothing is stored.
    if (!set || !table || set->count < 0 || set->count >= pfu_max_tables) {
        REPORT_FAULT(kModule);
        return 0;
    }
    set->tables[set->count++] = table;
    return 1;
}

pfu_entry* pfu_find(const pfu_set* set, int32_t id)
{
    if (!set) {
        REPORT_FAULT(kModule);
        return nullptr;
    }
    // Tables are searched in the order they were added, and the first entry with the id wins; a
    // null table pointer ends that table's loop at once.
    for (int32_t t = 0; t < set->count && t < pfu_max_tables; ++t)
        for (pfu_entry* entry = set->tables[t]; entry && !(entry->state & pfu_state_end); ++entry)
            if (entry->id == id) return entry;
    // An id that is not found is reported to the user as an error, not as a fault.
    report_error_f("Funkce (id=%ld) není v žádné tabulce funkcí", static_cast<long>(id));
    return nullptr;
}

int16_t pfu_set_state(pfu_set* set, int32_t id, uint16_t state, bool respect_protection)
{
    if (!set) {
        REPORT_FAULT(kModule);
        return 0;
    }
    bool found = false;
    for (int32_t t = 0; t < set->count && t < pfu_max_tables; ++t) {
        // Every entry with the id, in every table, is changed, not only the first.
        for (pfu_entry* entry = set->tables[t]; entry && !(entry->state & pfu_state_end); ++entry) {
            if (entry->id != id) continue;
            found = true;
            // A protected entry still counts as found, so an id whose entries are all protected
            // still returns 1 and posts the message.
            if (respect_protection && (entry->options & pfu_option_protected)) continue;
            // The end mark stays where the table ends.
            entry->state = static_cast<uint16_t>(state & ~pfu_state_end);
        }
    }
    if (!found) {
        report_error_f("Změna statu funkce (id=%ld) - není v žádné tabulce funkcí", static_cast<long>(id));
        return 0;
    }
    if (main_window* main = app_main_window()) PostMessageA(main->handle(), pfu_states_changed_message, 0, 0);
    return 1;
}

pfu_set* pfu_create()
{
    // Zeroed memory gives count 0 and no text source.
    auto* set = static_cast<pfu_set*>(MM_CALLOC(1, sizeof(pfu_set)));
    if (!set) report_out_of_memory();
    return set;
}

void pfu_destroy(pfu_set** set)
{
    if (!set || !*set) {
        REPORT_FAULT(kModule);
        return;
    }
    // The caller's pointer is cleared, so a second destroy reports a fault instead of freeing
    // again.
    MM_FREE(*set);
    *set = nullptr;
}

void pfu_set_text_source(pfu_set* set, pfu_text_source texts)
{
    if (!set) {
        REPORT_FAULT(kModule);
        return;
    }
    set->texts = texts;
}

int16_t pfu_write_list(const pfu_set* set)
{
    if (!set) {
        REPORT_FAULT(kModule);
        return 0;
    }
    file_owner file;
    if (!file_create(&file.h, kListName) || !file_open(file.h, file_write_text)) return 0;
    int16_t ok = 1;
    for (int32_t t = 0; t < set->count && t < pfu_max_tables; ++t) {
        for (const pfu_entry* entry = set->tables[t]; entry && !(entry->state & pfu_state_end); ++entry) {
            // Hidden entries are left out of the list.
            if (entry->type & pfu_type_hidden) continue;
            function_text text = find_function_text(set, entry->id);
            if (!text.text[0]) continue;
            // A failed entry sets ok to 0, but later entries and the closing "KONEC" are still
            // written.
            if (!write_entry(file.h, *entry, text)) ok = 0;
        }
    }
    if (!file_write_line(file.h, "KONEC")) ok = 0;
    if (!file_close(file.h, 0)) ok = 0;
    return ok;
}
