// Sole owner of a kernel handle (a process, a thread, a file): closes it when it goes. Header
// only, so that the uninstaller, which links none of the installer's layers, uses it too.
#pragma once
#include <windows.h>

class handle_owner {
public:
    explicit handle_owner(HANDLE h = nullptr) : h_(h) {}
    ~handle_owner()
    {
        if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    handle_owner(const handle_owner&) = delete;
    handle_owner& operator=(const handle_owner&) = delete;
    HANDLE get() const { return h_; }
    HANDLE release()
    {
        const HANDLE h = h_;
        h_ = nullptr;
        return h;
    }
private:
    HANDLE h_;
};
