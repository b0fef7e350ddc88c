#include "Platform/gdi/Fonts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "Platform/gdi/GdiObject.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

class Font : public GdiObject {
 public:
  explicit Font(FontSpec spec) : spec(std::move(spec)) {}
  FontSpec spec;
};

struct StandIn {
  const wchar_t* face;
  const char* family;
};

// Faces the system names that a Debian desktop has under other names.
const StandIn kStandIns[] = {
    {L"宋体", "Noto Serif CJK SC"},     {L"新宋体", "Noto Serif CJK SC"}, {L"SimSun", "Noto Serif CJK SC"},
    {L"NSimSun", "Noto Serif CJK SC"},  {L"黑体", "Noto Sans CJK SC"},   {L"SimHei", "Noto Sans CJK SC"},
    {L"微软雅黑", "Noto Sans CJK SC"},  {L"Microsoft YaHei", "Noto Sans CJK SC"},
    {L"Times New Roman", "Noto Serif"}, {L"Arial", "Noto Sans"},        {L"Tahoma", "Noto Sans"},
};

}  // namespace

std::string FontFamilies(const wchar_t* face) {
  std::string family = WideToUtf8(face ? face : L"");
  for (const StandIn& standIn : kStandIns) {
    if (face && wcscmp(face, standIn.face) == 0) family = standIn.family;
  }
  family.erase(std::remove(family.begin(), family.end(), ','), family.end());
  return family + (family.empty() ? "" : ",") + "Noto Sans,Noto Sans CJK SC,sans-serif";
}

bool FontSpecOf(HFONT handle, FontSpec* spec) {
  auto font = LookupHandleAs<Font>(reinterpret_cast<HANDLE>(handle));
  if (!font || !spec) return false;
  *spec = font->spec;
  return true;
}

PangoFontDescription* NewPangoFont(HFONT font) {
  FontSpec spec;
  FontSpecOf(font, &spec);  // the defaults stand for a handle that is no font
  PangoFontDescription* description = pango_font_description_new();
  const std::string families = FontFamilies(spec.face.c_str());
  pango_font_description_set_family(description, families.c_str());
  pango_font_description_set_absolute_size(description, spec.pixelHeight * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(spec.weight));
  pango_font_description_set_style(description, spec.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

}  // namespace Platform

HFONT CreateFontW(int height, int, int, int, int weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD, DWORD,
                  DWORD, DWORD, DWORD, LPCWSTR face) {
  Platform::FontSpec spec;
  spec.face = face ? face : L"";
  // A cell height includes the internal leading, which is about a fifth of it.
  spec.pixelHeight = height < 0 ? -height : height > 0 ? std::max(1, height * 4 / 5) : 16;
  spec.weight = weight > 0 ? weight : FW_NORMAL;
  spec.italic = italic != 0;
  spec.underline = underline != 0;
  spec.strikeOut = strikeOut != 0;
  return reinterpret_cast<HFONT>(Platform::RegisterHandle(std::make_shared<Platform::Font>(std::move(spec))));
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  if (!metrics) return FALSE;
  Platform::FontSpec spec;
  HFONT font = Platform::DeviceFont(dc);
  if (!font || !Platform::FontSpecOf(font, &spec)) return FALSE;
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(context, 96);
  PangoFontDescription* description = Platform::NewPangoFont(font);
  PangoFontMetrics* m = pango_context_get_metrics(context, description, nullptr);
  *metrics = TEXTMETRICW{};
  metrics->tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(m));
  metrics->tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(m));
  metrics->tmHeight = metrics->tmAscent + metrics->tmDescent;
  metrics->tmInternalLeading = std::max<LONG>(0, metrics->tmHeight - spec.pixelHeight);
  metrics->tmAveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m));
  metrics->tmMaxCharWidth = metrics->tmAveCharWidth * 2;
  metrics->tmWeight = spec.weight;
  metrics->tmItalic = spec.italic;
  metrics->tmUnderlined = spec.underline;
  metrics->tmStruckOut = spec.strikeOut;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFFFF;
  metrics->tmDefaultChar = L'?';
  metrics->tmBreakChar = L' ';
  pango_font_metrics_unref(m);
  pango_font_description_free(description);
  g_object_unref(context);
  return TRUE;
}
