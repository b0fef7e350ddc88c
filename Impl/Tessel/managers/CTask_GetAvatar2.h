// The avatar task: on an engine worker, downloads a user's picture into the avatar cache,
// records it in tFriendPhoto and on the friend's row, and tells the windows. The own picture
// also refreshes the copy the login window shows.
#pragma once

#include <string>

#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"

class MsgrMgr;

class CTask_GetAvatar2 : public Netlib::TaskBase {
 public:
  void Init(int userId, const std::wstring& url);
  void DoExecute() override;
  void DoComplete() override;

  void DownloadFace(const std::wstring& url);
  // 0 when the file is missing or empty or the database fails (logged), else 1 once it is
  // recorded.
  int SaveFace(int userId, const std::wstring& path, const std::wstring& url);
  // The destination, or the empty text when the copy failed.
  static std::wstring CopyFaceFile(const std::wstring& source, const std::wstring& destination);
  static void OnProgress(int total, int received);

  // The account as a file name: separators and ".." made harmless, so a typed account cannot
  // name a file outside the login pictures' folder.
  static std::wstring SafeFileName(const std::wstring& account);

 private:
  int StoreFace(int userId, const std::wstring& path, const std::wstring& url);

  int userId_ = 0;
  std::wstring url_;
  Netlib::CompletionRecord record_{};
};

typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_GetAvatar2>, MsgrMgr, Netlib::NullOwnerCanceled<MsgrMgr>>
    GetAvatar2Task;
