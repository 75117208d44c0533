// The removal's questions answered by Windows: files, directories, registry keys, the list file
// and the self-removal batch, in the current directory of the program.
#pragma once
#include <windows.h>

#include "uninst/remove.h"

class win_system final : public uninst_system {
public:
    entry probe(const char* path) override;
    bool delete_file(const char* path) override;
    bool remove_directory(const char* path) override;
    void find_files(const char* directory, const char* pattern, uninst_found found, void* context) override;
    bool same_file(const char* a, const char* b) override;
    bool delete_key(root where, const char* key) override;
    int16_t key_has_subkeys(root where, const char* key) override;
    bool key_default(root where, const char* key, char* value, int size) override;
    bool flush_key(root where) override;
    void associations_changed() override;
    bool open_list(const char* path, ulist_source* source) override;
    void close_list(ulist_source* source) override;
    const char* delay_program() override;
    // Writes the batch into the root of the current drive and starts it suspended at idle
    // priority; the program then raises its own so that it ends before the batch runs.
    bool run_batch(const char* bytes, long length) override;

private:
    char delay_[MAX_PATH] = {};
    // The identity of the file same_file was last asked about as its second path.
    bool known_ = false;
    char known_path_[MAX_PATH] = {};
    BY_HANDLE_FILE_INFORMATION known_info_{};
};
