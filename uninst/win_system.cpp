/*
 * Carries out the uninstaller's system calls on Windows. It probes, deletes and lists files and
 * directories, compares two paths by file identity, and reads and deletes registry keys under
 * HKEY_CLASSES_ROOT or HKEY_LOCAL_MACHINE. It also opens the list file as a stream, finds ping.exe
 * and starts the self-removal batch. Kernel and search handles are held by owner objects that
 * close them on every return. same_file keeps the identity of its second path in the object
 * between calls. run_batch writes the batch, chooses the interpreter for the platform, starts it
 * hidden and suspended, and resumes it only after the priorities are set.
 */
#include "uninst/win_system.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "uninst/batch.h"
#include "win/handle.h"

namespace {

// Any root other than classes_root maps to HKEY_LOCAL_MACHINE.
HKEY root_key(uninst_system::root where)
{
    return where == uninst_system::classes_root ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
}

// Sole owner of a search handle.
class search_owner {
public:
    explicit search_owner(HANDLE h) : h_(h) {}
    // FindFirstFileA may give INVALID_HANDLE_VALUE, so the destructor closes only a real handle;
    // the early return in find_files needs no cleanup of its own.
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
    // Only a drive-letter directory such as "C:\Setup" passes; a UNC directory like
    // "\\server\share" fails. A directory that does not fit also fails, because
    // GetCurrentDirectoryA then returns the size it needs, which is at least MAX_PATH.
    if (length < 2 || length >= MAX_PATH || current[1] != ':') return false;
    // Only the drive letter of the current directory is kept; the rest of the directory is
    // dropped.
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
    // A search path too long for the buffer is not cut into a different pattern: nothing is
    // reported at all.
    if (snprintf(search, sizeof search, "%s\\%s", directory, pattern) >= static_cast<int>(sizeof search)) return;
    WIN32_FIND_DATAA data;
    search_owner handle(FindFirstFileA(search, &data));
    if (handle.get() == INVALID_HANDLE_VALUE) return;
    do {
        // Directories, "." and ".." among them, are skipped, and found gets the bare name rather
        // than the joined path.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found(context, data.cFileName);
    } while (FindNextFileA(handle.get(), &data));
}

namespace {

// The volume and index of the file at path; false when it cannot be opened.
bool file_identity(const char* path, BY_HANDLE_FILE_INFORMATION* info)
{
    // With access 0 the file is opened only to read its information, and all three share modes let
    // the open succeed while others hold the file.
    handle_owner file(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    return file.get() != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file.get(), info);
}

}  // namespace

bool win_system::same_file(const char* a, const char* b)
{
    // b is the program's own executable for every record: its identity is taken once, and a
    // file of another size is not opened at all.
    if (!known_ || strcmp(b, known_path_) != 0) {
        // Cleared first, so a failed lookup leaves no stale identity for the next call.
        known_ = false;
        if (strlen(b) >= sizeof known_path_ || !file_identity(b, &known_info_)) return false;
        strcpy(known_path_, b);
        known_ = true;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(a, GetFileExInfoStandard, &data) || data.nFileSizeHigh != known_info_.nFileSizeHigh ||
        data.nFileSizeLow != known_info_.nFileSizeLow)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!file_identity(a, &info)) return false;
    // Volume serial and 64-bit index together name one file, so two spellings of a path or two
    // hard links compare equal.
    return info.dwVolumeSerialNumber == known_info_.dwVolumeSerialNumber &&
           info.nFileIndexHigh == known_info_.nFileIndexHigh && info.nFileIndexLow == known_info_.nFileIndexLow;
}

