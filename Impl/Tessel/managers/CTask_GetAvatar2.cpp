#include "Tessel/managers/CTask_GetAvatar2.h"

#include <cwctype>

#include <boost/make_shared.hpp>

#include "Common/InetHttpSocket.h"
#include "Common/LogHelper.h"
#include "Common/MD5.h"
#include "Common/Paths.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

// The download is the task's own: it goes however the task ends.
struct TempFile {
  std::wstring path = MakeTempFilePath();
  ~TempFile() { DeleteFileW(path.c_str()); }
};

bool SameDigest(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t n = 0; n < a.size(); ++n) {
    if (std::towlower(a[n]) != std::towlower(b[n])) return false;
  }
  return true;
}

}  // namespace

void CTask_GetAvatar2::Init(int userId, const std::wstring& url) {
  userId_ = userId;
  url_ = url;
}

void CTask_GetAvatar2::DoExecute() {
  if (!Netlib::TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void CTask_GetAvatar2::DoComplete() { DownloadFace(url_); }

std::wstring CTask_GetAvatar2::SafeFileName(const std::wstring& account) {
  std::wstring name;
  for (wchar_t c : account) name += (c == L'/' || c == L'\\' || c == L':' || c < L' ') ? L'_' : c;
  for (size_t at = name.find(L".."); at != std::wstring::npos; at = name.find(L"..", at)) name.replace(at, 2, L"__");
  return name;
}

void CTask_GetAvatar2::DownloadFace(const std::wstring& url) {
  if (url.empty()) return;
  TempFile download;
  CInetHttpSocket http(&CTask_GetAvatar2::OnProgress);
  if (!http.GetFile(url.c_str(), download.path.c_str(), false, nullptr, -1)) return;
  if (GetFileLength(download.path.c_str()) == 0) return;
  const std::wstring digest = MD5FileHexString(download.path.c_str());

  Tessel* core = Tessel::Instance();
  const std::wstring account = SafeFileName(core->GetAccount());
  if (userId_ == core->GetUserId() && !account.empty()) {
    const std::wstring login = GetUserDataFolder(0, L"Users") + account + L".jpg";
    if (!SameDigest(digest, MD5FileHexString(login.c_str()))) CopyFaceFile(download.path, login);
  }
  const std::wstring cache = GetUserDataFolder(core->GetUserId(), L"Users") + std::to_wstring(userId_) + L".jpg";
  const std::wstring stored = CopyFaceFile(download.path, cache);
  if (stored.empty() || GetFileLength(stored.c_str()) == 0) return;
  SaveFace(userId_, stored, url);
  DebugPrintf(L"----------New Face File(%d)(%ls)-----------\r\n", userId_, stored.c_str());
}

// A database error is logged and ends only the storing: the task completes all the same.
int CTask_GetAvatar2::SaveFace(int userId, const std::wstring& path, const std::wstring& url) {
  try {
    return StoreFace(userId, path, url);
  } catch (const IBPP::Exception& e) {
    CommonMgrQuery::LogError(L"CTask_GetAvatar2::SaveFace()", e);
    return 0;
  }
}

int CTask_GetAvatar2::StoreFace(int userId, const std::wstring& path, const std::wstring& url) {
  if (GetFileLength(path.c_str()) == 0) return 0;
  const std::wstring digest = MD5FileHexString(path.c_str());
  LocalDB& db = LocalDB::Instance();
  DB::tFriendPhoto photo;
  photo.friend_id = userId;
  const bool known = db.Find(photo);
  photo.path = path;
  photo.md5code = digest;
  if (known) {
    db.Update(photo);
  } else {
    photo.url = url;
    photo.photo.clear();
    db.Insert(photo);
  }
  // Posted, never sent: the interface thread may be waiting in the shut-down for this task.
  Tessel* core = Tessel::Instance();
  if (userId == core->GetUserId()) {
    core->PostDataToSelf(boost::make_shared<UI::PersonInfoChangedT<UI::UiData>>());
    return 1;
  }
  DB::tFriend row;
  row.friend_id = userId;
  if (!db.Find(row)) return 1;
  row.avatar = path;
  db.Update(row);
  auto changed = boost::make_shared<UI::FriendInfoChangedT<UI::UiData>>();
  changed->friend_id = userId;
  core->PostDataToSelf(changed);
  return 1;
}

std::wstring CTask_GetAvatar2::CopyFaceFile(const std::wstring& source, const std::wstring& destination) {
  return CopyFileW(source.c_str(), destination.c_str(), FALSE) ? destination : std::wstring();
}

void CTask_GetAvatar2::OnProgress(int total, int received) {
  DebugPrintf(L"----------Total[%d] Complete[%d]-----------\r\n", total, received);
}
