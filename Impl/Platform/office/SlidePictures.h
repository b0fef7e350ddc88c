// A deck's slides as pictures: the office prints the deck to PDF, and pdftoppm (Debian's
// poppler-utils) makes each page of it a PNG picture, one per slide, the first slide's first.
#pragma once

#include <string>
#include <vector>

#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PrivateFolder.h"

namespace Platform {
namespace office {

// The picture maker, "pdftoppm" from PATH; empty when the machine has none.
std::wstring PictureProgram();

// The pictures of the deck `deck` (a file in `work`), made inside `work`; none when the office or
// the picture maker failed, ran past the run limit or is missing.
std::vector<std::wstring> RenderSlides(const std::wstring& deck, PrivateFolder& work, const RunOwner& owner);

}  // namespace office
}  // namespace Platform
