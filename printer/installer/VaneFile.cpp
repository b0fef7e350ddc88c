#include "printer/installer/VaneFile.h"

#include "Common/TextUtil.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/LastError.h"
#include "printer/installer/Kernel32Dll.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// 64-bit Windows after XP redirects a 32-bit program's system folder.
bool Redirected(const TInstallEnvironment& environment) { return environment.version > L"5.1" && environment.nativeX64; }

}  // namespace

DWORD CVaneFile::CheckSource(const std::wstring& source, const std::wstring& target) {
  source_ = source;
  target_ = target;
  return Exists(SourcePath()) ? 0 : ERROR_FILE_NOT_FOUND;
}

bool CVaneFile::InSystemFolder() const {
  const size_t at = LowerText(target_).find(L"system");
  return at != std::wstring::npos && at > 0;
}

DWORD CVaneFile::PlainCopy() const {
  if (!Exists(SourcePath())) return 0;
  return CopyFileW(SourcePath().c_str(), TargetPath().c_str(), FALSE) ? 0 : GetLastError();
}

DWORD CVaneFile::PlainDelete() const {
  if (!Exists(TargetPath())) return 0;
  return DeleteFileW(TargetPath().c_str()) ? 0 : GetLastError();
}

DWORD CVaneFile::Copy(const TInstallEnvironment& environment) const {
  DWORD result = PlainCopy();
  if (!InSystemFolder() || !Redirected(environment)) return result;
  CKernel32Dll kernel;
  auto disable = kernel.Wow64DisableWow64FsRedirection();
  void* old = nullptr;
  if (!disable || !disable(&old)) return result;
  result = PlainCopy();
  auto revert = kernel.Wow64RevertWow64FsRedirection();
  if (!revert) return GetLastError();
  return revert(old) ? result : GetLastError();
}

DWORD CVaneFile::Delete(const TInstallEnvironment& environment) const {
  DWORD result = PlainDelete();
  if (!InSystemFolder() || !Redirected(environment)) return result;
  CKernel32Dll kernel;
  auto disable = kernel.Wow64DisableWow64FsRedirection();
  void* old = nullptr;
  if (!disable || !disable(&old)) return result;
  result = PlainDelete();
  if (auto revert = kernel.Wow64RevertWow64FsRedirection()) revert(old);
  return result;
}
