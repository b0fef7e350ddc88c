// Reads an image file with FreeImage, in the format its first bytes tell, apart from the
// platform's bitmap types (FreeImage declares its own of the same names).
#pragma once

#include <memory>
#include <string>
#include <vector>

class FreeImageReader {
 public:
  explicit FreeImageReader(const std::string& path);
  ~FreeImageReader();
  bool Opened() const { return image_ != nullptr; }
  unsigned Width() const;
  unsigned Height() const;
  unsigned BitsPerPixel() const;
  // {red, green, blue} of the pixel at x and y counted from the top.
  std::vector<int> Colour(unsigned x, unsigned yFromTop) const;

 private:
  void* image_;
};
