#include "Tessel/managers/CTask_PlayFile.h"

#include <boost/make_shared.hpp>

#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/InetHttpSocket.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Common/ReceivedFiles.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Shell.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/FileUrls.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef Netlib::TaskImpl<CTask_PlayFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> PlayFileTask;

// The URL's own host while it resolves, else the first fall-back host of the settings that does
// (none by default); the URL's own host when none resolves.
std::wstring ReachableHost(const FileUrl& url) {
  std::vector<std::wstring> hosts = {url.host};
  std::vector<std::wstring> fallbacks;
  SplitString(GetAppConfig()->GetString(L"config", L"fallback_hosts"), L'|', fallbacks);
  for (const std::wstring& host : fallbacks)
    if (!host.empty()) hosts.push_back(host);
  for (const std::wstring& host : hosts) {
    Netlib::SocketAddress address;
    if (NetHelper::ParseAddressW((host + L":" + std::to_wstring(url.port)).c_str(), &address)) return host;
  }
  return url.host;
}

}  // namespace

void CTask_PlayFile::Start(HWND notify, const std::wstring& itemId, const std::wstring& url,
                           const std::wstring& localPath, const std::wstring& digest, int packed) {
  if (SameTextNoCase(GetFileExtension(localPath.c_str()), L"wxr")) {
    // A page for the browser, named by another user: only a web address, opened as it came.
    FileUrl web;
    if (ParseFileUrl(url, web) && web.scheme != L"ftp") ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, 1);
    return;
  }
  PlayFileTask* task = new PlayFileTask();
  task->Init(notify, itemId, url, localPath, digest, packed);
  task->Execute(0);
}

void CTask_PlayFile::Init(HWND notify, const std::wstring& itemId, const std::wstring& url,
                          const std::wstring& localPath, const std::wstring& digest, int packed) {
  notify_ = notify;
  itemId_ = itemId;
  url_ = url;
  localPath_ = localPath;
  digest_ = digest;
  packed_ = packed;
}

void CTask_PlayFile::DoComplete() {
  Progress(1, 100);
  auto event = boost::make_shared<UI::PlayFileT<UI::UiData>>();
  event->item_id = itemId_;
  const std::wstring present = PresentCopy();
  event->path = present.empty() ? Fetch() : present;
  Tessel::Instance()->PostData(notify_, event);
}

bool CTask_PlayFile::HasExpectedDigest(const std::wstring& path) const {
  return GetFileLength(path.c_str()) > 0 && SameTextNoCase(MD5FileHexString(path.c_str()), digest_);
}

// The local name, or one of its numbered forms, already holding the file.
std::wstring CTask_PlayFile::PresentCopy() const {
  const std::wstring folder = GetParentFolder(localPath_.c_str()) + L"/";
  const std::wstring name = GetFileNameFromPath(localPath_.c_str());
  for (int n = 1;; ++n) {
    const std::wstring path = folder + NumberedFileName(name, n);
    if (!FileExists(path.c_str())) return std::wstring();
    if (HasExpectedDigest(path)) return path;
  }
}

std::wstring CTask_PlayFile::Fetch() {
  const std::wstring folder = GetTempFolder();
  const std::wstring name = GetFileNameFromPath(url_.c_str());
  FileUrl url;
  if (!ParseFileUrl(url_, url) || folder.empty() || name.empty() || name == L"." || name == L"..") {
    return std::wstring();
  }
  const std::wstring target = folder + name + (packed_ ? L".zip" : L"");
  // A copy in the temporary folder serves again only when what it gives has the right digest; a
  // stale or damaged one is fetched once more.
  bool cached = GetFileLength(target.c_str()) > 0;
  for (;;) {
    if (!cached && !Download(target)) return std::wstring();
    const std::wstring path = Deliver(target);
    if (!path.empty() && (digest_.empty() || HasExpectedDigest(path))) return path;
    DeleteFileW(target.c_str());
    if (!path.empty()) DeleteFileW(path.c_str());
    if (!cached) return std::wstring();
    cached = false;
  }
}

bool CTask_PlayFile::Download(const std::wstring& target) {
  FileUrl url;
  ParseFileUrl(url_, url);
  url.host = ReachableHost(url);
  const std::wstring web = WebFormOfUrl(FormatUrl(url));
  CInetHttpSocket http([this](int total, int received) {
    if (total > 0 && received > 0) Progress(received, total);
  });
  return http.GetFile(web.c_str(), target.c_str(), false, nullptr, -1);
}

// A file of the same name that is there already is never replaced: the copy takes the next
// free numbered name.
std::wstring CTask_PlayFile::Deliver(const std::wstring& target) {
  if (target == localPath_) return target;
  std::wstring out =
      UniqueFilePath(GetParentFolder(localPath_.c_str()) + L"/", GetFileNameFromPath(localPath_.c_str()));
  if (packed_) return UnpackReceivedFile(target, out) == 0 ? out : std::wstring();
  return CopyFileW(target.c_str(), out.c_str(), TRUE) ? out : std::wstring();
}

void CTask_PlayFile::Progress(int done, int total) {
  auto event = boost::make_shared<UI::TaskProgressT<UI::UiData>>();
  event->msg_id = itemId_;
  event->done = done;
  event->total = total;
  Tessel::Instance()->PostData(notify_, event);
}
