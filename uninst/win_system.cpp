#include "uninst/win_system.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "uninst/batch.h"
#include "win/handle.h"

namespace {

HKEY root_key(uninst_system::root where)
{
    return where == uninst_system::classes_root ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
}

// Sole owner of a search handle.
class search_owner {
public:
    explicit search_owner(HANDLE h) : h_(h) {}
    ~search_owner() { if (h_ != INVALID_HANDLE_VALUE) FindClose(h_); }
    search_owner(const search_owner&) = delete;
    search_owner& operator=(const search_owner&) = delete;
    HANDLE get() const { return h_; }
private:
    HANDLE h_;
};

// The batch's full path: the root of the current drive.
bool batch_path_here(char (&path)[MAX_PATH])
{
    char current[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (length < 2 || length >= MAX_PATH || current[1] != ':') return false;
    snprintf(path, sizeof path, "%c:%s", current[0], uninst_batch_name);
    return true;
}

}  // namespace

uninst_system::entry win_system::probe(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return absent;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? directory : file;
}

bool win_system::delete_file(const char* path) { return DeleteFileA(path) != 0; }

bool win_system::remove_directory(const char* path) { return RemoveDirectoryA(path) != 0; }

void win_system::find_files(const char* directory, const char* pattern, uninst_found found, void* context)
{
    char search[MAX_PATH * 2];
    if (snprintf(search, sizeof search, "%s\\%s", directory, pattern) >= static_cast<int>(sizeof search)) return;
    WIN32_FIND_DATAA data;
    search_owner handle(FindFirstFileA(search, &data));
    if (handle.get() == INVALID_HANDLE_VALUE) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found(context, data.cFileName);
    } while (FindNextFileA(handle.get(), &data));
}

bool win_system::delete_key(root where, const char* key)
{
    return RegDeleteKeyA(root_key(where), key) == ERROR_SUCCESS;
}

bool win_system::flush_key(root where) { return RegFlushKey(root_key(where)) == ERROR_SUCCESS; }

void win_system::associations_changed() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST | SHCNF_FLUSH, nullptr, nullptr); }

bool win_system::open_list(const char* path, ulist_source* source)
{
    FILE* stream = fopen(path, "rb");
    if (!stream) return false;
    *source = ulist_from_stream(stream);
    return true;
}

void win_system::close_list(ulist_source* source)
{
    if (source->stream) fclose(source->stream);
    source->stream = nullptr;
}

void win_system::run_batch(const char* bytes, long length)
{
    char batch[MAX_PATH];
    if (!batch_path_here(batch)) return;
    FILE* file = fopen(batch, "wb");  // the lines already end CR LF
    if (!file) return;
    const bool written = fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    if (fclose(file) != 0 || !written) {
        DeleteFileA(batch);
        return;
    }
    // The command interpreter by its full path, the batch quoted after it.
    char interpreter[MAX_PATH];
    const UINT system_length = GetSystemDirectoryA(interpreter, MAX_PATH);
    if (system_length == 0 || system_length + sizeof "\\cmd.exe" > MAX_PATH) return;
    strcat(interpreter, "\\cmd.exe");
    char command[3 * MAX_PATH];
    snprintf(command, sizeof command, "\"%s\" /c \"%s\"", interpreter, batch);
    const char root[] = {batch[0], ':', '\\', '\0'};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(interpreter, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS,
                        nullptr, root, &startup, &info))
        return;
    handle_owner process(info.hProcess);
    handle_owner thread(info.hThread);
    SetThreadPriority(thread.get(), THREAD_PRIORITY_IDLE);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    ResumeThread(thread.get());
}
