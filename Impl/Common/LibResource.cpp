#include "Common/LibResource.h"

#include <string>

#include "Platform/resources/Resources.h"

namespace {

const size_t kLongestName = 99;

std::unique_ptr<CLibResource>& Instance() {
  static std::unique_ptr<CLibResource> library;
  return library;
}

}  // namespace

CLibResource::Data CLibResource::LoadFileResource(const wchar_t* fileName) const {
  if (!module_ || !fileName) return Data();
  const std::wstring name(fileName);
  const size_t dot = name.rfind(L'.');
  if (name.size() > kLongestName || dot == std::wstring::npos) return Data();
  // A null module would search the program itself, so only the loaded library is asked.
  HRSRC found = FindResourceW(module_, name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
  if (!found) return Data();
  Data data;
  data.bytes = LockResource(LoadResource(module_, found));
  data.size = SizeofResource(module_, found);
  return data;
}

CLibResource* GetLibResource() { return Instance().get(); }

void SetLibResource(std::unique_ptr<CLibResource> library) { Instance() = std::move(library); }
