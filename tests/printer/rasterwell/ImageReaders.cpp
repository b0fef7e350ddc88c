#include "ImageReaders.h"

#include <tiffio.h>
#include <png.h>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace TestImages {
namespace {

std::string g_tiffError;
// The directory's T4Options and T6Options are unknown to libtiff outside the fax codecs.
const bool g_quiet = [] {
  TIFFSetWarningHandler(nullptr);
  return true;
}();

void OnTiffError(const char*, const char* format, va_list arguments) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  g_tiffError += text;
  g_tiffError += "\n";
}

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

}  // namespace

Pixels PixelsOf(const Vcl::TBitmap& page) {
  Pixels out;
  out.width = page.Width();
  out.height = page.Height();
  for (int y = 0; y < page.Height(); ++y) {
    std::vector<bool> row(static_cast<size_t>(page.Width()));
    for (int x = 0; x < page.Width(); ++x) row[static_cast<size_t>(x)] = !page.IsWhite(x, y);
    out.black.push_back(row);
  }
  return out;
}

bool ReadTiff(const std::string& path, int directory, Pixels* out, std::string* error) {
  g_tiffError.clear();
  TIFFSetErrorHandler(&OnTiffError);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  bool ok = tiff && TIFFSetDirectory(tiff, static_cast<tdir_t>(directory));
  uint32_t width = 0, height = 0;
  uint16_t photometric = 0;
  if (ok) {
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    *out = Pixels{static_cast<int>(width), static_cast<int>(height), {}};
    std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(tiff)));
    for (uint32_t y = 0; ok && y < height; ++y) {
      ok = TIFFReadScanline(tiff, line.data(), y, 0) == 1;
      std::vector<bool> row(width);
      for (uint32_t x = 0; x < width; ++x) {
        const bool set = (line[x / 8] >> (7 - x % 8)) & 1;
        row[x] = photometric == PHOTOMETRIC_MINISWHITE ? set : !set;
      }
      out->black.push_back(row);
    }
  }
  if (tiff) TIFFClose(tiff);
  if (error) *error = g_tiffError;
  return ok && g_tiffError.empty();
}

int TiffDirectories(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return 0;
  const int count = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return count;
}

bool ReadJpeg(const std::string& path, Jpeg* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = &OnJpegError;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  out->width = static_cast<int>(info.image_width);
  out->height = static_cast<int>(info.image_height);
  out->components = info.num_components;
  out->luminanceTable.clear();
  if (JQUANT_TBL* table = info.quant_tbl_ptrs[0]) {
    out->luminanceTable.assign(table->quantval, table->quantval + DCTSIZE2);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return true;
}

bool ReadPng(const std::string& path, Png* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out->width = static_cast<int>(png_get_image_width(png, info));
  out->height = static_cast<int>(png_get_image_height(png, info));
  out->bitDepth = png_get_bit_depth(png, info);
  out->colourType = png_get_color_type(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) out->texts.emplace_back(texts[i].key, texts[i].text ? texts[i].text : "");
  const size_t rowBytes = png_get_rowbytes(png, info);
  out->rgb.assign(rowBytes * static_cast<size_t>(out->height), 0);
  for (int y = 0; y < out->height; ++y) png_read_row(png, &out->rgb[static_cast<size_t>(y) * rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
  return value;
}

uint16_t U16At(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) | static_cast<uint8_t>(bytes.at(at + 1)) << 8);
}

}  // namespace TestImages
