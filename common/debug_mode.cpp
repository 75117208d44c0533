#include "common/debug_mode.h"

#include "common/file.h"
#include "common/mm.h"

void debug_mode_start(int argc, char** argv)
{
    // A second start must not open the statistics twice.
    if (mm_debug_on()) return;
    mm_debug_start(argc, argv);
    if (mm_debug_on()) file_stats_start(debug_mode_stats_log_name);
}

void debug_mode_end()
{
    if (!mm_debug_on()) return;
    file_stats_end();
    mm_debug_end();
}
