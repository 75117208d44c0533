// Owners of GDI handles and device contexts: each releases what it holds exactly once.
#pragma once
#include <windows.h>

// The character set of the library's fonts: Czech texts are Windows-1250.
constexpr BYTE czech_charset = EASTEUROPE_CHARSET;
static_assert(czech_charset == 238, "Central European character set");

// A font, brush, palette or other GDI object, deleted by the destructor.
template <typename H>
class gdi_owner {
public:
    gdi_owner() = default;
    explicit gdi_owner(H handle) : handle_(handle) {}
    ~gdi_owner() { reset(); }
    gdi_owner(const gdi_owner&) = delete;
    gdi_owner& operator=(const gdi_owner&) = delete;
    gdi_owner(gdi_owner&& other) noexcept : handle_(other.detach()) {}
    gdi_owner& operator=(gdi_owner&& other) noexcept
    {
        if (this != &other) reset(other.detach());
        return *this;
    }

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(H handle = nullptr)
    {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }
    H detach()
    {
        H handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    H handle_ = nullptr;
};

using font_owner = gdi_owner<HFONT>;
using brush_owner = gdi_owner<HBRUSH>;
using palette_owner = gdi_owner<HPALETTE>;

// The device context of a window (null window: the screen) from GetDC to ReleaseDC.
class window_dc {
public:
    explicit window_dc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~window_dc()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    window_dc(const window_dc&) = delete;
    window_dc& operator=(const window_dc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint to EndPaint.
class paint_dc {
public:
    explicit paint_dc(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~paint_dc() { EndPaint(window_, &paint_); }
    paint_dc(const paint_dc&) = delete;
    paint_dc& operator=(const paint_dc&) = delete;
    HDC get() const { return dc_; }
    const PAINTSTRUCT& paint() const { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context; the previous one returns on destruction.
class selected_object {
public:
    selected_object(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~selected_object()
    {
        if (previous_) SelectObject(dc_, previous_);
    }
    selected_object(const selected_object&) = delete;
    selected_object& operator=(const selected_object&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A palette selected into a device context (null: nothing happens).
class selected_palette {
public:
    selected_palette(HDC dc, HPALETTE palette, bool background)
        : dc_(dc), previous_(palette ? SelectPalette(dc, palette, background) : nullptr)
    {
    }
    ~selected_palette()
    {
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }
    selected_palette(const selected_palette&) = delete;
    selected_palette& operator=(const selected_palette&) = delete;

private:
    HDC dc_;
    HPALETTE previous_;
};
