// Fetches a file that a member shared (by FTP, else over the web, up to three rounds) into the
// temporary folder, unpacks a packed one, and reports it with UI::SharePage.
#pragma once

#include <string>

#include "Tessel/managers/CSharePageTask.h"

class CTask_GetFile : public CSharePageTask {
 public:
  // False when the address is not one to fetch (http, https or ftp with a host and a path).
  bool Init(HWND notify, int value1, int value2, int value3, const std::wstring& url);
  void DoComplete() override;
  void OnProgress(double done, double total) override;
  void Finish(int code) override;

 private:
  std::wstring Download();

  std::wstring localPath_;
  std::wstring ftpUrl_;
  std::wstring httpUrl_;
};
