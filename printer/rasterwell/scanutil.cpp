#include "printer/rasterwell/scanutil.h"

#include <algorithm>
#include <cstring>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"

namespace {

const int kTableRows = 7;
const int kRowSlack = 50;  // rows the page buffer holds beyond the row limit
// The longest run of digits a vertical move can hold: more is no integer.
const size_t kMostMoveDigits = 11;

TPaperSize g_tables[3][kTableRows];
bool g_tablesBuilt = false;

const TPaperSize* Find(const TPaperSize (&table)[kTableRows], const std::string& code) {
  for (const TPaperSize& record : table) {
    if (!record.code.empty() && record.code == code) return &record;
  }
  return nullptr;
}

bool IsTag(const char* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// The digits of a vertical move as a number; no sign, nothing but digits.
int MoveNumber(const std::wstring& digits) {
  if (digits.find_first_not_of(L"0123456789") != std::wstring::npos) {
    throw Vcl::EConvertError(L"'" + digits + L"' is not a valid integer value");
  }
  return Vcl::StrToInt(digits);
}

bool IsMoveTag(const char* tag) { return tag[0] == 'D' && tag[1] == 0x1B && tag[2] == '*' && tag[3] == 'p'; }

}  // namespace

void SetPaperSize(TPaperSize& record, const char* code, int width, int height) {
  record.code = code;
  record.width = width;
  record.height = height;
}

void InitPaperTables() {
  if (g_tablesBuilt) return;
  TPaperSize(&first)[kTableRows] = g_tables[0];
  SetPaperSize(first[0], "LT01", 2520, 3220);
  SetPaperSize(first[1], "LG01", 2520, 4162);
  SetPaperSize(first[2], "A002", 4920, 6984);
  SetPaperSize(first[3], "A003", 3480, 4920);
  SetPaperSize(first[4], "A004", 2448, 3480);
  SetPaperSize(first[5], "A005", 1704, 2448);
  SetPaperSize(first[6], "TABD", 3264, 5064);
  TPaperSize(&second)[kTableRows] = g_tables[1];
  SetPaperSize(second[0], "LT01", 1664, 2136);
  SetPaperSize(second[1], "LG01", 1664, 2752);
  SetPaperSize(second[2], "A003", 2296, 3264);
  SetPaperSize(second[3], "A004", 1600, 2296);
  SetPaperSize(second[4], "A005", 1080, 1568);
  SetPaperSize(second[5], "TABD", 2200, 3400);
  SetPaperSize(second[6], "1011", 1728, 2100);
  for (int i = 0; i < kTableRows; ++i) {
    SetPaperSize(g_tables[2][i], second[i].code.c_str(), second[i].width, second[i].height / 2);
  }
  g_tablesBuilt = true;
}

TPageGeometry LookupPaperSize(const std::string& paperCode, int resolution, const std::string& orientation) {
  InitPaperTables();
  int w = 0, h = 0;
  if (resolution == 100 || resolution == 300 || resolution == 200) {
    if (const TPaperSize* found = Find(g_tables[resolution == 200 ? 1 : 0], paperCode)) {
      w = found->width;
      h = found->height;
    }
    if (resolution == 100) {
      w /= 3;
      h /= 3;
    }
  } else if (resolution == 210) {
    // Half-height pages keep their table's shape whatever the orientation.
    if (const TPaperSize* found = Find(g_tables[2], paperCode)) {
      return TPageGeometry{found->width, found->height, std::max(found->width, found->height)};
    }
  }
  TPageGeometry geometry;
  if (orientation != "LAND") {
    geometry.width = std::min(w, h);
    geometry.height = std::max(w, h) + 10;
  } else {
    geometry.width = std::max(w, h);
    geometry.height = std::min(w, h);
  }
  geometry.rowLimit = std::max(w, h);
  return geometry;
}

bool ReadDumpHeader(const std::wstring& dumpPath, TDumpHeader* header) {
  char bytes[14];
  try {
    Vcl::TFileStream dump(dumpPath, Vcl::fmOpenRead);
    if (dump.Read(bytes, sizeof bytes) != sizeof bytes) return false;
  } catch (const Vcl::EStreamError&) {
    return false;
  }
  header->orientation.assign(bytes, 4);
  header->paperCode.assign(bytes + 4, 4);
  header->resolution = 0;
  for (int i = 11; i < 14; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return true;
    header->resolution = header->resolution * 10 + (bytes[i] - '0');
  }
  return true;
}

int64_t BlankRowsForMove(int64_t number, int resolution) {
  switch (resolution) {
    case 100:
      return number / 3;
    case 150:
    case 210:
      return number / 2;
    default:
      return number;
  }
}

struct TDumpPages::Page {
  int64_t rows = 0;    // the row count, blank rows of the moves included
  size_t stored = 0;   // rows written into the buffer
  bool opened = false;  // a record of the page was read (the opening move is the top margin)
  int left = 0;        // margin cut: the fewest leading white bytes of a row with ink
  int right = 0;       // and one past the last byte with ink
};

TDumpPages::TDumpPages(const TDumpHeader& header, const TPageGeometry& geometry)
    : header_(header), geometry_(geometry) {
  if (!geometry_.Usable()) return;
  const size_t stride = static_cast<size_t>(geometry_.width + 31) / 32 * 4;
  const size_t rows = static_cast<size_t>(geometry_.rowLimit) + kRowSlack;
  buffer_.assign(stride * rows, 0xFF);
  capacity_ = buffer_.size() / static_cast<size_t>(geometry_.BytesPerRow());
}

void TDumpPages::SetMap(int width, int height) {
  hasMap_ = width > 0 && height > 0;
  if (hasMap_) map_.SetSize(width, height);
}

bool TDumpPages::ReadPage(Vcl::TFileStream& dump, uint32_t& readPosition, bool noMargin, Page& page) {
  if (!geometry_.Usable() || readPosition >= dump.Size()) return false;
  dump.SetPosition(readPosition);
  char tag[4];
  const size_t got = dump.Read(tag, 4);
  if (got == 4 && (IsTag(tag, "PORT") || IsTag(tag, "LAND"))) dump.Seek(11, Vcl::soCurrent);
  else dump.Seek(-static_cast<int64_t>(got), Vcl::soCurrent);
  // Nothing after a page's header: the dump has ended.
  if (dump.Position() >= dump.Size()) {
    readPosition = static_cast<uint32_t>(dump.Size());
    return false;
  }
  page.left = geometry_.BytesPerRow();
  ReadRecords(dump, noMargin, page);
  readPosition = static_cast<uint32_t>(std::min<int64_t>(dump.Position(), dump.Size()));
  return true;
}

int TDumpPages::CountPages(const std::wstring& dumpPath) {
  Vcl::TFileStream dump(dumpPath, Vcl::fmOpenRead);
  uint32_t position = 0;
  int pages = 0;
  for (Page page; ReadPage(dump, position, false, page); page = Page()) ++pages;
  return pages;
}

TPageResult TDumpPages::ReadDumpPage(const std::wstring& dumpPath, uint32_t& readPosition, Vcl::TBitmap& page,
                                     bool noMargin) {
  Vcl::TFileStream dump(dumpPath, Vcl::fmOpenRead);
  Page read;
  if (!ReadPage(dump, readPosition, noMargin, read)) return prNoPage;
  const bool kept = noMargin ? CopyInkedArea(read, page) : CopyWholePage(read, page);
  if (!kept) return prBlankPage;
  if (hasMap_) {
    map_.StretchDraw(page);
    page.Assign(map_);
  }
  return prPage;
}

// Reads records up to "PAGE", the end of the file, or a row count beyond the buffer's rows.
void TDumpPages::ReadRecords(Vcl::TFileStream& dump, bool noMargin, Page& page) {
  const size_t bytesPerRow = static_cast<size_t>(geometry_.BytesPerRow());
  std::vector<BYTE> row(bytesPerRow);
  while (page.rows <= geometry_.rowLimit + kRowSlack) {
    char tag[4];
    if (dump.Read(tag, 4) != 4 || IsTag(tag, "PAGE")) return;
    const bool opening = !page.opened;
    page.opened = true;
    if (IsMoveTag(tag)) {
      std::wstring digits;
      char c = 0;
      while (dump.Read(&c, 1) == 1 && c != 'Y') {
        digits += static_cast<wchar_t>(static_cast<unsigned char>(c));
        if (digits.size() > kMostMoveDigits) break;
      }
      if (c != 'Y' && digits.size() <= kMostMoveDigits) return;  // the file ended inside the move
      const int64_t count = BlankRowsForMove(MoveNumber(digits), header_.resolution);
      page.rows += count;
      // With margin cutting, the opening move is the top margin and one that ends on the row
      // limit the bottom margin: neither becomes rows.
      if (noMargin && (opening || page.rows == geometry_.rowLimit)) continue;
      AppendBlankRows(page, count);
      continue;
    }
    std::memcpy(row.data(), tag, 4);
    if (dump.Read(row.data() + 4, bytesPerRow - 4) != bytesPerRow - 4) return;
    int leading = static_cast<int>(bytesPerRow), last = -1;
    for (size_t i = 0; i < bytesPerRow; ++i) {
      row[i] = static_cast<BYTE>(~row[i]);
      if (row[i] == 0xFF) continue;
      if (leading == static_cast<int>(bytesPerRow)) leading = static_cast<int>(i);
      last = static_cast<int>(i);
    }
    if (noMargin && last >= 0) {
      page.left = std::min(page.left, leading);
      page.right = std::max(page.right, last + 1);
    }
    if (page.stored < capacity_) std::memcpy(Row(page.stored++), row.data(), bytesPerRow);
    ++page.rows;
  }
}

void TDumpPages::AppendBlankRows(Page& page, int64_t count) {
  const size_t room = capacity_ - page.stored;
  const size_t rows = count > static_cast<int64_t>(room) ? room : static_cast<size_t>(count);
  std::memset(Row(page.stored), 0xFF, rows * static_cast<size_t>(geometry_.BytesPerRow()));
  page.stored += rows;
}

bool TDumpPages::IsWhiteRow(size_t index) const {
  const BYTE* row = Row(index);
  return std::all_of(row, row + geometry_.BytesPerRow(), [](BYTE b) { return b == 0xFF; });
}

// The page as delivered: a portrait page as high as its rows, a landscape one as high as its
// paper, padded with white rows or cut.
bool TDumpPages::CopyWholePage(const Page& page, Vcl::TBitmap& bitmap) const {
  const bool portrait = header_.orientation == "PORT";
  if (portrait && page.rows == 0) return false;
  const int height = portrait ? static_cast<int>(std::min<int64_t>(page.rows, capacity_)) : geometry_.height;
  bitmap.SetSize(geometry_.width, height);
  const size_t bytesPerRow = static_cast<size_t>(geometry_.BytesPerRow());
  for (int y = 0; y < height; ++y) {
    BYTE* to = bitmap.ScanLine(y);
    if (static_cast<size_t>(y) < page.stored) std::memcpy(to, Row(static_cast<size_t>(y)), bytesPerRow);
    else std::memset(to, 0xFF, static_cast<size_t>(bitmap.RowBytes()));
  }
  return true;
}

// With margin cutting: the rows and byte columns that hold ink; nothing when there is none.
bool TDumpPages::CopyInkedArea(const Page& page, Vcl::TBitmap& bitmap) const {
  size_t first = 0, end = page.stored;
  while (end > first && IsWhiteRow(end - 1)) --end;
  while (first < end && IsWhiteRow(first)) ++first;
  if (first == end || page.right <= page.left) return false;
  const size_t bytes = static_cast<size_t>(page.right - page.left);
  bitmap.SetSize(static_cast<int>(bytes) * 8, static_cast<int>(end - first));
  for (size_t y = first; y < end; ++y) {
    std::memcpy(bitmap.ScanLine(static_cast<int>(y - first)), Row(y) + page.left, bytes);
  }
  return true;
}
