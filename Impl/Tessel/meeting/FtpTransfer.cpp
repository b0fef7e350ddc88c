#include "Tessel/meeting/FtpTransfer.h"

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Guid.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/wininet/FtpTransfer.h"

namespace {

const size_t kMaxUrl = 260;

// The login of section [ftp] is the file server's: it goes only to the configured server ([domain]
// file) over ftp or ftps. Any other address, one a peer named above all, gets the anonymous login.
Platform::FtpLogin LoginFor(const std::wstring& url) {
  Platform::FtpLogin login;
  if (!Platform::IsFtpUrlOfServer(url, GetAppConfig()->GetString(L"domain", L"file", L""))) return login;
  const auto setting = [](const wchar_t* key, std::string* value) {
    const std::wstring configured = GetAppConfig()->GetString(L"ftp", key, L"");
    if (!configured.empty()) *value = Platform::WideToUtf8(configured);
  };
  setting(L"user", &login.user);
  setting(L"password", &login.password);
  return login;
}

Platform::TransferProgress Reporter(FtpProgress progress, void* context) {
  if (!progress) return nullptr;
  return [progress, context](double done, double total) { progress(done, total, context); };
}

// The extension of the file name itself, so that a dot in a folder name is not taken for one.
std::wstring NameExtension(const wchar_t* path) {
  const std::wstring name = GetFileNameFromPath(path);
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::wstring NewGuidText() {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) return std::wstring();
  wchar_t text[64];
  swprintf(text, 64, L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
           guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
           guid.Data4[7]);
  return text;
}

// Empty when no unique name can be had (reusing one would overwrite another upload) or the URL
// would not fit.
std::wstring RemoteUrl(const wchar_t* server, const wchar_t* localPath, const SYSTEMTIME& date) {
  const std::wstring guid = NewGuidText();
  if (guid.empty()) return std::wstring();
  wchar_t day[16];
  swprintf(day, 16, L"%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
  const std::wstring url =
      L"ftp://" + std::wstring(server) + L"/uploaddatadir/" + day + L"/" + guid + L"." + NameExtension(localPath);
  return url.size() < kMaxUrl ? url : std::wstring();
}

bool IsUsableFileName(const std::wstring& name) { return !name.empty() && name != L"." && name != L".."; }

}  // namespace

std::wstring FtpUploadFile(const wchar_t* server, const wchar_t* localPath, FtpProgress progress, void* context,
                           const SYSTEMTIME* date) {
  if (!server || !*server || !localPath || !*localPath) return std::wstring();
  SYSTEMTIME today{};
  if (!date) GetLocalTime(&today);
  const std::wstring remoteUrl = RemoteUrl(server, localPath, date ? *date : today);
  if (remoteUrl.empty()) return std::wstring();
  if (!Platform::FtpPutFile(remoteUrl, localPath, LoginFor(remoteUrl), Reporter(progress, context))) {
    return std::wstring();
  }
  return remoteUrl;
}

std::wstring FtpDownloadFile(const wchar_t* url, FtpProgress progress, void* context) {
  if (!url || !*url) return std::wstring();
  const std::wstring name = GetFileNameFromPath(url);
  const std::wstring folder = GetTempFolder();
  if (!IsUsableFileName(name) || folder.empty()) return std::wstring();
  const std::wstring localPath = folder + name;
  const Platform::FtpLogin login = LoginFor(url);
  // 0 when the server tells no size (a web server's answer without a length): then the file is
  // whatever the transfer brings to the end, and no copy from before can be known for it.
  const double size = Platform::RemoteFileSize(url, login);
  // A copy there from before serves only while it is as long as the server's file: a file of the
  // same name from elsewhere, or a stale one, is fetched again.
  if (size > 0 && static_cast<double>(GetFileLength(localPath.c_str())) == size) return localPath;
  // Written under a staging name, so a broken transfer never passes for the cached file.
  const std::wstring staging = localPath + L".part";
  if (Platform::FtpGetFile(url, staging, size, login, Reporter(progress, context)) &&
      MoveFileExW(staging.c_str(), localPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return localPath;
  }
  DeleteFileW(staging.c_str());
  return std::wstring();
}
