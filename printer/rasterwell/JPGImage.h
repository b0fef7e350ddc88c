// JPEG pages.
#pragma once

#include <string>

#include "Platform/vcl/Graphics.h"

// The quality the page is written at: `quality` held to 25..90.
int JpegQualityOf(int quality);

// Writes the page at that quality. When the picture cannot be made or written, its text is shown
// in a message box and the run goes on; a file that cannot be created raises as streams do.
void SaveJpegFile(const Vcl::TBitmap& page, const std::wstring& path, int quality);
