// A client for the file tasks: the task engine, the core's queue, a window that records what the
// tasks tell it, the settings ([domain] file naming the FTP test server), an FTP server on a
// folder and an HTTP server on the same folder, and the programs the tasks start in the program
// folder (stand-ins, unless a test takes the real ones).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/user/UserTypes.h"
#include "servers/ftp/FtpTestServer.h"
#include "servers/http/HttpTestServer.h"

namespace FileTasks {

// One message the window received: an event's fields, or a stage of message 2026.
struct Seen {
  UINT type = 0;
  std::wstring id;  // item or message id
  std::wstring path;
  std::wstring url;
  std::wstring text;
  int done = 0;
  int total = 0;
  int code = 0;
  int values[3] = {0, 0, 0};
  int stage = 0;
  int percent = 0;
};

std::wstring W(const std::string& text);
std::string N(const std::wstring& text);

class FileTaskTest : public ::testing::Test {
 protected:
  static constexpr UINT kStage = 2026;

  void SetUp() override;
  void TearDown() override;
  // Where the programs the tasks start are: the stand-ins beside these tests.
  virtual std::string ProgramFolder() const;

  // Dispatches this thread's messages until pred holds (bounded in real time against hangs).
  bool PumpUntil(const std::function<bool()>& pred);
  std::vector<Seen> Of(UINT type) const;
  // The stages of message 2026 in their order.
  std::vector<int> Stages() const;
  bool Has(UINT type) const { return !Of(type).empty(); }

  void SetConfig(const wchar_t* section, const wchar_t* key, const wchar_t* value);
  // A file in the user's documents, and one on the servers' folder.
  std::string UserFile(const std::string& name, const std::string& contents) const;
  std::string ServerFile(const std::string& path, const std::string& contents) const;
  std::string Temp(const std::string& name) const;

  // Shares the file (the share type and the caller's values 11 and 33) and waits for its one
  // result.
  Seen Share(int shareType, const std::string& file, int pollLimit = 1024);
  // The file behind a shared address ("<protocol>://127.0.0.1:<port>/uploaddatadir/...", the FTP
  // server's port) on the server, unpacked when it is packed; "?" when there is none.
  std::string Uploaded(const Seen& page, bool packed = true);
  // The address's protocol and its path on the server, both empty when it is no shared address.
  std::pair<std::string, std::string> Match(const std::wstring& url) const;

  HWND window_ = nullptr;
  std::vector<Seen> seen_;
  TestFtp::Server ftp_{ServerFolder()};
  TestHttp::Server http_;

 private:
  static std::string ServerFolder();
  HWND core_ = nullptr;
  int unpacked_ = 0;
};

}  // namespace FileTasks
