#include "Tessel/ui/chat/FileDestination.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Kernel.h"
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

std::wstring PlaceReceivedFile(const std::wstring& temporary, const std::wstring& chosen) {
  for (int k = 0; k <= kNumberedAttempts + 1; ++k) {
    const std::wstring target = k <= kNumberedAttempts ? NumberedDestination(chosen, k) : LastResortDestination(chosen);
    if (MoveFileExW(temporary.c_str(), target.c_str(), 0) ||
        (GetLastError() != ERROR_ALREADY_EXISTS &&
         CopyFileExW(temporary.c_str(), target.c_str(), nullptr, nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS))) {
      DeleteFileW(temporary.c_str());
      return target;
    }
    CLogHelper::Log(8, L"CFileView::OnFileComplete()", L"Move File Failed(%d)-Retry![%ls -> %ls]",
                    static_cast<int>(GetLastError()), temporary.c_str(), target.c_str());
  }
  DeleteFileW(temporary.c_str());
  return std::wstring();
}

}  // namespace P2P
