// Pictures of windows for the test record: what the screen shows inside a window, saved as PNG.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct screen_image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top-down, three bytes a pixel

    // The colour at (x, y) of the image; 0xFFFFFFFF outside.
    COLORREF pixel(int x, int y) const;
};

// What the screen shows in the window's rectangle; an empty image when it cannot be read.
screen_image capture_window(HWND window);
// Writes the image as a PNG file, creating the folder; false when it cannot.
bool save_png(const screen_image& image, const std::string& folder, const std::string& name);
