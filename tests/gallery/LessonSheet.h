// A printed lesson page of the gallery's own: a white sheet with a heading and four lines of text,
// written as a PNG file in the temporary folder, for the windows that show a shared document.
#pragma once

#include <string>

namespace Gallery {

// The file's path; `file` is its name in the temporary folder.
std::wstring LessonSheet(const wchar_t* heading, const wchar_t* const (&lines)[4], const wchar_t* file);

}  // namespace Gallery
