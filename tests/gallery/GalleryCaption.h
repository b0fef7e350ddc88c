// A caption bar in the client's theme colours, for gallery windows whose content paints in its own
// fixed colours (the whiteboard), so that they stand on the theme as the client shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/gdiplus/GdiPlus.h"

namespace Gallery {

// `property` of the theme style sheet's rule for `selector`, or the fallback.
Gdiplus::Color ThemeColour(const char* selector, const char* property, Gdiplus::Color fallback);
// The bar's pixels (RGB24 rows of `width`) with the title on it.
std::vector<uint32_t> CaptionPixels(int width, int height, const wchar_t* title);
// Paints RGB24 rows on the context of the window being painted at (x, y).
void PaintPixels(const std::vector<uint32_t>& pixels, int width, int height, int x, int y);

}  // namespace Gallery
