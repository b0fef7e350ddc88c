#include "printer/rasterwell/PngUnit.h"

#include <csetjmp>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/vanepng/vanepng.h"
#include "Platform/vcl/SysUtils.h"

namespace {

char kTextKey[] = "Software";
char kTextValue[] = "Rasterwell";

// Steps of the library that fail by a long jump; only plain data lives in this frame.
bool WriteImage(png_structp png, png_FILE_p file, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  png_infop info = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  info = png_create_info_struct(png);
  if (!info) png_error(png, "no memory");
  png_init_io(png, file);
  png_set_write_status_fn(png, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = kTextKey;
  text.text = kTextValue;
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_write_flush(png);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void SavePngFile(const Vcl::TBitmap& page, const std::wstring& path) {
  BITMAPINFOHEADER header{};
  std::vector<BYTE> dib;
  Vcl::GetDIB24(page, &header, &dib);
  const size_t width = static_cast<size_t>(header.biWidth), height = static_cast<size_t>(header.biHeight);
  const size_t dibRow = (width * 3 + 3) / 4 * 4;
  // Red, green, blue, top row first.
  std::vector<png_byte> pixels(width * height * 3);
  std::vector<png_bytep> rows(height);
  for (size_t y = 0; y < height; ++y) {
    const BYTE* from = &dib[(height - 1 - y) * dibRow];
    png_bytep to = &pixels[y * width * 3];
    rows[y] = to;
    for (size_t x = 0; x < width; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  png_FILE_p file = png_open_file(Platform::WideToUtf8(path).c_str(), "wb");
  if (!file) throw Vcl::Exception(L"Error Opening File " + path + L"!");
  // The library refuses a version text other than its own; then nothing is written, and the
  // empty file is reported rather than taken for a page.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    png_close_file(file);
    throw Vcl::Exception(L"Error Writing PNG File!");
  }
  const bool written = WriteImage(png, file, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                                  rows.data());
  const bool closed = png_close_file(file) == 0;
  if (!written || !closed) throw Vcl::Exception(L"Error Writing PNG File!");
}
