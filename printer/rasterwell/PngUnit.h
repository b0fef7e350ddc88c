// PNG pages, through the PNG library "vanepng": RGB at 8 bits per channel, with a text chunk
// that names the program.
#pragma once

#include <string>

#include "Platform/vcl/Graphics.h"

// Raises Vcl::Exception "Error Opening File <path>!" when the file cannot be opened and
// "Error Writing PNG File!" when the library fails while writing.
void SavePngFile(const Vcl::TBitmap& page, const std::wstring& path);
