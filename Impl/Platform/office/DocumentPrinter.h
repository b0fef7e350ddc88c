// Printing a document as the virtual printer would: the office prints it to PDF, the picture
// converter (ghostscript, in its safe mode) turns the pages into one multi-page TIFF file, which
// is placed in the printer's folder under the document's name, never over a file that is there.
#pragma once

#include <string>

namespace Platform {
namespace office {

// The TIFF file's path in `folder` (trailing '/'), empty when the document could not be printed.
std::wstring PrintToPages(const std::wstring& document, const std::wstring& folder);

}  // namespace office
}  // namespace Platform
