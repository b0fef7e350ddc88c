// How figures write numbers, colours and texts into their `object` elements and read them back:
// reals as "%f" in the C locale whatever the process's locale, colours as "#rrggbb", texts as
// UTF-8.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

class TiXmlElement;

namespace DRAW_SHAPE {

std::string xml_real(double value);
// Lenient: a text that is no number reads as 0.
double read_real(const char* text);
// Strict: false for a text that is no number or lies outside the single-precision range.
bool read_float(const std::string& text, float* value);
std::string xml_color(COLORREF color);
// Black for a text that is no colour.
COLORREF read_color(const char* text);
// The attribute as an integer or unsigned id, when present.
bool read_int(const TiXmlElement* element, const char* name, int* value);
bool read_ulong(const TiXmlElement* element, const char* name, ULONG* value);
void write_ulong(TiXmlElement* element, const char* name, ULONG value);

}  // namespace DRAW_SHAPE
