// Sends a picture of a chat: the window is first given the picture message naming the local file
// (UI::AppendMessage), the picture is re-encoded as JPEG and stored with the message web service
// ([url] quarne_api), and the window is then given the message naming the address the service
// gave (UI::SendMessage) to send to the peer. A failed upload ends the shown message with
// UI::TaskComplete whose text is the message id and whose result is kFailed. The JPEG it makes
// for the upload is its own and goes once sent; a picture copied for it goes when it failed.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class CTask_SendImage : public Netlib::SimpleTask {
 public:
  // Pictures are announced to the service at most this wide, in proportion.
  static constexpr int kMaxWidth = 480;
  static constexpr int kJpegQuality = 80;
  static constexpr int kFailed = 1;

  // `ownCopy`: the file is a copy made for this task alone.
  void Init(HWND notify, int targetId, const std::wstring& messageId, const std::wstring& path, bool ownCopy = false);
  void DoComplete() override;

  // The picture message: one XML element "image" (id, url, from, name, md5, type, size, zip),
  // empty for a missing or empty file.
  std::wstring BuildImageXml(const std::wstring& messageId, const std::wstring& path,
                             const std::wstring& address) const;
  // Re-encodes and uploads the picture; false when it cannot be read or no service is set.
  bool Upload(const std::wstring& path, std::wstring& address) const;

 private:
  void PostProgress(int done, int total) const;
  void PostFailed() const;

  HWND notify_ = nullptr;
  std::wstring path_;
  std::wstring messageId_;
  int targetId_ = 0;
  bool ownCopy_ = false;
};
