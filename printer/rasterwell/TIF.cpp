#include "printer/rasterwell/TIF.h"

#include <memory>
#include <vector>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"
#include "printer/rasterwell/TIFCommon.h"
#include "printer/rasterwell/TIFStrip.h"

namespace {

const uint16_t kEntries = 17;
const uint32_t kDirectoryBytes = 232;
const uint32_t kByteCountField = 142;  // the value of StripByteCounts, from the directory's start
const uint32_t kXResolution = 210;
const uint32_t kYResolution = 218;
const uint16_t kShort = 3, kLong = 4, kRational = 5;

class Bytes {
 public:
  void U16(uint32_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // One entry of count 1; a SHORT value fills the first two bytes of its field.
  void Entry(uint16_t tag, uint16_t type, uint32_t value) {
    U16(tag);
    U16(type);
    U32(1);
    if (type == kShort) {
      U16(value);
      U16(0);
    } else {
      U32(value);
    }
  }
  const std::vector<uint8_t>& Data() const { return out_; }

 private:
  std::vector<uint8_t> out_;
};

std::vector<uint8_t> Directory(const Vcl::TBitmap& page, uint32_t at, int kind, int resolution) {
  const uint32_t width = static_cast<uint32_t>(page.Width()), height = static_cast<uint32_t>(page.Height());
  Bytes d;
  d.U16(kEntries);
  d.Entry(255, kShort, 1);  // SubfileType
  d.Entry(256, kShort, width);
  d.Entry(257, kShort, height);
  d.Entry(258, kShort, 1);  // BitsPerSample
  d.Entry(259, kShort, static_cast<uint32_t>(TiffCompression(kind)));
  d.Entry(262, kShort, 0);  // PhotometricInterpretation: white is zero
  d.Entry(266, kShort, 1);  // FillOrder
  d.Entry(273, kLong, at + kDirectoryBytes);  // StripOffsets
  d.Entry(274, kShort, 1);  // Orientation
  d.Entry(277, kShort, 1);  // SamplesPerPixel
  d.Entry(278, kShort, height);  // RowsPerStrip
  d.Entry(279, kLong, 0);  // StripByteCounts, once the strip is written
  d.Entry(282, kRational, at + kXResolution);
  d.Entry(283, kRational, at + kYResolution);
  d.Entry(284, kShort, 1);  // PlanarConfiguration
  d.Entry(292, kLong, 0);  // T4Options
  d.Entry(293, kLong, 0);  // T6Options
  d.U32(0);  // no next directory
  for (int i = 0; i < 2; ++i) {
    d.U32(static_cast<uint32_t>(resolution));
    d.U32(1);
  }
  for (int i = 0; i < 3; ++i) d.U16(5);
  return d.Data();
}

void WriteU32(Vcl::TFileStream& file, int64_t at, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  file.SetPosition(at);
  file.WriteBuffer(bytes, 4);
}

uint32_t WriteStrip(const Vcl::TBitmap& page, Vcl::TFileStream& file, int kind) {
  switch (kind) {
    case tkUncompressed:
      return WriteUncompressedStrip(page, file);
    case tkLzw:
      return WriteLzwStrip(page, file);
    case tkGroup3:
      return WriteGroup3Strip(page, file);
    case tkGroup4:
      return WriteGroup4Strip(page, file);
    default:
      return WritePackBitsStrip(page, file);
  }
}

}  // namespace

int TiffCompression(int kind) {
  switch (kind) {
    case tkUncompressed:
      return 1;
    case tkLzw:
      return 5;
    case tkGroup3:
      return 2;
    case tkGroup4:
      return 4;
    default:
      return 32773;
  }
}

void WriteTiffPage(const Vcl::TBitmap& page, const std::wstring& path, int kind, int resolution, bool append) {
  // Width and height are SHORT values of the directory.
  if (page.Width() <= 0 || page.Height() <= 0 || page.Width() > 0xFFFF || page.Height() > 0xFFFF) {
    throw Vcl::Exception(L"Tiff - Page Size Error");
  }
  std::unique_ptr<Vcl::TFileStream> file;
  int64_t link = 0;  // where the offset of the new directory goes
  if (append && Vcl::FileExists(path)) {
    file = std::make_unique<Vcl::TFileStream>(path, Vcl::fmOpenReadWrite);
    if (file->Size() > 0) {
      TTiffImageMapList chain;
      ReadTiffDirectories(path, chain);
      // A file without a directory gets its first one linked from the header.
      link = chain.empty() ? 4 : chain.front().nextFieldPosition;
    }
  }
  if (!file) file = std::make_unique<Vcl::TFileStream>(path, Vcl::fmCreate);
  uint32_t at = 8;
  if (link) {
    at = static_cast<uint32_t>(file->Size());
    WriteU32(*file, link, at);
    file->SetPosition(at);
  } else {
    file->SetPosition(0);
    const uint8_t header[8] = {'I', 'I', 42, 0, 8, 0, 0, 0};
    file->WriteBuffer(header, sizeof header);
  }
  const std::vector<uint8_t> directory = Directory(page, at, kind, resolution);
  file->WriteBuffer(directory.data(), directory.size());
  const uint32_t count = WriteStrip(page, *file, kind);
  WriteU32(*file, at + kByteCountField, count);
}
