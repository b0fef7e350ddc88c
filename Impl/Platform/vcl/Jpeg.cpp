#include "Platform/vcl/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/LastError.h"
#include "Platform/vcl/SysUtils.h"

namespace Vcl {
namespace {

struct Failure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  Failure* failure = reinterpret_cast<Failure*>(info->err);
  (*info->err->format_message)(info, failure->text);
  std::longjmp(failure->jump, 1);
}

// The encoder over the prepared rows; false with the library's text in failure->text. Only plain
// data lives in this frame, which the library's error leaves by a long jump.
bool Encode(std::FILE* file, const BYTE* rgb, int width, int height, int quality, Failure* failure) {
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&failure->manager);
  failure->manager.error_exit = &OnError;
  if (setjmp(failure->jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

void TJPEGImage::SaveToFile(const std::wstring& path) const {
  const int width = bitmap_.Width(), height = bitmap_.Height();
  if (width <= 0 || height <= 0) throw EInvalidGraphic(L"JPEG error: the picture is empty");
  std::vector<BYTE> rgb(static_cast<size_t>(width) * height * 3);
  BYTE* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, to += 3) {
      const RGBQUAD& colour = bitmap_.Palette()[bitmap_.IsWhite(x, y) ? 1 : 0];
      to[0] = colour.rgbRed;
      to[1] = colour.rgbGreen;
      to[2] = colour.rgbBlue;
    }
  }
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) {
    throw EFCreateError(L"Cannot create file \"" + path + L"\": " +
                        SysErrorMessage(Platform::ErrorFromErrno(errno)));
  }
  Failure failure{};
  const bool written = Encode(file, rgb.data(), width, height, std::clamp(CompressionQuality, 1, 100), &failure);
  const bool closed = std::fclose(file) == 0;
  if (!written) throw EInvalidGraphic(L"JPEG error: " + Platform::Utf8ToWide(failure.text));
  if (!closed) throw EWriteError(L"Stream write error");
}

}  // namespace Vcl
