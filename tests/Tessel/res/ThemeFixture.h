// What the theme's tests share: the built resource library and its table of files, the token
// table, pages rendered in a window of the engine's class with the library serving what they ask
// for, and pixels of the PNG files they render to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/htmlayout/HTMLayout.h"

namespace ThemeTest {

struct File {
  std::string name, type, bytes;
};

// Every file of the client's resource library, in the library's own order.
const std::vector<File>& LibraryFiles();
// The theme's tokens by name, from the source table the build expands.
const std::map<std::string, std::string>& Tokens();
// "#2563c9" as 0xRRGGBB.
uint32_t Colour(const std::string& hex);

// A page of the library loaded for `media`; records every address it asks for and whether the
// library had it.
struct PageWindow {
  PageWindow(const std::string& page, const std::wstring& media, int width, int height);
  ~PageWindow();
  RECT Box(const char* selector) const;
  // Renders the window and returns its pixels (0xRRGGBB), row by row; empty on failure.
  bool Render(const std::string& path);
  uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }

  HWND window = nullptr;
  bool loaded = false;
  std::vector<std::pair<std::wstring, bool>> requests;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};

// The pixels of a PNG file (0xRRGGBB, alpha dropped); false when it cannot be read.
bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);
// The number of distinct colours, up to `limit`.
size_t DistinctColours(const std::vector<uint32_t>& pixels, size_t limit = 64);
// The WCAG contrast ratio of two colours.
double ContrastRatio(uint32_t a, uint32_t b);

}  // namespace ThemeTest
