// Sends a file of a chat: the window is first given the outgoing file message naming the local
// path (UI::AppendMessage), the file is uploaded to the file server ([domain] file) by FTP, packed
// first when asked, and the window is then given the message naming the web form of the upload's
// address (UI::SendMessage) to send to the peer. A failure after the first message ends silently.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class CTask_SendFile : public Netlib::SimpleTask {
 public:
  void Init(HWND notify, int targetId, const std::wstring& messageId, const std::wstring& filePath, int packed);
  void DoComplete() override;

  // The file message: one XML element "file" (id, url, from, name, md5, type, size, zip), empty
  // for a missing or empty file.
  std::wstring MessageText(const std::wstring& file, const std::wstring& url) const;

 private:
  // 0 with the uploaded file's address, or a share-file code.
  // Packs the file first when asked to (the pack removed afterwards); 0 or a share-file code.
  int Upload(const std::wstring& file, std::wstring& url);
  int UploadAs(const std::wstring& upload, std::wstring& url);
  static void OnUploadProgress(double done, double total, void* task);
  void Progress(int done, int total);

  HWND notify_ = nullptr;
  std::wstring messageId_;
  int targetId_ = 0;
  int packed_ = 0;
  std::wstring filePath_;
  DWORD fileSize_ = 0;
};
