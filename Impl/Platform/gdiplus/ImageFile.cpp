// Pictures read from files through gdk-pixbuf; the encoders: PNG through cairo, JPEG through
// libjpeg, BMP written here.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/gdiplus/PixbufSurface.h"
#include "Platform/kernel/CodePages.h"

namespace Gdiplus {
namespace {

const GUID kPngEncoder{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kPngFormat{0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kJpegEncoder{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kJpegFormat{0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kBmpEncoder{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kBmpFormat{0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// What a JPEG is saved at when the caller names no quality.
const long kDefaultJpegQuality = 75;

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<BYTE>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// PNG first: callers that want a lossless picture take the first encoder.
const ImageCodecInfo kEncoders[] = {
    {kPngEncoder, kPngFormat, L"Built-in PNG Codec", nullptr, L"PNG", L"*.PNG", L"image/png", 0, 1, 0, 0, nullptr, nullptr},
    {kJpegEncoder, kJpegFormat, L"Built-in JPEG Codec", nullptr, L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", 0, 1,
     0, 0, nullptr, nullptr},
    {kBmpEncoder, kBmpFormat, L"Built-in BMP Codec", nullptr, L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", 0, 1, 0, 0,
     nullptr, nullptr},
};
const UINT kEncoderCount = sizeof kEncoders / sizeof kEncoders[0];

// The surface's pixels as straight RGB rows, top row first (a picture's alpha is dropped).
std::vector<BYTE> RgbRows(cairo_surface_t* surface, int* width, int* height) {
  cairo_surface_flush(surface);
  *width = cairo_image_surface_get_width(surface);
  *height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<BYTE> rgb(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3);
  size_t at = 0;
  for (int y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < *width; ++x) {
      rgb[at++] = static_cast<BYTE>(row[x] >> 16);
      rgb[at++] = static_cast<BYTE>(row[x] >> 8);
      rgb[at++] = static_cast<BYTE>(row[x]);
    }
  }
  return rgb;
}

long JpegQuality(const EncoderParameters* params) {
  if (!params || params->Count < 1) return kDefaultJpegQuality;
  const EncoderParameter& p = params->Parameter[0];
  if (!SameGuid(p.Guid, EncoderQuality) || p.NumberOfValues < 1 || !p.Value) return kDefaultJpegQuality;
  const ULONG value = *static_cast<const ULONG*>(p.Value);
  return value > 100 ? 100 : static_cast<long>(value);
}

// What libjpeg writes, kept outside the encoding frame so that a jump back finds it intact.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  unsigned char* out = nullptr;
  unsigned long size = 0;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

bool EncodeJpeg(cairo_surface_t* surface, long quality, std::vector<BYTE>* bytes) {
  int width = 0, height = 0;
  std::vector<BYTE> rgb = RgbRows(surface, &width, &height);
  jpeg_compress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = &OnJpegError;
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    std::free(failure.out);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &failure.out, &failure.size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, static_cast<int>(quality), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  bytes->assign(failure.out, failure.out + failure.size);
  std::free(failure.out);
  return true;
}

void PutLe(std::vector<BYTE>* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes->push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A 24-bit bottom-up bitmap file, rows padded to four bytes.
void EncodeBmp(cairo_surface_t* surface, std::vector<BYTE>* bytes) {
  int width = 0, height = 0;
  const std::vector<BYTE> rgb = RgbRows(surface, &width, &height);
  const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowSize * static_cast<uint32_t>(height);
  bytes->push_back('B');
  bytes->push_back('M');
  PutLe(bytes, 54 + imageSize, 4);
  PutLe(bytes, 0, 4);
  PutLe(bytes, 54, 4);
  PutLe(bytes, 40, 4);
  PutLe(bytes, static_cast<uint32_t>(width), 4);
  PutLe(bytes, static_cast<uint32_t>(height), 4);
  PutLe(bytes, 1, 2);
  PutLe(bytes, 24, 2);
  PutLe(bytes, 0, 4);
  PutLe(bytes, imageSize, 4);
  PutLe(bytes, 2835, 4);  // 72 dots per inch
  PutLe(bytes, 2835, 4);
  PutLe(bytes, 0, 4);
  PutLe(bytes, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    const BYTE* row = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
    for (int x = 0; x < width; ++x) {
      bytes->push_back(row[x * 3 + 2]);
      bytes->push_back(row[x * 3 + 1]);
      bytes->push_back(row[x * 3]);
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowSize; ++pad) bytes->push_back(0);
  }
}

}  // namespace

Image::Image(const WCHAR* filename, BOOL) {
  if (!filename || !*filename) {
    status_ = InvalidParameter;
    return;
  }
  const std::string path = Platform::WideToUtf8(filename);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (!pixbuf) {
    status_ = error && error->domain == G_FILE_ERROR ? FileNotFound : InvalidParameter;
    if (error) g_error_free(error);
    return;
  }
  surface_ = Platform::PixbufSurface(pixbuf);
  g_object_unref(pixbuf);
  if (!surface_) status_ = OutOfMemory;
}

Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = kEncoderCount;
  *size = kEncoderCount * sizeof(ImageCodecInfo);
  return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders || count < kEncoderCount || size < kEncoderCount * sizeof(ImageCodecInfo)) return InvalidParameter;
  for (UINT i = 0; i < kEncoderCount; ++i) encoders[i] = kEncoders[i];
  return Ok;
}

Status Image::Save(std::vector<BYTE>* bytes, const CLSID* clsid, const EncoderParameters* params) const {
  if (!bytes || !clsid) return InvalidParameter;
  bytes->clear();
  const bool png = SameGuid(*clsid, kPngEncoder), jpeg = SameGuid(*clsid, kJpegEncoder);
  if (!png && !jpeg && !SameGuid(*clsid, kBmpEncoder)) return NotImplemented;
  if (!surface_) return InvalidParameter;
  if (jpeg) return EncodeJpeg(surface_, JpegQuality(params), bytes) ? Ok : Win32Error;
  if (!png) {
    EncodeBmp(surface_, bytes);
    return Ok;
  }
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png_stream(surface_, &AppendBytes, bytes) != CAIRO_STATUS_SUCCESS) {
    bytes->clear();
    return Win32Error;
  }
  return Ok;
}

Status Image::Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters* params) const {
  if (!filename) return InvalidParameter;
  std::vector<BYTE> bytes;
  const Status status = Save(&bytes, clsid, params);
  if (status != Ok) return status;
  FILE* file = std::fopen(Platform::WideToUtf8(filename).c_str(), "wb");
  if (!file) return Win32Error;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? Ok : Win32Error;
}

}  // namespace Gdiplus
