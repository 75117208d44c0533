// What the window-library tests share: a fresh configuration store, a host window and a drain of
// the thread's messages.
#pragma once
#include <windows.h>

#include "swin/wco.h"
#include "swin2/bw.h"

// Puts an empty store in place of system_config for the test and brings the old one back after.
class fresh_config {
public:
    fresh_config() : saved_(system_config) { system_config = store_.get(); }
    ~fresh_config() { system_config = saved_; }
    fresh_config(const fresh_config&) = delete;
    fresh_config& operator=(const fresh_config&) = delete;

private:
    wco_store* saved_;
    wco_owner store_;
};

// A top-level window to put forms and status lines into. It stays hidden: Wine waits long for a
// window manager each time a shown window goes away.
class host_window : public basic_window {
public:
    explicit host_window(int width = 400, int height = 300)
    {
        style_ = WS_OVERLAPPEDWINDOW;
        x_ = 10;
        y_ = 10;
        width_ = width;
        height_ = height;
    }
};

// Dispatches every waiting message; true when a WM_QUIT was among them (it is not posted again).
inline bool drain_messages()
{
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return quit;
}
