#include "Tessel/kivoshare_draw/ShapeXml.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"

namespace DRAW_SHAPE {

std::string xml_real(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(6);
  out << value;
  return out.str();
}

double read_real(const char* text) {
  if (!text) return 0;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  return in.fail() || !std::isfinite(value) ? 0 : value;
}

bool read_float(const std::string& text, float* value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double wide = 0;
  in >> wide;
  if (in.fail() || !std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  *value = static_cast<float>(wide);
  return true;
}

std::string xml_color(COLORREF color) { return Platform::WideToUtf8(ColorToHtml(color)); }

COLORREF read_color(const char* text) {
  if (!text) return 0;
  return ColorFromHtml(Platform::Utf8ToWide(text).c_str());
}

bool read_int(const TiXmlElement* element, const char* name, int* value) {
  const char* text = element->Attribute(name);
  if (!text) return false;
  *value = std::atoi(text);
  return true;
}

bool read_ulong(const TiXmlElement* element, const char* name, ULONG* value) {
  const char* text = element->Attribute(name);
  if (!text) return false;
  *value = static_cast<ULONG>(std::strtoul(text, nullptr, 10));
  return true;
}

void write_ulong(TiXmlElement* element, const char* name, ULONG value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
  element->SetAttribute(name, text);
}

}  // namespace DRAW_SHAPE
