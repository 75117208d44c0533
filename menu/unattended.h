// The installer's command-line switches and the unattended installation they ask for: no window
// and no box, every question answered as a deployment tool expects, every message in a log file.
#pragma once
#include <cstdint>

#include "common/path.h"

// What the command line asks for. The "$" switches and arguments that begin with "-" are the
// window library's or ignored; a "/" switch that is not known, or a bad value, makes it bad.
struct unattended_options {
    bool silent = false;       // /S
    bool usage = false;        // /?
    bool desktop = false;      // /DESKTOP
    bool quick_launch = false; // /QUICKLAUNCH
    bool new_config = false;   // /NEWCONFIG
    bool has_source = false, has_target = false, has_log = false;
    char source[path_max + 1] = "";  // /SOURCE=, normalised as the source field does
    char target[path_max + 1] = "";  // /D=, normalised as the target field does
    char log[path_max + 1] = "";     // /LOG=
    char bad[path_max + 64] = "";    // why the command line cannot be taken, empty when it can
};

// Exit codes of the installer.
enum unattended_exit : int {
    unattended_installed = 0,
    unattended_failed = 1,
    unattended_bad_command_line = 2,
    unattended_previous_not_removed = 3,
};

unattended_options unattended_scan(int argc, char** argv);

// Handles what the command line asks for before any window: a bad command line (exit 2, the
// reason in a box or in the log when silent), the usage (/?: exit 0) and the silent installation.
// Returns -1 when the window is to open; with /LOG= the window's questions and messages are
// then logged too (unattended_end closes that log).
int unattended_start(const unattended_options& options);
void unattended_end(int exit_code);
