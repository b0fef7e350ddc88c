#include "LessonSheet.h"

#include <cstdlib>
#include <vector>

#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"

namespace Gallery {

std::wstring LessonSheet(const wchar_t* heading, const wchar_t* const (&lines)[4], const wchar_t* file) {
  Gdiplus::Bitmap sheet(700, 900);
  {
    Gdiplus::Graphics g(&sheet);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const Gdiplus::Font title(L"Noto Serif", 26, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    const Gdiplus::Font body(L"Noto Serif", 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    const Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0x22, 0x22, 0x22));
    g.DrawString(heading, -1, &title, Gdiplus::RectF(60, 60, 580, 40), nullptr, &ink);
    for (int i = 0; i < 4; ++i) {
      g.DrawString(lines[i], -1, &body, Gdiplus::RectF(60, 130.0f + i * 34, 580, 30), nullptr, &ink);
    }
  }
  const char* temp = std::getenv("TMPDIR");
  const std::wstring path = Platform::Utf8ToWide(temp ? temp : "/tmp") + L"/" + file;
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  Gdiplus::GetImageEncoders(count, size, encoders.data());
  sheet.Save(path.c_str(), &encoders[0].Clsid);
  return path;
}

}  // namespace Gallery
