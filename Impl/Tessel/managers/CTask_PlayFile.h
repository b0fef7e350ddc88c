// Makes a file of a chat message present in the user's message folder and hands its path to the
// window that wants to open it (UI::PlayFile). A copy whose digest matches is used as it is;
// otherwise the file is fetched from its address into the temporary folder (packed files are
// unpacked) and checked against the digest again. A file already there under the local name is
// never replaced: the fetched copy takes the name with " (2)", " (3)"... before its extension.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class CTask_PlayFile : public Netlib::SimpleTask {
 public:
  // On the user-interface thread. A ".wxr" item opens its web address in the user's browser;
  // any other starts a task at once.
  static void Start(HWND notify, const std::wstring& itemId, const std::wstring& url, const std::wstring& localPath,
                    const std::wstring& digest, int packed);

  void Init(HWND notify, const std::wstring& itemId, const std::wstring& url, const std::wstring& localPath,
            const std::wstring& digest, int packed);
  void DoComplete() override;

 private:
  std::wstring PresentCopy() const;
  // The path to open, empty when no copy with the expected digest could be had.
  std::wstring Fetch();
  bool Download(const std::wstring& target);
  // The downloaded file unpacked or copied to the local path; empty on failure.
  std::wstring Deliver(const std::wstring& target);
  bool HasExpectedDigest(const std::wstring& path) const;
  void Progress(int done, int total);

  std::wstring url_;
  std::wstring localPath_;
  std::wstring itemId_;
  std::wstring digest_;
  int packed_ = 0;
  HWND notify_ = nullptr;
};
