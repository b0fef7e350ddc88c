#include <cairo.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/LastError.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/Cursor.h"
#include "Platform/user/WindowIcon.h"

namespace {

// A BMP file's pixels as CreateBitmap takes them: rows top down, each padded to 16 bits.
HBITMAP BitmapFromFile(const BYTE* file, DWORD size) {
  BITMAPFILEHEADER header;
  BITMAPINFOHEADER info;
  if (size < sizeof header + sizeof info) return nullptr;
  std::memcpy(&header, file, sizeof header);
  std::memcpy(&info, file + sizeof header, sizeof info);
  const int depth = info.biBitCount;
  if (header.bfType != 0x4D42 || info.biCompression != BI_RGB || (depth != 24 && depth != 32) || info.biWidth <= 0 ||
      info.biHeight == 0 || info.biWidth > 16384 || info.biHeight > 16384 || info.biHeight < -16384)
    return nullptr;
  const int width = info.biWidth;
  const int height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  const size_t fileStride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  const size_t stride = ((static_cast<size_t>(width) * depth + 15) / 16) * 2;
  if (header.bfOffBits > size || size - header.bfOffBits < fileStride * height) return nullptr;
  std::vector<BYTE> rows(stride * height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = info.biHeight > 0 ? height - 1 - y : y;
    std::memcpy(&rows[stride * y], file + header.bfOffBits + fileStride * fileRow, stride);
  }
  return CreateBitmap(width, height, 1, static_cast<UINT>(depth), rows.data());
}

struct PngBytes {
  const BYTE* at;
  size_t left;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<PngBytes*>(closure);
  if (length > bytes->left) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, bytes->at, length);
  bytes->at += length;
  bytes->left -= length;
  return CAIRO_STATUS_SUCCESS;
}

// A PNG file as a 32-bit bitmap. Bitmaps have no transparency: the picture is laid on white,
// the background of the boxes and lists that show these pictures.
HBITMAP BitmapFromPng(const BYTE* file, DWORD size) {
  PngBytes bytes{file, size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(&ReadPng, &bytes);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(flat);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  cairo_surface_flush(flat);
  const int stride = cairo_image_surface_get_stride(flat);
  const unsigned char* pixels = cairo_image_surface_get_data(flat);
  std::vector<BYTE> rows(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&rows[static_cast<size_t>(y) * width * 4], pixels + y * stride, static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) rows[(static_cast<size_t>(y) * width + x) * 4 + 3] = 0xFF;
  }
  cairo_surface_destroy(flat);
  return CreateBitmap(width, height, 1, 32, rows.data());
}

std::wstring NameKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

// A drawing made at the size asked is "<name>_<size>"; any other is scaled where it shows. An
// icon of a number is the resource named "#<number>".
HICON LoadIconOfSize(HINSTANCE module, LPCWSTR name, int size) {
  const std::wstring key = NameKey(name);
  if (size > 0) {
    const std::wstring sized = key + L"_" + std::to_wstring(size);
    if (HICON icon = Platform::LoadIconResource(module, sized.c_str())) return icon;
  }
  return Platform::LoadIconResource(module, key.c_str());
}

}  // namespace

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int, UINT flags) {
  if (type == IMAGE_ICON && name) return LoadIconOfSize(module, name, cx);
  if (type == IMAGE_CURSOR && name) {
    if ((flags & LR_SHARED) || (!module && IS_INTRESOURCE(name))) return LoadCursorW(module, name);
    return Platform::LoadCursorResource(module, name);
  }
  if (type != IMAGE_BITMAP || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static std::mutex lock;
  static std::map<std::pair<HINSTANCE, std::wstring>, HBITMAP> shared;
  std::lock_guard<std::mutex> guard(lock);
  const auto key = std::make_pair(module, NameKey(name));
  if (flags & LR_SHARED) {
    auto found = shared.find(key);
    if (found != shared.end()) return found->second;
  }
  // The resource library keeps pictures drawn for the screen as PNG: a bitmap of that name
  // in that form is taken too.
  HRSRC resource = FindResourceW(module, name, RT_BITMAP);
  const bool png = !resource && (resource = FindResourceW(module, name, L"png")) != nullptr;
  if (!resource) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  const DWORD size = SizeofResource(module, resource);
  HBITMAP bitmap = !bytes ? nullptr : png ? BitmapFromPng(bytes, size) : BitmapFromFile(bytes, size);
  if (!bitmap) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (flags & LR_SHARED) shared[key] = bitmap;
  return bitmap;
}
