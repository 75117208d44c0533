// The installer's main window: centred in the work area, no menu, the installer window its only child.
#pragma once
#include "swin2/umain.h"

class installer_window;

class installer_main : public main_window {
public:
    installer_main();

    void on_startup() override;
    form_window* create_child(int id) override;

protected:
    LRESULT route(UINT message, WPARAM wparam, LPARAM lparam) override;
    void on_close_request() override;

private:
    // The installer window takes a close request while its install sequence runs; 0 otherwise.
    int16_t defer_close_to_installer();
};
