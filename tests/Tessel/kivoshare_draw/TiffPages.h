// A TIFF file of solid-coloured RGB pages, as the document printer writes a printed document.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace TestTiff {

struct Page {
  uint32_t width, height;
  uint8_t r, g, b;
};

bool operator==(const Page& a, const Page& b);
std::ostream& operator<<(std::ostream& out, const Page& p);

// False when the file could not be made.
bool WriteTiff(const std::string& path, const std::vector<Page>& pages);

}  // namespace TestTiff