int16_t win_system::key_has_subkeys(root where, const char* key)
{
    HKEY opened;
    // -1 when the key cannot be opened, for example when it does not exist.
    if (RegOpenKeyExA(root_key(where), key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return -1;
    DWORD subkeys = 0;
    const LONG result =
        RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    // A key that cannot say is treated as holding others.
    return result != ERROR_SUCCESS || subkeys > 0 ? 1 : 0;
}

bool win_system::key_default(root where, const char* key, char* value, int size)
{
    HKEY opened;
    if (size < 1 || RegOpenKeyExA(root_key(where), key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    // One byte is held back for the terminator. With size 8, at most 7 bytes are read, and a
    // longer value makes the query fail, so the function gives false rather than a cut-off string.
    DWORD type = 0, length = static_cast<DWORD>(size - 1);
    const LONG result = RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &length);
    RegCloseKey(opened);
    // Only REG_SZ is accepted; other value types give false.
    if (result != ERROR_SUCCESS || type != REG_SZ) return false;
    // Whether or not the stored length counts a terminator, the '\0' written here stays inside the
    // buffer, because length is at most size - 1.
    value[length < static_cast<DWORD>(size) ? length : size - 1] = '\0';
    return true;
}

bool win_system::delete_key(root where, const char* key)
{
    return RegDeleteKeyA(root_key(where), key) == ERROR_SUCCESS;
}

// Writes the root's pending changes to disk before returning.
bool win_system::flush_key(root where) { return RegFlushKey(root_key(where)) == ERROR_SUCCESS; }

// SHCNF_FLUSH makes the notification finish before the call returns.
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

const char* win_system::delay_program()
{
    // Windows 95 and 98 keep their ping in the Windows folder, the others in the system folder.
    char folder[MAX_PATH];
    // The system directory is tried first and the Windows directory second; the first one that
    // holds ping.exe wins.
    for (UINT (WINAPI *where)(LPSTR, UINT) : {GetSystemDirectoryA, GetWindowsDirectoryA}) {
        const UINT length = where(folder, MAX_PATH);
        // sizeof counts the terminator, so length + 10 > MAX_PATH refuses a folder whose joined
        // path would not fit.
        if (length == 0 || length + sizeof "\\ping.exe" > MAX_PATH) continue;
        snprintf(delay_, sizeof delay_, "%s\\ping.exe", folder);
        // The path is kept in delay_, so the returned pointer lives as long as the object and is
        // rewritten by the next call.
        if (probe(delay_) == file) return delay_;
    }
    return nullptr;
}

namespace {

// The command interpreter by its full path and the command line that runs the batch with it.
// Windows 95 and 98 have no cmd.exe: their interpreter is the one the environment names.
bool interpreter_for(const char* batch, char (&interpreter)[MAX_PATH], char (&command)[3 * MAX_PATH])
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        const DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, MAX_PATH);
        // COMSPEC must be an absolute drive path such as "C:\COMMAND.COM"; an empty or relative
        // value is refused.
        if (length == 0 || length >= MAX_PATH || interpreter[1] != ':' || interpreter[2] != '\\') return false;
        snprintf(command, sizeof command, "\"%s\" /c %s", interpreter, batch);
        return true;
    }
    const UINT length = GetSystemDirectoryA(interpreter, MAX_PATH);
    // Same bound as for ping: the joined "\cmd.exe" path must fit in MAX_PATH with its terminator.
    if (length == 0 || length + sizeof "\\cmd.exe" > MAX_PATH) return false;
    strcat(interpreter, "\\cmd.exe");
    // No AutoRun commands of the registry, no delayed expansion of '!' in paths.
    snprintf(command, sizeof command, "\"%s\" /D /V:OFF /c \"%s\"", interpreter, batch);
    return true;
}

// The batch made anew: whatever lay at its name goes first, so that only our text is run.
bool write_batch(const char* batch, const char* bytes, long length)
{
    // Clears a read-only attribute so that the delete can succeed.
    SetFileAttributesA(batch, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(batch);
    // CREATE_NEW fails if anything has reappeared at the name since the delete, and share mode 0
    // keeps others out while the batch is written.
    handle_owner file(CreateFileA(batch, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(file.get(), bytes, static_cast<DWORD>(length), &written, nullptr) &&
                       written == static_cast<DWORD>(length);
    // release passes the handle to CloseHandle so that the owner does not close it again; a failed
    // close or a short write removes the partial batch.
    if (CloseHandle(file.release()) && whole) return true;
    DeleteFileA(batch);
    return false;
}

}  // namespace

bool win_system::run_batch(const char* bytes, long length)
{
    char batch[MAX_PATH];
    // Once the batch is written, every later failure deletes it again.
    if (!batch_path_here(batch) || !write_batch(batch, bytes, length)) return false;
    char interpreter[MAX_PATH], command[3 * MAX_PATH];
    if (!interpreter_for(batch, interpreter, command)) {
        DeleteFileA(batch);
        return false;
    }
    // The interpreter starts in the drive's root, for example "C:\", not in the program's current
    // directory.
    const char root[] = {batch[0], ':', '\\', '\0'};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    // Started suspended, so no line of the batch runs before the priorities below are set; the
    // window stays hidden.
    if (!CreateProcessA(interpreter, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS,
                        nullptr, root, &startup, &info)) {
        DeleteFileA(batch);
        return false;
    }
    // The owners close only the handles on return; the started process keeps running.
    handle_owner process(info.hProcess);
    handle_owner thread(info.hThread);
    SetThreadPriority(thread.get(), THREAD_PRIORITY_IDLE);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    ResumeThread(thread.get());
    return true;
}
