#include "win/startup.h"

#include "common/debug_mode.h"
#include "swin/wco.h"
#include "win/pfu.h"
#include "win/we.h"

app_startup::app_startup(int argc, char** argv)
{
    debug_mode_start(argc, argv);
    we_install();
    system_config = wco_create();
    function_tables = pfu_create();
}

app_startup::~app_startup()
{
    if (system_config) wco_destroy(&system_config);
    if (function_tables) pfu_destroy(&function_tables);
    debug_mode_end();
}
