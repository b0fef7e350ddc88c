#include "Tessel/managers/FileUrls.h"

#include <algorithm>

#include "Common/TextUtil.h"

namespace {

const WORD kFtpPort = 21;

bool IsFetchedScheme(const std::wstring& scheme) { return scheme == L"http" || scheme == L"https" || scheme == L"ftp"; }

}  // namespace

bool ParseFileUrl(const std::wstring& text, FileUrl& url) {
  // The authority is checked as the split reads the text: up to a NUL (a link holds none), and
  // with its backslashes taken for slashes.
  std::wstring slashed = text;
  std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
  // Without a scheme of its own an address would be taken for a web host, "C:\..." for host "c".
  const size_t mark = slashed.find(L"://");
  if (mark == std::wstring::npos || text.find(L'\0') != std::wstring::npos) return false;
  if (!SplitUrl(text.c_str(), url.host, url.path, url.port, url.scheme)) return false;
  const std::wstring authority = slashed.substr(mark + 3, slashed.find(L'/', mark + 3) - (mark + 3));
  url.portWritten = authority.find(L':') != std::wstring::npos;
  if (url.portWritten && url.port == 0) return false;
  if (!url.portWritten) url.port = url.scheme == L"https" ? 443 : url.scheme == L"ftp" ? kFtpPort : 80;
  return IsFetchedScheme(url.scheme) && !url.host.empty() && authority.find(L'@') == std::wstring::npos;
}

std::wstring FormatUrl(const FileUrl& url) {
  std::wstring text = url.scheme + L"://" + url.host;
  if (url.portWritten) text += L":" + std::to_wstring(url.port);
  return text + url.path;
}

std::wstring WebFormOfUrl(const std::wstring& text) {
  FileUrl url;
  if (!ParseFileUrl(text, url)) return std::wstring();
  return url.scheme == L"ftp" ? FileServerForm(url, L"http") : FormatUrl(url);
}

std::wstring FileServerForm(FileUrl url, const std::wstring& scheme) {
  url.scheme = scheme;
  if (url.port == kFtpPort) url.portWritten = false;
  return FormatUrl(url);
}
