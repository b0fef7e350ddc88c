// The print dump of a job's pages as the print processor reads it: the header (orientation,
// paper code, resolution "300"), then each page's raster rows of the paper's width (1 = ink),
// its blank stretches as vertical moves, and "PAGE". The first page fixes the paper, from the
// paper sizes of the print processor's table at 300 dpi closest to it; every page is centred on
// that paper, cut or padded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Vane {

// A page as ghostscript's raw PBM device writes it: rows of (width + 7) / 8 bytes, 1 = black.
struct PbmPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
};

// False when the file is no raw PBM picture.
bool ReadPbm(const std::string& path, PbmPage* page);

struct Paper {
  const char* code;
  int width;   // pixels at 300 dpi, portrait
  int height;
};
// The paper of the table nearest to a page of that size (either orientation).
const Paper& PaperFor(int width, int height);

class DumpWriter {
 public:
  explicit DumpWriter(std::FILE* out) : out_(out) {}
  // False when the dump could not be written.
  bool Add(const PbmPage& page);

 private:
  bool WriteRow(std::vector<uint8_t>& row);
  bool WriteMove(int64_t rows);

  std::FILE* out_;
  bool started_ = false;
  bool landscape_ = false;
  int width_ = 0;   // the dump's row width in pixels
  int rows_ = 0;    // the rows a page has at most
};

}  // namespace Vane
