#include "uninst/remove.h"

#include <cstring>
#include <initializer_list>

#include "uninst/batch.h"
#include "uninst/record_check.h"

namespace {

constexpr char list_in_parent[] = "..\\UNINST.LST";
static_assert(sizeof list_in_parent <= uninst_list_path_size, "list path size");

char upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows-1250 letters in upper case, for comparing paths as the file system does.
unsigned char upper_1250(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: case 0x9C: case 0x9D: case 0x9E: case 0x9F: return static_cast<unsigned char>(c - 0x10);
    case 0xB3: return 0xA3;
    case 0xB9: return 0xA5;
    case 0xBA: return 0xAA;
    case 0xBE: return 0xBC;
    case 0xBF: return 0xAF;
    default: return c;
    }
}

int16_t open_list(uninst_state* state, ulist_source* source)
{
    if (state->system->open_list(state->list_path, source)) return 1;
    ulog_line(state->log, "Nelze otevřít soubor %s", ulist_file_name);
    return 0;
}

// One pass over the records of one kind; damaged records are never applied.
template <typename Apply>
int16_t each_record(uninst_state* state, int16_t kind, Apply apply)
{
    ulist_source source;
    if (!open_list(state, &source)) return 0;
    ulist_record record;
    while (ulist_read(&source, &record))
        if (record.kind == kind && !record.damaged && !apply(record.text)) break;
    state->system->close_list(&source);
    return 1;
}

void delete_file(uninst_state* state, const char* path, bool recorded)
{
    if (state->system->delete_file(path)) {
        ulog_line(state->log, "Zrušený soubor : %s ", path);
        return;
    }
    ulog_line(state->log, "Nelze zrušit soubor %s", path);
    if (recorded) ++state->files_left;
}

struct cleanup {
    uninst_state* state;
    const char* directory;
    const char* pattern;
};

void clean_one(void* context, const char* name)
{
    const cleanup* c = static_cast<const cleanup*>(context);
    // The system's search also matches short aliases of longer names: only the pattern's own
    // files go.
    if (!uninst_pattern_match(name, c->pattern)) return;
    char path[ulist_text_max + 1 + 260 + 1];
    const size_t dn = std::strlen(c->directory);
    const size_t nn = std::strlen(name);
    if (dn + 1 + nn >= sizeof path) return;
    std::memcpy(path, c->directory, dn);
    path[dn] = '\\';
    std::memcpy(path + dn + 1, name, nn + 1);
    delete_file(c->state, path, false);
}

// Whether the key may go: one the install steps write, an extension key only while it still
// names one of our classes, and none that has subkeys (on Windows 95 and 98 the delete would
// take them all). What is refused is logged.
bool key_may_go(uninst_state* state, uninst_system::root where, const char* root_name, const char* key)
{
    const bool machine = where == uninst_system::local_machine;
    const bool extension = !machine && uninst_extension_key(key);
    if (!extension && !uninst_key_ours(machine, key)) {
        ulog_line(state->log, "Klíč %s\\%s nevytvořila instalace VELKAD, nebude odstraněn", root_name, key);
        return false;
    }
    const int16_t subkeys = state->system->key_has_subkeys(where, key);
    if (subkeys < 0) return true;  // not there: the delete says so
    if (extension) {
        char value[64];
        if (!state->system->key_default(where, key, value, sizeof value) || !uninst_class_ours(value)) {
            ulog_line(state->log, "Klíč %s\\%s patří jinému programu, nebude odstraněn", root_name, key);
            return false;
        }
    }
    if (subkeys > 0) {
        ulog_line(state->log, "Z registru nelze odstranit klíč");
        ulog_line(state->log, "   %s\\%s", root_name, key);
        ulog_line(state->log, "   (klíč obsahuje podklíče)");
        return false;
    }
    return true;
}

int16_t delete_keys(uninst_state* state, int16_t kind, uninst_system::root where,
                    const char* root_name)
{
    return each_record(state, kind, [&](const char* key) {
        // An empty name would be the root key itself.
        if (!*key || !key_may_go(state, where, root_name, key)) return true;
        if (state->system->delete_key(where, key))
            ulog_line(state->log, "Z registru byl odstraněn klíč:");
        else
            ulog_line(state->log, "Z registru nelze odstranit klíč");
        ulog_line(state->log, "   %s\\%s", root_name, key);
        return true;
    });
}

