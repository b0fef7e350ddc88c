// Where the files of an update land. The names come from the manifest, so each is checked before
// anything is written: a file lands only inside the installation folder, staged and downloaded
// copies only as plain names inside their own folders.
#pragma once

#include <string>

namespace Updrift {

// A name of one file: not empty, not "." or "..", without a separator or a control character.
bool IsPlainName(const std::wstring& name);
// The installation folder + the entry's folder (backslashes as separators, a trailing one or
// none) + its file name, normalised; false when the folder is absolute, names a drive or climbs
// with "..", when the name is not plain, or when the result is not below the installation folder.
bool TargetPath(const std::wstring& installFolder, const std::wstring& folder, const std::wstring& name,
                std::wstring& target);

}  // namespace Updrift
