// What the registration writes: the loader's desktop entry and the user's default-application
// list (mimeapps.list) without it.
#pragma once

#include <string>

namespace Platform {
namespace kivocom {

extern const char kEntryName[];  // "kivo-loader.desktop"
extern const char kSchemeType[];  // "x-scheme-handler/kivo"

// The entry's text for the loader at `loaderPath`.
std::string DesktopEntry(const std::wstring& loaderPath);
// The list's text with `entry` taken out of the lines for `type` (a line left without any
// application goes); the rest as it was.
std::string WithoutHandler(const std::string& mimeApps, const std::string& type, const std::string& entry);

}  // namespace kivocom
}  // namespace Platform
