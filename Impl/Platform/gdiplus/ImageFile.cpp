// Pictures read from files through gdk-pixbuf, and the PNG encoder through cairo.
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"

namespace Gdiplus {
namespace {

const GUID kPngEncoder{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID kPngFormat{0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The pixbuf's straight RGB(A) rows as premultiplied ARGB32.
cairo_surface_t* SurfaceOf(const GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int outStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const guchar* in = pixels + y * stride;
    auto* row = reinterpret_cast<uint32_t*>(out + y * outStride);
    for (int x = 0; x < width; ++x, in += channels) {
      const uint32_t a = alpha ? in[3] : 255;
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<BYTE>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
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
  surface_ = SurfaceOf(pixbuf);
  g_object_unref(pixbuf);
  if (!surface_) status_ = OutOfMemory;
}

Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = 1;
  *size = sizeof(ImageCodecInfo);
  return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders || count < 1 || size < sizeof(ImageCodecInfo)) return InvalidParameter;
  ImageCodecInfo png{};
  png.Clsid = kPngEncoder;
  png.FormatID = kPngFormat;
  png.CodecName = L"Built-in PNG Codec";
  png.FormatDescription = L"PNG";
  png.FilenameExtension = L"*.PNG";
  png.MimeType = L"image/png";
  png.Version = 1;
  encoders[0] = png;
  return Ok;
}

Status Image::Save(std::vector<BYTE>* bytes, const CLSID* clsid, const EncoderParameters*) const {
  if (!bytes || !clsid) return InvalidParameter;
  bytes->clear();
  if (!SameGuid(*clsid, kPngEncoder)) return NotImplemented;
  if (!surface_) return InvalidParameter;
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