// The record's path in canonical form, or false (logged) when the removal must not touch it.
bool usable_path(uninst_state* state, const char* text, int min_folders, char (&path)[ulist_text_max + 1])
{
    if (uninst_canonical_path(text, min_folders, path, sizeof path)) return true;
    ulog_line(state->log, "Záznam %s odmítnut: není úplnou cestou do adresáře na disku", text);
    return false;
}

// A short name keeps the extension of the long one: only such files can be the program itself,
// and only they are worth opening to compare.
bool same_extension(const char* a, const char* b)
{
    const char* x = std::strrchr(a, '.');
    const char* y = std::strrchr(b, '.');
    return x && y && !std::strchr(x, '\\') && !std::strchr(y, '\\') && uninst_same_path(x, y);
}

// The path is the root or lies below it.
bool inside_root(const uninst_state* state, const char* path)
{
    const size_t n = std::strlen(state->root);
    if (!n || std::strlen(path) < n || (path[n] != '\0' && path[n] != '\\')) return false;
    char head[ulist_text_max + 1];
    std::memcpy(head, path, n);
    head[n] = '\0';
    return uninst_same_path(head, state->root);
}

// The folder of the list: the executable's own, or its parent for the list found there.
void find_root(uninst_state* state, bool parent)
{
    char folder[ulist_text_max + 1];
    state->root[0] = '\0';
    const char* slash = std::strrchr(state->own_exe, '\\');
    if (!slash || static_cast<size_t>(slash - state->own_exe) >= sizeof folder) return;
    std::memcpy(folder, state->own_exe, static_cast<size_t>(slash - state->own_exe));
    folder[slash - state->own_exe] = '\0';
    if (parent) {
        char* up = std::strrchr(folder, '\\');
        if (!up) return;
        *up = '\0';
        if (up == folder + 2) return;  // the drive's root
    }
    if (!uninst_canonical_path(folder, 0, state->root, sizeof state->root)) state->root[0] = '\0';
}

}  // namespace

