// The page images a document is shown as, one per document page, in order.
#pragma once

#include <string>
#include <vector>

// A picture file is its own single page image; a file that is no readable picture gives none.
std::vector<std::wstring> DocumentPageImages(const std::wstring& path);
