// The installer's debug mode as a whole: the memory manager's event log and, above it, the
// open-file statistics of the file layer.
#pragma once

constexpr char debug_mode_stats_log_name[] = "DATA.FI";

// Starts the memory manager's debug mode when the command line asks for it ("$m"), then the
// open-file statistics.
void debug_mode_start(int argc, char** argv);
// Ends both in reverse order: the files left open are logged while the event log still runs.
void debug_mode_end();
