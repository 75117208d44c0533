#include "win/we.h"

#include <windows.h>

#include "common/report.h"
#include "swin/owner.h"
#include "swin/pace.h"

namespace {

constexpr UINT warning_style = MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND;
constexpr UINT error_style = MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND;
static_assert(warning_style == 0x12030 && error_style == 0x12010, "box styles");

// Keeps every top-level window of the thread from taking input while a box is up. Only the
// windows that were enabled are disabled, and only they are enabled again: a main window that an
// open modal dialog has disabled must stay so after the box. No heap: this also shows the
// low-memory report.
class input_block {
public:
    input_block() { EnumThreadWindows(GetCurrentThreadId(), disable, reinterpret_cast<LPARAM>(this)); }
    ~input_block()
    {
        for (int i = count_; i-- > 0;)
            if (IsWindow(disabled_[i])) EnableWindow(disabled_[i], TRUE);
    }
    input_block(const input_block&) = delete;
    input_block& operator=(const input_block&) = delete;

private:
    static BOOL CALLBACK disable(HWND hwnd, LPARAM self)
    {
        auto* block = reinterpret_cast<input_block*>(self);
        if (block->count_ == capacity) return FALSE;
        if (IsWindowEnabled(hwnd)) {
            EnableWindow(hwnd, FALSE);
            block->disabled_[block->count_++] = hwnd;
        }
        return TRUE;
    }

    static constexpr int capacity = 256;
    HWND disabled_[capacity];
    int count_ = 0;
};

void show_box(const char* title, const char* text, report_icon icon)
{
    HWND owner = owner_window();
    pace_paint_now();  // the box speaks of what the window shows
    input_block block;
    MessageBoxA(owner, text, title, icon == report_icon::error ? error_style : warning_style);
}

}  // namespace

void we_install() { report_set_sink(show_box); }
