// The removal: the uninstall list replayed against the system, every step one log line.
// Portable: the system is reached only through uninst_system.
#pragma once
#include <cstdint>

#include "uninst/dirtab.h"
#include "uninst/ulist_read.h"
#include "uninst/ulog.h"

using uninst_found = void (*)(void* context, const char* name);

// What the removal asks of the system. The program answers with the Win32 calls, in the
// current directory that it set to the one of its executable.
struct uninst_system {
    enum entry : int16_t { absent, file, directory };
    enum root : int16_t { classes_root, local_machine };

    virtual entry probe(const char* path) = 0;
    virtual bool delete_file(const char* path) = 0;
    virtual bool remove_directory(const char* path) = 0;
    // Calls found with the name (not the path) of each file in directory that the system's
    // own search for pattern yields, hidden, system and archive files included.
    virtual void find_files(const char* directory, const char* pattern, uninst_found found,
                            void* context) = 0;
    // The same file by identity (volume and file index), whatever names the paths use.
    virtual bool same_file(const char* a, const char* b) = 0;
    virtual bool delete_key(root where, const char* key) = 0;  // the one key, not its subkeys
    // 1 when the key has subkeys, 0 when it has none, -1 when it cannot be opened.
    virtual int16_t key_has_subkeys(root where, const char* key) = 0;
    // The key's default value as text; false when it has none or cannot be read.
    virtual bool key_default(root where, const char* key, char* value, int size) = 0;
    virtual bool flush_key(root where) = 0;
    virtual void associations_changed() = 0;
    // Opens the list for reading whole records from its start; false when it cannot be opened.
    virtual bool open_list(const char* path, ulist_source* source) = 0;
    virtual void close_list(ulist_source* source) = 0;
    // A program that waits about a second with "-n 2 127.0.0.1" (full path), or null.
    virtual const char* delay_program() = 0;
    // Writes the batch text as uninst_batch_name, a file of its own made anew, and starts it;
    // false when it could not be written or started.
    virtual bool run_batch(const char* bytes, long length) = 0;

protected:
    ~uninst_system() = default;
};

constexpr int uninst_list_path_size = 16;  // "..\UNINST.LST" and its terminator

struct uninst_state {
    uninst_system* system;
    ulog* log;
    const char* own_exe;  // full (long) path of the program's own executable
    char list_path[uninst_list_path_size];
    // The folder that holds the list: the installation's root. The clean-up of temporary and
    // database files runs only in it and below it.
    char root[ulist_text_max + 1];
    dirtab dirs;
    int files_left;        // recorded files that exist and could not be deleted
    int16_t list_deleted;  // by the directory pass
};

// uninst_end releases what the passes allocated.
void uninst_begin(uninst_state* state, uninst_system* system, ulog* log, const char* own_exe);
void uninst_end(uninst_state* state);

// UNINST.LST in the current directory, else in its parent; 0 (logged) when neither exists.
int16_t uninst_find_list(uninst_state* state);
// Each pass reads the list afresh; 0 (logged) when it cannot be opened.
int16_t uninst_registry_pass(uninst_state* state);
int16_t uninst_file_pass(uninst_state* state);
// Collects the directories, deletes the list (kept when recorded files were left, so that
// another run can finish them), then removes the directories longest first. The slots still
// filled afterwards are the directories left for the batch file.
int16_t uninst_directory_pass(uninst_state* state);

// The whole removal, every pass and then the batch file. 1 only when the list was found and
// read by every pass, every recorded file is gone (the program's own is the batch's), the list
// itself deleted and the batch started: directories left over go to the batch and do not count.
// While anything recorded is left, no batch runs: the program and its list stay together, so
// that another run can finish the job.
int16_t uninst_remove(uninst_state* state);

// A file name against a search pattern of the form "*.EXT", EXT of letters and '?', as DOS
// means it: the extension is what follows the last dot, letters match in either case, a '?'
// matches one character or none at the end.
bool uninst_pattern_match(const char* name, const char* pattern);
// The same file by its path: Windows-1250 letters in either case.
bool uninst_same_path(const char* a, const char* b);
