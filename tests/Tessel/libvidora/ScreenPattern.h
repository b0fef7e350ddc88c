// A known picture on the test's own X screen, and the screen's pixels as a 32-bit desktop grab
// would give them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// Makes the root window's background coloured bands and a white square; false with the reason
// when there is no screen.
bool ShowScreenPattern(std::string* why, ScreenSize* size);
// The region's pixels, blue, green, red and a zero byte, rows bottom-up.
std::vector<uint8_t> ScreenRegionBottomUp(int left, int top, int width, int height);
