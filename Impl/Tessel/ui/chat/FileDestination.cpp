#include "Tessel/ui/chat/FileDestination.h"

#include "Tessel/core/Tools.h"

namespace P2P {
namespace {

// The dot that starts the extension of the file name, npos without one (a leading dot starts none).
size_t ExtensionDot(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  const size_t name = slash == std::wstring::npos ? 0 : slash + 1;
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || dot <= name) return std::wstring::npos;
  return dot;
}

std::wstring WithSuffix(const std::wstring& path, const std::wstring& suffix) {
  const size_t dot = ExtensionDot(path);
  if (dot == std::wstring::npos) return path + L"(" + suffix + L")";
  return path.substr(0, dot) + L"(" + suffix + L")" + path.substr(dot);
}

}  // namespace

std::wstring NumberedDestination(const std::wstring& path, int k) {
  if (k <= 0) return path;
  return WithSuffix(path, std::to_wstring(k));
}

std::wstring LastResortDestination(const std::wstring& path) { return WithSuffix(path, CTools::CreateGuidString()); }

}  // namespace P2P
