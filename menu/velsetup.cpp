// The installer's entry: the function list on request, the unattended installation or the
// usage when the switches ask for them, otherwise the installer window.
#include <windows.h>

#include <cstdlib>

#include "common/co.h"
#include "menu/instmain.h"
#include "menu/unattended.h"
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
    const unattended_options options = unattended_scan(__argc, __argv);
    co_apply_defaults(system_config_record);
    const int early = unattended_start(options);
    if (early >= 0) return early;
    app_set_main_window_factory([]() -> main_window* { return new installer_main; });
    const int code = run_app(instance);
    unattended_end(code);
    return code;
}
