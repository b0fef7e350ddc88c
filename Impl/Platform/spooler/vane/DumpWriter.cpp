#include "Platform/spooler/vane/DumpWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Vane {
namespace {

const Paper kPapers[] = {{"LT01", 2520, 3220}, {"LG01", 2520, 4162}, {"A002", 4920, 6984}, {"A003", 3480, 4920},
                         {"A004", 2448, 3480}, {"A005", 1704, 2448}, {"TABD", 3264, 5064}};

// A PBM header's next number, past white space and comments.
bool Number(std::FILE* in, int* value) {
  int c = std::fgetc(in);
  while (c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(in);
    }
    c = std::fgetc(in);
  }
  if (c < '0' || c > '9') return false;
  long number = 0;
  for (; c >= '0' && c <= '9'; c = std::fgetc(in)) {
    number = number * 10 + (c - '0');
    if (number > 100000) return false;
  }
  *value = static_cast<int>(number);
  return true;  // the one white-space character after it is taken
}

bool BitAt(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// A raster row must not begin like a record of the format, which has no escape for it: the
// lowest ink pixel of its first byte then stays white.
void AvoidTags(std::vector<uint8_t>& row) {
  static const char* const kTags[] = {"PAGE", "D\x1b*p", "PORT", "LAND"};
  for (const char* tag : kTags) {
    if (row.size() >= 4 && std::memcmp(row.data(), tag, 4) == 0) row[0] &= static_cast<uint8_t>(row[0] - 1);
  }
}

}  // namespace

bool ReadPbm(const std::string& path, PbmPage* page) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  bool ok = std::fgetc(in) == 'P' && std::fgetc(in) == '4' && Number(in, &page->width) && Number(in, &page->height) &&
            page->width > 0 && page->height > 0;
  if (ok) {
    page->bits.resize(static_cast<size_t>((page->width + 7) / 8) * static_cast<size_t>(page->height));
    ok = std::fread(page->bits.data(), 1, page->bits.size(), in) == page->bits.size();
  }
  std::fclose(in);
  return ok;
}

const Paper& PaperFor(int width, int height) {
  const int shorter = std::min(width, height), longer = std::max(width, height);
  const Paper* best = &kPapers[0];
  for (const Paper& paper : kPapers) {
    if (std::abs(paper.width - shorter) + std::abs(paper.height - longer) <
        std::abs(best->width - shorter) + std::abs(best->height - longer)) {
      best = &paper;
    }
  }
  return *best;
}

bool DumpWriter::Add(const PbmPage& page) {
  if (!started_) {
    const Paper& paper = PaperFor(page.width, page.height);
    landscape_ = page.width > page.height;
    width_ = landscape_ ? paper.height : paper.width;
    rows_ = landscape_ ? paper.width : paper.height;
    const std::string header = std::string(landscape_ ? "LAND" : "PORT") + paper.code + "   300 ";
    if (std::fwrite(header.data(), 1, header.size(), out_) != header.size()) return false;
    started_ = true;
  }
  // The page centred on the paper.
  const int left = (page.width - width_) / 2, top = (page.height - rows_) / 2;
  const int pageRows = landscape_ ? rows_ : std::min(rows_, page.height);
  const size_t sourceBytes = static_cast<size_t>((page.width + 7) / 8);
  std::vector<uint8_t> row(static_cast<size_t>((width_ + 7) / 8));
  int64_t blank = 0;
  for (int y = 0; y < pageRows; ++y) {
    std::fill(row.begin(), row.end(), 0);
    const int source = landscape_ || page.height > rows_ ? y + top : y;
    if (source >= 0 && source < page.height) {
      const uint8_t* from = &page.bits[static_cast<size_t>(source) * sourceBytes];
      for (int x = 0; x < width_; ++x) {
        const int sx = x + left;
        if (sx >= 0 && sx < page.width && BitAt(from, sx)) row[static_cast<size_t>(x >> 3)] |= 0x80 >> (x & 7);
      }
    }
    if (std::all_of(row.begin(), row.end(), [](uint8_t b) { return b == 0; })) {
      ++blank;
      continue;
    }
    if (!WriteMove(blank) || !WriteRow(row)) return false;
    blank = 0;
  }
  return WriteMove(blank) && std::fwrite("PAGE", 1, 4, out_) == 4;
}

bool DumpWriter::WriteRow(std::vector<uint8_t>& row) {
  AvoidTags(row);
  return std::fwrite(row.data(), 1, row.size(), out_) == row.size();
}

bool DumpWriter::WriteMove(int64_t rows) {
  if (rows == 0) return true;
  const std::string move = "D\x1b*p" + std::to_string(rows) + "Y";
  return std::fwrite(move.data(), 1, move.size(), out_) == move.size();
}

}  // namespace Vane
