#include "win/startup.h"

#include "common/debug_mode.h"
#include "win/pfu.h"
#include "win/we.h"

app_startup::process_base::process_base(int argc, char** argv)
{
    debug_mode_start(argc, argv);
    we_install();
}

// The debug mode ends last, so that its log sees every block of the program freed.
app_startup::process_base::~process_base() { debug_mode_end(); }

app_startup::app_startup(int argc, char** argv) : base_(argc, argv)
{
    system_config = config_.get();
    function_tables = pfu_create();
}

app_startup::~app_startup()
{
    if (function_tables) pfu_destroy(&function_tables);
    system_config = nullptr;
}
