#include "printer/rasterwell/PCX.h"

#include <vector>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"

namespace {

const uint32_t kDcxMagic = 987654321;
const int kDcxSlots = 1024;
const size_t kCopyBlock = 20000;
const int kLongestRun = 63;
const uint8_t kPaletteMark = 12;

void PutU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

// A palette component reduced to 6 bits, then spread over 0 to 255 again.
uint8_t Component(uint8_t value) { return static_cast<uint8_t>((value / 4) * 255 / 63); }

// `entries` colours of the bitmap's palette, black where it has none.
void ColourMap(const Vcl::TBitmap& page, int entries, uint8_t* out) {
  const std::vector<RGBQUAD>& palette = page.Palette();
  for (int i = 0; i < entries; ++i, out += 3) {
    const RGBQUAD colour = static_cast<size_t>(i) < palette.size() ? palette[i] : RGBQUAD{0, 0, 0, 0};
    out[0] = Component(colour.rgbRed);
    out[1] = Component(colour.rgbGreen);
    out[2] = Component(colour.rgbBlue);
  }
}

// Runs of up to 63 equal bytes within the row; a run longer than one, or a byte of 0xC0 or more,
// as 0xC0 + length and the byte.
void CodeRow(const uint8_t* row, int bytes, std::vector<uint8_t>* out) {
  for (int i = 0; i < bytes;) {
    int run = 1;
    while (i + run < bytes && run < kLongestRun && row[i + run] == row[i]) ++run;
    if (run > 1 || row[i] >= 0xC0) out->push_back(static_cast<uint8_t>(0xC0 + run));
    out->push_back(row[i]);
    i += run;
  }
}

}  // namespace

void WritePcxFile(const std::wstring& path, const Vcl::TBitmap& page) {
  const int width = page.Width(), height = page.Height();
  const int lineBytes = (width + 7) / 8;
  uint8_t header[128] = {10, 5, 1, 1};
  PutU16(header + 8, static_cast<uint32_t>(width - 1));
  PutU16(header + 10, static_cast<uint32_t>(height - 1));
  PutU16(header + 12, static_cast<uint32_t>(width));
  PutU16(header + 14, static_cast<uint32_t>(height));
  ColourMap(page, 16, header + 16);
  header[65] = 1;
  PutU16(header + 66, static_cast<uint32_t>(lineBytes));
  PutU16(header + 68, 1);
  Vcl::TFileStream file(path, Vcl::fmCreate);
  file.WriteBuffer(header, sizeof header);
  std::vector<uint8_t> code;
  for (int y = 0; y < height; ++y) {
    code.clear();
    CodeRow(page.ScanLine(y), lineBytes, &code);
    // A row that cannot be written ends the rows; the file then has no colour map.
    if (file.Write(code.data(), code.size()) != code.size()) return;
  }
  uint8_t trailer[1 + 768];
  trailer[0] = kPaletteMark;
  ColourMap(page, 256, trailer + 1);
  file.WriteBuffer(trailer, sizeof trailer);
}

void CreateDcxFile(const std::wstring& path) {
  std::vector<uint8_t> head(4 + 4 * kDcxSlots, 0);
  PutU32(head.data(), kDcxMagic);
  Vcl::TFileStream file(path, Vcl::fmCreate);
  file.WriteBuffer(head.data(), head.size());
}

uint32_t AppendFileData(const std::wstring& target, const std::wstring& source) {
  Vcl::TFileStream to(target, Vcl::fmOpenReadWrite);
  Vcl::TFileStream from(source, Vcl::fmOpenRead);
  const uint32_t before = static_cast<uint32_t>(to.Seek(0, Vcl::soEnd));
  std::vector<uint8_t> block(kCopyBlock);
  for (size_t got; (got = from.Read(block.data(), block.size())) > 0;) to.WriteBuffer(block.data(), got);
  return before;
}

bool AddDcxPage(const std::wstring& path, uint32_t offset) {
  Vcl::TFileStream file(path, Vcl::fmOpenReadWrite);
  file.SetPosition(4);
  for (int slot = 0; slot < kDcxSlots; ++slot) {
    uint8_t value[4];
    if (file.Read(value, 4) != 4) return false;
    if (value[0] | value[1] | value[2] | value[3]) continue;
    uint8_t bytes[4];
    PutU32(bytes, offset);
    file.SetPosition(4 + 4 * int64_t{slot});
    file.WriteBuffer(bytes, 4);
    return true;
  }
  return false;
}
