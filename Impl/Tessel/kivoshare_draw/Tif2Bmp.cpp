#include "Tessel/kivoshare_draw/Tif2Bmp.h"

#include <cwctype>

#include "Common/Paths.h"
#include "Platform/imgkit/CxImage.h"

std::shared_ptr<CTif2Bmp> CTif2Bmp::Instance() {
  static std::shared_ptr<CTif2Bmp> converter = std::make_shared<CTif2Bmp>();
  return converter;
}

int CTif2Bmp::KindOf(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos) return -1;
  std::wstring extension = path.substr(dot + 1);
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  if (extension == L"png") return CXIMAGE_FORMAT_PNG;
  if (extension == L"tif" || extension == L"tiff") return CXIMAGE_FORMAT_TIF;
  if (extension == L"bmp") return CXIMAGE_FORMAT_BMP;
  if (extension == L"jpg" || extension == L"jpeg") return CXIMAGE_FORMAT_JPG;
  return -1;
}

std::wstring CTif2Bmp::PageImagePath(const std::wstring& folder, const std::wstring& source, int page) {
  std::wstring base = GetFileNameFromPath(source.c_str());
  base = base.substr(0, base.find(L'.'));
  wchar_t number[16];
  swprintf(number, 16, L"_%03d.bmp", page);
  return folder + base + number;
}

std::vector<std::wstring> CTif2Bmp::Convert() {
  const int kind = KindOf(path_);
  if (kind == -1) return {};
  if (kind == CXIMAGE_FORMAT_BMP) return {path_};
  if (path_.empty()) return {};
  const std::wstring folder = GetTempFolder(L"vaneprint");
  if (kind == CXIMAGE_FORMAT_TIF) return ConvertPages(folder);
  std::vector<std::wstring> pages;
  CxImage picture;
  const std::wstring target = PageImagePath(folder, path_, 1);
  if (picture.Load(path_.c_str(), static_cast<DWORD>(kind)) && picture.Save(target.c_str(), CXIMAGE_FORMAT_BMP)) {
    pages.push_back(target);
  }
  return pages;
}

std::vector<std::wstring> CTif2Bmp::ConvertPages(const std::wstring& folder) {
  std::vector<std::wstring> pages;
  CxImage document;
  document.Load(path_.c_str(), CXIMAGE_FORMAT_TIF);
  const long count = document.GetNumFrames();
  for (long frame = 0; frame < count; ++frame) {
    document.SetFrame(frame);
    if (!document.Load(path_.c_str(), CXIMAGE_FORMAT_TIF)) continue;
    CxImage page;
    const std::wstring target = PageImagePath(folder, path_, static_cast<int>(frame + 1));
    if (page.Copy(document, true, true, true) && page.Save(target.c_str(), CXIMAGE_FORMAT_BMP)) pages.push_back(target);
  }
  return pages;
}
