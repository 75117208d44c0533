// The installer's entry: the function list on request, otherwise the installer window.
#include <windows.h>

#include <cstdlib>

#include "common/co.h"
#include "menu/instmain.h"
#include "swin/wrun.h"
#include "win/os.h"
#include "win/pfu.h"
#include "win/startup.h"

namespace {
// "$F" or "$f": write the function list instead of opening a window.
bool asks_for_function_list(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '$' && (argv[i][1] == 'F' || argv[i][1] == 'f')) return true;
    return false;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    os_limit_library_search();
    app_startup startup(__argc, __argv);
    if (asks_for_function_list(__argc, __argv)) {
        pfu_write_list(function_tables);
        return 0;
    }
    co_apply_defaults(system_config_record);
    app_set_main_window_factory([]() -> main_window* { return new installer_main; });
    return run_app(instance);
}
