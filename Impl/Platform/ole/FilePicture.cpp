#include "Platform/ole/FilePicture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/kernel/CodePages.h"

namespace Platform {
namespace {

// Larger pictures are scaled down to this on their longer side: a message box holds them.
constexpr int kLargestSide = 480;
constexpr int kSheetWidth = 120, kSheetHeight = 92;
constexpr size_t kShownName = 18;

// The pixels of a loaded picture as 32-bit rows top down, blended on white where it is clear.
HBITMAP FromPixbuf(GdkPixbuf* loaded) {
  int width = gdk_pixbuf_get_width(loaded), height = gdk_pixbuf_get_height(loaded);
  GdkPixbuf* pixbuf = loaded;
  if (std::max(width, height) > kLargestSide) {
    const double scale = static_cast<double>(kLargestSide) / std::max(width, height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    pixbuf = gdk_pixbuf_scale_simple(loaded, width, height, GDK_INTERP_BILINEAR);
    if (!pixbuf) return nullptr;
  }
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<BYTE> rows(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* in = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      const int a = alpha ? in[3] : 255;
      BYTE* out = &rows[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) out[2 - c] = static_cast<BYTE>((in[c] * a + 255 * (255 - a)) / 255);
      out[3] = 255;
    }
  }
  if (pixbuf != loaded) g_object_unref(pixbuf);
  return CreateBitmap(width, height, 1, 32, rows.data());
}

// A sheet with a folded corner and the file's name under it, as a document shows in a message.
HBITMAP DocumentSheet(const std::wstring& path) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP sheet = CreateCompatibleBitmap(dc, kSheetWidth, kSheetHeight);
  HGDIOBJ oldBitmap = SelectObject(dc, reinterpret_cast<HGDIOBJ>(sheet));
  const RECT all{0, 0, kSheetWidth, kSheetHeight};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  HPEN pen = CreatePen(0, 1, RGB(120, 130, 145));
  HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
  HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(white));
  Rectangle(dc, 44, 8, 76, 50);
  MoveToEx(dc, 66, 8, nullptr);
  LineTo(dc, 76, 18);
  for (int line = 24; line <= 42; line += 6) {
    MoveToEx(dc, 50, line, nullptr);
    LineTo(dc, 70, line);
  }
  const size_t slash = path.find_last_of(L"/\\");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (name.size() > kShownName) name = name.substr(0, kShownName - 1) + L"\u2026";
  HFONT font = CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Noto Sans");
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
  SIZE size{};
  GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
  SetTextColor(dc, RGB(40, 48, 60));
  SetBkColor(dc, RGB(255, 255, 255));
  TextOutW(dc, std::max(0, (kSheetWidth - static_cast<int>(size.cx)) / 2), 62, name.c_str(), static_cast<int>(name.size()));
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  DeleteObject(reinterpret_cast<HGDIOBJ>(font));
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  DeleteObject(reinterpret_cast<HGDIOBJ>(white));
  DeleteDC(dc);
  return sheet;
}

}  // namespace

HBITMAP FilePicture(const std::wstring& path) {
  const std::string file = WideToUtf8(path);
  struct stat info {};
  if (file.empty() || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return nullptr;
  if (GdkPixbuf* loaded = gdk_pixbuf_new_from_file(file.c_str(), nullptr)) {
    HBITMAP picture = FromPixbuf(loaded);
    g_object_unref(loaded);
    if (picture) return picture;
  }
  return DocumentSheet(path);
}

}  // namespace Platform
