// The picture an object embedded from a file shows.
#pragma once

#include <string>

#include "Platform/gdi/Gdi.h"

namespace Platform {

// A picture file as its picture, any other file as a document sheet with the file's name; null
// for a missing or empty file or a path that is no file. The caller frees it.
HBITMAP FilePicture(const std::wstring& path);

}  // namespace Platform
