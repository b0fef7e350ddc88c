// The print dump and its page reader. A dump is a 15-byte header (orientation, paper code,
// resolution code) followed by the records of every page: raster rows of the page's width (1 =
// ink), vertical moves "D" ESC "*p<digits>Y" standing for blank rows, and "PAGE" after each page.
// The header's paper and resolution codes give the page's geometry through three paper tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/vcl/Graphics.h"

namespace Vcl {
class TFileStream;
}

struct TPaperSize {
  std::string code;
  int width = 0;
  int height = 0;
};

void SetPaperSize(TPaperSize& record, const char* code, int width, int height);
// Fills the tables: 1 for resolution codes 100 and 300, 2 for 200, 3 (table 2 with halved
// heights) for 210. Called once at start; later calls change nothing.
void InitPaperTables();

struct TPageGeometry {
  int width = 0;
  int height = 0;
  int rowLimit = 0;
  int BytesPerRow() const { return width / 8 + (width % 8 ? 1 : 0); }
  // Whether raster rows of this width can be read: a row holds at least its 4-byte tag.
  bool Usable() const { return BytesPerRow() >= 4 && height > 0; }
};

// Paper codes are compared exactly. An unknown code gives a width of 0.
TPageGeometry LookupPaperSize(const std::string& paperCode, int resolution, const std::string& orientation);

struct TDumpHeader {
  std::string orientation;  // "PORT" or "LAND"
  std::string paperCode;
  int resolution = 0;  // 0 when the three characters are not digits
};

// The first 14 bytes of the dump; false when the file cannot be read or is shorter.
bool ReadDumpHeader(const std::wstring& dumpPath, TDumpHeader* header);

// The blank rows a vertical move of `number` stands for at a resolution code; a code outside the
// known ones counts the number as rows.
int64_t BlankRowsForMove(int64_t number, int resolution);

// What one read of the dump gave.
enum TPageResult {
  prPage,       // the page bitmap holds the page
  prBlankPage,  // with margin cutting: a page without ink, nothing to write
  prNoPage      // the dump holds no further page
};

// The pages of one dump: its header, the geometry and the page buffer, which is allocated once
// for the whole run; and the map bitmap every page is stretched into when one is set.
class TDumpPages {
 public:
  TDumpPages(const TDumpHeader& header, const TPageGeometry& geometry);
  const TDumpHeader& Header() const { return header_; }
  const TPageGeometry& Geometry() const { return geometry_; }
  // A map of width x height (both above 0) that every page is stretched into.
  void SetMap(int width, int height);
  bool HasMap() const { return hasMap_; }

  // Reads the page at `readPosition` into `page` and moves the position past it. A vertical move
  // whose digits are no decimal integer raises Vcl::EConvertError; a dump that cannot be opened
  // raises Vcl::EFOpenError.
  TPageResult ReadDumpPage(const std::wstring& dumpPath, uint32_t& readPosition, Vcl::TBitmap& page, bool noMargin);
  // The pages the reads of the whole dump give, blank ones included; raises as ReadDumpPage.
  int CountPages(const std::wstring& dumpPath);

 private:
  struct Page;
  // The records of the page at the position, which moves past them; false when none is left.
  bool ReadPage(Vcl::TFileStream& dump, uint32_t& readPosition, bool noMargin, Page& page);
  void ReadRecords(Vcl::TFileStream& dump, bool noMargin, Page& page);
  void AppendBlankRows(Page& page, int64_t count);
  bool CopyWholePage(const Page& page, Vcl::TBitmap& bitmap) const;
  bool CopyInkedArea(const Page& page, Vcl::TBitmap& bitmap) const;
  BYTE* Row(size_t index) { return &buffer_[index * static_cast<size_t>(geometry_.BytesPerRow())]; }
  const BYTE* Row(size_t index) const { return &buffer_[index * static_cast<size_t>(geometry_.BytesPerRow())]; }
  bool IsWhiteRow(size_t index) const;

  TDumpHeader header_;
  TPageGeometry geometry_;
  std::vector<BYTE> buffer_;
  size_t capacity_ = 0;  // rows the buffer holds
  Vcl::TBitmap map_;
  bool hasMap_ = false;
};
