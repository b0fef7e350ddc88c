#include "Tessel/ui/framework/PageData.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "Common/FileReader.h"
#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/ResourceHost.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tools.h"

namespace htmlayout {

namespace {

namespace fs = std::filesystem;

const wchar_t kFileScheme[] = L"file://";

// Symbolic links and "." / ".." resolved, so a path can be compared by its components.
fs::path Normalised(const std::wstring& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(fs::path(Platform::WideToUtf8(path)), error);
  return error ? fs::path() : result;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  if (path.empty() || folder.empty()) return false;
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing separator of a folder
    if (p == path.end() || *p != *f) return false;
  }
  return p != path.end();
}

bool ReadWhole(const std::wstring& path, std::vector<BYTE>& bytes) {
  Common::CFileReader reader;
  const int size = reader.Open(path.c_str());
  if (size <= 0) return false;
  bytes.resize(static_cast<size_t>(size));
  return reader.Read(bytes.data(), size, 0) == size;
}

}  // namespace

bool ServeLibraryResource(HWND window, LPNMHL_LOAD_DATA request) {
  CLibResource* library = GetLibResource();
  return library && library->GetModule() && serve_resource(library->GetModule(), window, request);
}

std::wstring AllowedPagePicture(const std::wstring& url) {
  if (url.compare(0, wcslen(kFileScheme), kFileScheme) != 0) return std::wstring();
  const std::wstring path = url.substr(wcslen(kFileScheme));
  if (CTools::IsImageFile(path.c_str()) == 0) return std::wstring();
  const fs::path normal = Normalised(path);
  if (!IsInside(normal, Normalised(GetDocumentsFolder()))) return std::wstring();
  return Platform::Utf8ToWide(normal.string());
}

LRESULT ServePageData(HWND window, LPNMHL_LOAD_DATA request) {
  if (ServeLibraryResource(window, request)) return LOAD_OK;
  const std::wstring uri = request->uri ? request->uri : L"";
  if (uri.compare(0, wcslen(kFileScheme), kFileScheme) != 0) return LOAD_OK;
  const std::wstring path = AllowedPagePicture(uri);
  std::vector<BYTE> bytes;
  if (path.empty() || !ReadWhole(path, bytes)) return LOAD_DISCARD;
  HTMLayoutDataReady(window, request->uri, bytes.data(), static_cast<DWORD>(bytes.size()));
  return LOAD_OK;
}

}  // namespace htmlayout
