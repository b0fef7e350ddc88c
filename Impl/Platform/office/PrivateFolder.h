// A folder of one piece of office work: made fresh under the temporary folder, readable by the
// user alone, and removed with everything in it when the object goes. The office's profile, the
// copies it reads and what it writes stay inside, under names of the area's own choosing, so no
// outside name ever reaches the office's command line.
#pragma once

#include <string>

namespace Platform {
namespace office {

class PrivateFolder {
 public:
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  // With a trailing '/'; empty when the folder could not be made.
  const std::wstring& Path() const { return path_; }
  // A new sub-folder "<name>-<n>/" (n counts up within this folder), empty on failure.
  std::wstring NewFolder(const std::wstring& name);
  // Copies `source` in as `name`; its path, empty when the source cannot be read.
  std::wstring CopyIn(const std::wstring& source, const std::wstring& name);

 private:
  std::wstring path_;
  int made_ = 0;
};

// The file's extension in lower case without its dot ("pptx"), empty when it has none or one that
// is not a plain short run of letters and digits.
std::wstring PlainExtension(const std::wstring& path);
// Puts a copy of `from` at `to` whole or not at all: a reader never sees a half-written file. An
// existing `to` is replaced only with `replace`; false when it is not placed.
bool PlaceCopy(const std::wstring& from, const std::wstring& to, bool replace);
// A path the caller gave relative to its own folder, made absolute.
std::wstring AbsolutePath(const std::wstring& path);
// Whether the path names a regular file that is not empty.
bool HasContent(const std::wstring& path);
// Removes a folder with everything in it, following no link.
void RemoveTree(const std::wstring& folder);

}  // namespace office
}  // namespace Platform
