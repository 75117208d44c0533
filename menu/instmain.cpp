#include "menu/instmain.h"

#include "menu/sw_inst.h"

installer_main::installer_main()
{
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    width_ = 600;
    height_ = 440;
    // The work area's origin is not added: the window centres on its size alone.
    x_ = (work.right - work.left) / 2 - 300;
    y_ = (work.bottom - work.top) / 2 - 220;
}

void installer_main::on_startup() { open_child(installer_child_id); }

form_window* installer_main::create_child(int id)
{
    if (id != installer_child_id) return nullptr;
    auto* installer = new installer_window;
    if (!installer) return nullptr;
    if (!installer->open_installer(handle())) {
        installer->destroy();
        return nullptr;
    }
    return installer;
}

int16_t installer_main::defer_close_to_installer()
{
    auto* installer = dynamic_cast<installer_window*>(top_child());
    return installer ? installer->defer_close() : 0;
}

// Closing destroys the installer window; while its install sequence runs that would pull the
// window from under the sequence, so the request waits for the run's end instead.
void installer_main::on_close_request()
{
    if (defer_close_to_installer()) return;
    main_window::on_close_request();
}

LRESULT installer_main::route(UINT message, WPARAM wparam, LPARAM lparam)
{
    // A WM_CLOSE from outside (such as a task manager's) would destroy the window at once.
    if (message == WM_CLOSE && defer_close_to_installer()) return 0;
    return main_window::route(message, wparam, lparam);
}
