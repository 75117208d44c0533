/*
 * Wraps the runtime's file-system calls, split by _WIN32 into Windows and POSIX calls; each
 * returns 1 on success and 0 otherwise. A null path goes through given, which reports an internal
 * fault. Drives exist only on Windows: elsewhere select_drive always fails, so no drive is usable
 * or exists, and a drive prefix makes fe_chdrive_dir fail. fe_replace is built from fe_exists,
 * fe_delete and fe_rename.
 */
#include "common/fe.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "common/fn.h"
#include "common/path.h"
#include "common/report.h"
#include "common/st.h"

namespace {

constexpr char kModule[] = "..\\common\\fe";

#ifdef _WIN32
constexpr char separator[] = "\\";
#else
constexpr char separator[] = "/";
#endif

bool given(const char* path)
{
    if (!path) REPORT_FAULT(kModule);
    return path != nullptr;
}

// 1 directory, 0 something else, -1 nothing the runtime can tell about.
int stat_dir(const char* path)
{
    struct stat st;
    // -1 keeps "cannot stat" apart from "not a directory", so fe_is_dir can fall back to the
    // directory part.
    if (stat(path, &st) != 0) return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

// A file, not a directory, that its attributes let be written.
bool plain_writable_file(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR);
}

int current_drive()
{
#ifdef _WIN32
    // _getdrive counts from 1 = A; the subtraction gives the 0 = A numbering used here.
    return _getdrive() - 1;
#else
    return -1;
#endif
}

bool select_drive(int drive)
{
#ifdef _WIN32
    return drive >= 0 && drive < 26 && _chdrive(drive + 1) == 0;
#else
    (void)drive;
    return false;
#endif
}

}  // namespace

int16_t fe_exists(const char* path)
{
    if (!given(path)) return 0;
#ifdef _WIN32
    return _access(path, 0) == 0;
#else
    return access(path, F_OK) == 0;
#endif
}

int16_t fe_delete(const char* path)
{
    if (!given(path)) return 0;
    return std::remove(path) == 0;
}

int16_t fe_rename(const char* from, const char* to)
{
    if (!given(from) || !given(to)) return 0;
#ifndef _WIN32
    // Windows moves never replace an existing file; keep that here.
    if (fe_exists(to)) return 0;
#endif
    return std::rename(from, to) == 0;
}

int16_t fe_replace(const char* fresh, const char* target)
{
    if (!given(fresh) || !given(target)) return 0;
    // Deleting is the test that the old file may go: Windows refuses it for a file in use.
    // The stat checks keep the same answer where the runtime would delete more.
    const bool replaceable = !fe_exists(target) || (plain_writable_file(target) && fe_delete(target));
    if (replaceable && fe_rename(fresh, target)) return 1;
    // When fresh cannot take the place it is deleted, so no file with a temporary name is left
    // behind.
    fe_delete(fresh);
    return 0;
}

int16_t fe_replacement_names(const char* target, fe_replacement* names)
{
    // The length limit lets fresh hold the name, the four characters of ".$$$" and the terminator,
    // path_max + 5 bytes.
    if (!given(target) || !names || std::strlen(target) > static_cast<size_t>(path_max)) return 0;
    std::snprintf(names->fresh, sizeof names->fresh, "%s.$$$", target);
    return 1;
}

int16_t fe_drive_usable(int drive)
{
    // Reading the current drive back confirms that the switch took place.
    return select_drive(drive) && current_drive() == drive;
}

int16_t fe_drive_exists(int drive)
{
    char old_dir[path_max + 1];
    if (!fe_getcwd(old_dir)) return 0;
    const int old_drive = current_drive();
    const bool selected = select_drive(drive);
    if (selected) {
        // Only a successful switch changed anything; the drive goes back first, then the directory
        // saved before it.
        select_drive(old_drive);
        fe_chdir(old_dir);
    }
    return selected;
}

int16_t fe_drive_letter_usable(char letter)
{
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    if (upper < 'A' || upper > 'Z') return 0;
    return fe_drive_usable(upper - 'A');
}

int16_t fe_is_dir(const char* path)
{
    if (!given(path)) return 0;
    if (fe_exists(path)) return 1;
    char probe[path_max + 2];
    st_copy(probe, path, path_max);
    // Example on Windows: for a missing "C:\A\B" the probe is "C:\A\B\"; if stat fails on that,
    // the directory part "C:\A" is tested instead.
    st_append(probe, separator, path_max + 1);
    int answer = stat_dir(probe);
    if (answer < 0) {
        fname_dir_part(path, probe, path_max);
        answer = stat_dir(probe);
    }
    return answer == 1;
}

int16_t fe_chdir(const char* path)
{
    if (!given(path)) return 0;
#ifdef _WIN32
    return _chdir(path) == 0;
#else
    return chdir(path) == 0;
#endif
}

int16_t fe_chdrive_dir(const char* path)
{
    if (!given(path)) return 0;
    char upper[path_max + 1];
    st_copy(upper, path);
    st_upper(upper);
    const char* rest = path;
    if (upper[0] && upper[1] == ':') {
        if (!fe_drive_letter_usable(upper[0])) {
            REPORT_FAULT(kModule);
            return 0;
        }
        rest = path + 2;
    }
    // A path that is only a drive, such as "D:", ends here once the drive is selected.
    if (!rest[0]) return 1;
    // Case does not matter to Windows; natively the path's own case does.
#ifdef _WIN32
    return fe_chdir(upper + (rest - path));
#else
    return fe_chdir(rest);
#endif
}

int16_t fe_getcwd(char* buffer)
{
    if (!given(buffer)) return 0;
#ifdef _WIN32
    return _getcwd(buffer, path_max + 1) != nullptr;
#else
    return getcwd(buffer, path_max + 1) != nullptr;
#endif
}
