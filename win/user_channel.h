// How the program asks and tells its user: the dialogs and the status line of its window, or
// the log of an unattended run. The queries, notices and status texts of win/dw_wm all go
// through the current channel, so the install steps never ask which one it is.
#pragma once
#include <cstdint>

class user_channel {
public:
    user_channel() = default;
    user_channel(const user_channel&) = delete;
    user_channel& operator=(const user_channel&) = delete;
    virtual ~user_channel() = default;

    // A yes/no query: 1 for yes.
    virtual int16_t ask(const char* text) = 0;
    // A notice with one button: 1 when it reached the user.
    virtual int16_t notice(const char* text) = 0;
    // Field 0 of the status line.
    virtual void status(const char* text) = 0;
};

// The window's channel: the dialogs of win/dw_wm and the main window's status line.
user_channel& user_window_channel();
// Makes channel the current one; returns the one it replaces.
user_channel* user_set_channel(user_channel* channel);
user_channel& user_current_channel();
