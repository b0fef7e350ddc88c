#include "Platform/imgkit/CxImage.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>

#include "Platform/kernel/CodePages.h"

namespace {

FIBITMAP* Bitmap(void* image) { return static_cast<FIBITMAP*>(image); }

FREE_IMAGE_FORMAT SaveFormat(DWORD format) {
  switch (format) {
    case CXIMAGE_FORMAT_BMP: return FIF_BMP;
    case CXIMAGE_FORMAT_GIF: return FIF_GIF;
    case CXIMAGE_FORMAT_JPG: return FIF_JPEG;
    case CXIMAGE_FORMAT_PNG: return FIF_PNG;
    case CXIMAGE_FORMAT_TIF: return FIF_TIFF;
    default: return FIF_UNKNOWN;
  }
}

uint16_t Le16(const BYTE* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// A GIF file names the size of its screen, then each frame's before the frame's colours and
// pixels; the first frame is the one decoded. False when no frame's size comes within the bytes.
bool GifPixels(const BYTE* data, size_t size, uint64_t* pixels) {
  const size_t kHeader = 13;  // signature, screen width and height, flags, background, aspect
  if (size < kHeader) return false;
  const uint64_t screen = uint64_t{Le16(data + 6)} * Le16(data + 8);
  size_t at = kHeader;
  if (data[10] & 0x80) at += 3u << ((data[10] & 7) + 1);  // the global colour table
  while (at < size && data[at] == 0x21) {  // extensions: a label, then blocks until an empty one
    at += 2;
    while (at < size && data[at] != 0) at += 1 + data[at];
    ++at;
  }
  if (at + 10 > size || data[at] != 0x2C) return false;
  *pixels = std::max(screen, uint64_t{Le16(data + at + 5)} * Le16(data + at + 7));
  return true;
}

// The first bytes of a file, where a GIF file names its sizes.
std::vector<BYTE> FileStart(const std::string& file) {
  std::vector<BYTE> bytes(1 << 20);
  FILE* in = std::fopen(file.c_str(), "rb");
  bytes.resize(in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0);
  if (in) std::fclose(in);
  return bytes;
}

// Whether the header the format's decoder reads alone (`header` loads it without pixels), or the
// GIF sizes among the first bytes of the file, name no more pixels than the cap.
template <class LoadHeader>
bool WithinCap(FREE_IMAGE_FORMAT kind, const BYTE* start, size_t size, LoadHeader header) {
  uint64_t pixels = 0;
  if (kind == FIF_GIF) return GifPixels(start, size, &pixels) && pixels <= CxImage::kLargestPixels;
  if (!FreeImage_FIFSupportsNoPixels(kind)) return false;
  FIBITMAP* bitmap = header();
  if (!bitmap) return false;
  pixels = uint64_t{FreeImage_GetWidth(bitmap)} * FreeImage_GetHeight(bitmap);
  FreeImage_Unload(bitmap);
  return pixels <= CxImage::kLargestPixels;
}

// A decoded picture larger than its header said is let go as well.
FIBITMAP* Capped(FIBITMAP* bitmap) {
  if (bitmap && uint64_t{FreeImage_GetWidth(bitmap)} * FreeImage_GetHeight(bitmap) > CxImage::kLargestPixels) {
    FreeImage_Unload(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

CxImage::CxImage(const wchar_t* path, DWORD format) { Load(path, format); }

CxImage::~CxImage() { Unload(); }

void CxImage::Unload() {
  if (image_) FreeImage_Unload(Bitmap(image_));
  image_ = nullptr;
}

bool CxImage::Load(const wchar_t* path, DWORD format) {
  Unload();
  if (!path) return false;
  const std::string file = Platform::WideToUtf8(path);
  FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (kind == FIF_UNKNOWN) kind = FreeImage_GetFileType(file.c_str(), 0);
  if (kind == FIF_TIFF) return LoadTiff(file);
  frames_ = 0;
  if (kind == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(kind)) return false;
  const std::vector<BYTE> start = kind == FIF_GIF ? FileStart(file) : std::vector<BYTE>();
  const auto header = [&] { return FreeImage_Load(kind, file.c_str(), FIF_LOAD_NOPIXELS); };
  if (!WithinCap(kind, start.data(), start.size(), header)) return false;
  image_ = Capped(FreeImage_Load(kind, file.c_str(), 0));
  return image_ != nullptr;
}

DWORD CxImage::GetWidth() const { return image_ ? FreeImage_GetWidth(Bitmap(image_)) : 0; }

DWORD CxImage::GetHeight() const { return image_ ? FreeImage_GetHeight(Bitmap(image_)) : 0; }

WORD CxImage::GetBpp() const { return image_ ? static_cast<WORD>(FreeImage_GetBPP(Bitmap(image_))) : 0; }

bool CxImage::IsGrayScale() const {
  if (!image_) return false;
  const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(Bitmap(image_));
  return type == FIC_MINISBLACK || type == FIC_MINISWHITE;
}

bool CxImage::IncreaseBpp(DWORD bits) {
  if (!image_ || bits != 24) return false;
  if (GetBpp() == 24) return true;
  FIBITMAP* raised = FreeImage_ConvertTo24Bits(Bitmap(image_));
  if (!raised) return false;
  Unload();
  image_ = raised;
  return true;
}

bool CxImage::Copy(const CxImage& source, bool, bool, bool) {
  if (&source == this || !source.image_) return false;
  FIBITMAP* copy = FreeImage_Clone(Bitmap(source.image_));
  if (!copy) return false;
  Unload();
  image_ = copy;
  frame_ = source.frame_;
  frames_ = source.frames_;
  return true;
}

bool CxImage::Save(const wchar_t* path, DWORD format) {
  const FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (!image_ || !path || kind == FIF_UNKNOWN) return false;
  const int flags = kind == FIF_JPEG ? jpegQuality_ : 0;
  return FreeImage_Save(kind, Bitmap(image_), Platform::WideToUtf8(path).c_str(), flags) != 0;
}

bool CxImage::Decode(const BYTE* data, DWORD size, DWORD format) {
  Unload();
  if (!data || size == 0) return false;
  FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), size);
  if (!memory) return false;
  FREE_IMAGE_FORMAT kind = SaveFormat(format);
  if (kind == FIF_UNKNOWN) kind = FreeImage_GetFileTypeFromMemory(memory, static_cast<int>(size));
  const auto header = [&] {
    FIBITMAP* bitmap = FreeImage_LoadFromMemory(kind, memory, FIF_LOAD_NOPIXELS);
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    return bitmap;
  };
  if (kind != FIF_UNKNOWN && FreeImage_FIFSupportsReading(kind) && WithinCap(kind, data, size, header)) {
    image_ = Capped(FreeImage_LoadFromMemory(kind, memory, 0));
  }
  FreeImage_CloseMemory(memory);
  return image_ != nullptr;
}

bool CxImage::CreateFromArray(const BYTE* bits, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD rowBytes,
                              bool flipImage) {
  Unload();
  const bool depth = bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  if (!bits || width == 0 || height == 0 || !depth || rowBytes < (width * bitsPerPixel + 7) / 8) return false;
  const bool fiveFiveFive = bitsPerPixel == 16;
  image_ = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bits), static_cast<int>(width), static_cast<int>(height),
                                        static_cast<int>(rowBytes), bitsPerPixel,
                                        fiveFiveFive ? FI16_555_RED_MASK : FI_RGBA_RED_MASK,
                                        fiveFiveFive ? FI16_555_GREEN_MASK : FI_RGBA_GREEN_MASK,
                                        fiveFiveFive ? FI16_555_BLUE_MASK : FI_RGBA_BLUE_MASK, flipImage ? TRUE : FALSE);
  return image_ != nullptr;
}

bool CxImage::Rows24(std::vector<BYTE>* rows, int* width, int* height) const {
  if (!image_) return false;
  FIBITMAP* raised = FreeImage_ConvertTo24Bits(Bitmap(image_));
  if (!raised) return false;
  *width = static_cast<int>(FreeImage_GetWidth(raised));
  *height = static_cast<int>(FreeImage_GetHeight(raised));
  // FreeImage keeps its rows bottom-up, padded to 4 bytes, blue first: a DIB's rows.
  const BYTE* bits = FreeImage_GetBits(raised);
  rows->assign(bits, bits + static_cast<size_t>(FreeImage_GetPitch(raised)) * *height);
  FreeImage_Unload(raised);
  return true;
}
