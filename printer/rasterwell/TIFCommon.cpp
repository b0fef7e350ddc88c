#include "printer/rasterwell/TIFCommon.h"

#include <algorithm>
#include <set>

#include "Platform/vcl/Classes.h"
#include "Platform/vcl/SysUtils.h"

namespace {

const uint16_t kShort = 3;
const uint16_t kRational = 5;

// Reads numbers in the file's byte order.
class TiffReader {
 public:
  TiffReader(Vcl::TFileStream& stream, bool bigEndian) : stream_(stream), bigEndian_(bigEndian) {}

  uint16_t Short() {
    uint8_t b[2];
    stream_.ReadBuffer(b, 2);
    return bigEndian_ ? static_cast<uint16_t>(b[0] << 8 | b[1]) : static_cast<uint16_t>(b[1] << 8 | b[0]);
  }
  // Every 32-bit value is taken only below 2^31.
  uint32_t Long() {
    uint8_t b[4];
    stream_.ReadBuffer(b, 4);
    const uint32_t value = bigEndian_ ? (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3])
                                      : (uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0]);
    if (value & 0x80000000u) throw Vcl::Exception(L"Tiff - Longint Conversion Error");
    return value;
  }
  // The value field of an entry of `type`: a SHORT sits in its first two bytes.
  uint32_t Value(uint16_t type) {
    if (type != kShort) return Long();
    const uint32_t value = Short();
    Short();
    return value;
  }
  double Rational(uint32_t offset) {
    const int64_t back = stream_.Position();
    stream_.SetPosition(offset);
    const uint32_t numerator = Long();
    const uint32_t denominator = Long();
    stream_.SetPosition(back);
    return denominator ? static_cast<double>(numerator) / denominator : 0;
  }
  Vcl::TFileStream& Stream() { return stream_; }

 private:
  Vcl::TFileStream& stream_;
  bool bigEndian_;
};

void ReadEntry(TiffReader& reader, TTiffImageMap& map) {
  const uint16_t tag = reader.Short();
  const uint16_t type = reader.Short();
  reader.Long();  // the count
  const uint32_t position = static_cast<uint32_t>(reader.Stream().Position());
  const uint32_t value = reader.Value(type);
  switch (tag) {
    case 256: map.width = value; break;
    case 257: map.length = value; break;
    case 258: map.bitsPerSample = value; break;
    case 259: map.compression = value; break;
    case 262: map.photometric = value; break;
    case 273: map.stripOffsets = value; map.stripOffsetsPosition = position; break;
    case 277: map.samplesPerPixel = value; break;
    case 278: map.rowsPerStrip = value; break;
    case 279: map.stripByteCounts = value; map.stripByteCountsPosition = position; break;
    case 282:
      if (type == kRational) map.xResolution = reader.Rational(value);
      map.xResolutionPosition = position;
      break;
    case 283:
      if (type == kRational) map.yResolution = reader.Rational(value);
      map.yResolutionPosition = position;
      break;
    case 296: map.resolutionUnit = value == 1 ? "none" : value == 3 ? "cm" : "inch"; break;
    case 320: map.colourMapOffset = value; break;
    default: break;
  }
}

}  // namespace

int DetectImageFormat(Vcl::TFileStream& stream, bool* bigEndian) {
  uint8_t b[4] = {0, 0, 0, 0};
  stream.SetPosition(0);
  const size_t got = stream.Read(b, 4);
  stream.SetPosition(std::min<size_t>(got, 4));
  *bigEndian = false;
  if (got == 4 && b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) return ifTiff;
  if (got == 4 && b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42) {
    *bigEndian = true;
    return ifTiff;
  }
  if (got >= 2 && b[0] == 'G' && b[1] == 'I') return ifGif;
  if (got >= 2 && b[0] == 'B' && b[1] == 'M') return ifBmp;
  if (got >= 2 && b[0] == 0x89 && b[1] == 'P') return ifPng;
  throw Vcl::Exception(L"Unknown File format");
}

int ReadTiffDirectories(const std::wstring& path, TTiffImageMapList& list) {
  list.clear();
  Vcl::TFileStream stream(path, Vcl::fmOpenRead);
  bool bigEndian = false;
  if (DetectImageFormat(stream, &bigEndian) != ifTiff) throw Vcl::Exception(L"Unknown File format");
  const int64_t size = stream.Size();
  TiffReader reader(stream, bigEndian);
  std::set<uint32_t> passed;
  uint32_t offset = reader.Long();
  while (offset != 0) {
    if (offset + int64_t{6} > size || !passed.insert(offset).second) {
      throw Vcl::Exception(L"Tiff - Directory Chain Error");
    }
    TTiffImageMap map;
    map.number = static_cast<int>(passed.size());
    map.offset = offset;
    stream.SetPosition(offset);
    const uint16_t entries = reader.Short();
    for (uint16_t i = 0; i < entries; ++i) {
      stream.SetPosition(offset + 2 + 12 * int64_t{i});
      ReadEntry(reader, map);
    }
    map.nextFieldPosition = offset + 2 + 12 * uint32_t{entries};
    stream.SetPosition(map.nextFieldPosition);
    map.nextOffset = reader.Long();
    list.insert(list.begin(), map);
    offset = map.nextOffset;
  }
  return static_cast<int>(list.size());
}