bool uninst_same_path(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (upper_1250(static_cast<unsigned char>(*a)) != upper_1250(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

bool uninst_pattern_match(const char* name, const char* pattern)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name || pattern[0] != '*' || pattern[1] != '.') return false;
    const char* e = dot + 1;
    const char* p = pattern + 2;
    for (; *p; ++p) {
        if (*p == '?') {
            if (*e) ++e;
        } else {
            if (upper_ascii(*e) != upper_ascii(*p)) return false;
            ++e;
        }
    }
    return *e == '\0';
}

void uninst_begin(uninst_state* state, uninst_system* system, ulog* log, const char* own_exe)
{
    state->system = system;
    state->log = log;
    state->own_exe = own_exe;
    state->list_path[0] = '\0';
    state->root[0] = '\0';
    dirtab_init(&state->dirs);
    state->files_left = 0;
    state->list_deleted = 0;
}

void uninst_end(uninst_state* state) { dirtab_free(&state->dirs); }

int16_t uninst_find_list(uninst_state* state)
{
    const char* found = nullptr;
    state->list_path[0] = '\0';  // a run after a failed one looks again
    if (state->system->probe(ulist_file_name) == uninst_system::file)
        found = ulist_file_name;
    else if (state->system->probe(list_in_parent) == uninst_system::file)
        found = list_in_parent;
    if (!found) {
        ulog_line(state->log, "Datový soubor odinstalace %s nenalezen", ulist_file_name);
        return 0;
    }
    std::strcpy(state->list_path, found);
    find_root(state, found == list_in_parent);
    return 1;
}

int16_t uninst_registry_pass(uninst_state* state)
{
    if (!delete_keys(state, ulist_kind_class_key, uninst_system::classes_root, "HKEY_CLASSES_ROOT"))
        return 0;
    if (!delete_keys(state, ulist_kind_machine_key, uninst_system::local_machine,
                     "HKEY_LOCAL_MACHINE"))
        return 0;
    for (uninst_system::root r : {uninst_system::classes_root, uninst_system::local_machine})
        if (!state->system->flush_key(r)) ulog_line(state->log, "Chyba při ukládání registru (RegFlushKey)");
    state->system->associations_changed();
    return 1;
}

int16_t uninst_file_pass(uninst_state* state)
{
    state->files_left = 0;
    return each_record(state, ulist_kind_file, [&](const char* text) {
        char path[ulist_text_max + 1];
        if (!usable_path(state, text, 1, path)) return true;
        // Not there, or a directory under a file's name: nothing of ours to delete.
        if (state->system->probe(path) != uninst_system::file) return true;
        // A running program cannot delete itself; the batch file does it after the end.
        if (uninst_same_path(path, state->own_exe) ||
            (same_extension(path, state->own_exe) && state->system->same_file(path, state->own_exe)))
            ulog_line(state->log, "Soubor %s bude zrušen po skončení programu", path);
        else
            delete_file(state, path, true);
        return true;
    });
}

int16_t uninst_directory_pass(uninst_state* state)
{
    dirtab* dirs = &state->dirs;
    dirtab_clear(dirs);
    state->list_deleted = 0;
    const int16_t read = each_record(state, ulist_kind_directory, [&](const char* text) {
        char path[ulist_text_max + 1];
        if (usable_path(state, text, 0, path) && dirtab_add(dirs, path) == dirtab_full)
            ulog_line(state->log, "Málo paměti");
        return true;
    });
    if (!read) return 0;

    if (state->files_left)
        ulog_line(state->log, "Datový soubor odinstalace %s ponechán", state->list_path);
    else if (state->system->delete_file(state->list_path))
        state->list_deleted = 1;
    else
        ulog_line(state->log, "Nelze zrušit soubor %s", state->list_path);

    for (int i = 0; i < dirs->count; ++i) dirs->not_removable[i] = 0;
    for (int i; (i = dirtab_longest(dirs, true)) >= 0;) {
        const char* dir = dirs->path[i];
        // Unlisted files go only from the installation's own folders.
        if (inside_root(state, dir))
            for (const char* pattern : {"*.$??", "*.$?", "*.DB"}) {
                cleanup c{state, dir, pattern};
                state->system->find_files(dir, pattern, clean_one, &c);
            }
        if (state->system->remove_directory(dir)) {
            ulog_line(state->log, "Zrušený adresář : %s", dir);
            dirtab_empty(dirs, i);
        } else {
            ulog_line(state->log, "Nelze zrušit adresář %s (není prázdný)", dir);
            dirs->not_removable[i] = 1;
        }
    }
    return 1;
}

int16_t uninst_remove(uninst_state* state)
{
    ulog_line(state->log, "UNINSTALL start");
    if (!uninst_find_list(state) || !uninst_registry_pass(state) || !uninst_file_pass(state) ||
        !uninst_directory_pass(state))
        return 0;
    if (state->files_left || !state->list_deleted) {
        // Without the program the kept list could never be used again.
        ulog_line(state->log, "Program %s a datový soubor odinstalace %s zůstávají pro další odinstalaci.",
                  state->own_exe, state->list_path);
        ulog_line(state->log, "Systém VELKAD nebyl odinstalován úplně.");
        return 0;
    }
    batch_text batch;
    if (!batch_make(state->own_exe, state->system->delay_program(), &state->dirs, state->log, &batch)) {
        ulog_line(state->log, "Málo paměti");
        ulog_line(state->log, "Systém VELKAD nebyl odinstalován úplně.");
        return 0;
    }
    const bool started = state->system->run_batch(batch.bytes, batch.length);
    batch_free(&batch);
    if (!started) {
        ulog_line(state->log, "Dávkový soubor %s nelze vytvořit nebo spustit: program %s zůstává.", uninst_batch_name,
                  state->own_exe);
        ulog_line(state->log, "Systém VELKAD nebyl odinstalován úplně.");
        return 0;
    }
    ulog_line(state->log, "Systém VELKAD byl úspěšně odinstalován.");
    ulog_line(state->log, "Na shledanou.");
    return 1;
}
