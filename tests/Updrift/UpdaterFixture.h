// What the updater's tests share: an installation of their own (the updater's folder, the
// client's folder beside it with its KivoApp.cfg naming the update test server, its key and its
// authority), the update test server, and a window that records what the engine tells it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Updrift/UpdateSettings.h"
#include "Updrift/UpdriftMessages.h"
#include "Updrift/UpdriftServer.h"
#include "servers/update/UpdateServer.h"

namespace UpdaterTest {

std::wstring W(const std::string& text);
std::string N(const std::wstring& text);
bool Contains(const std::string& text, const std::string& part);

// What a main window is told, in order.
class Receiver : public ATL::CWindowImpl<Receiver, ATL::CWindow, ATL::CWinTraits<0, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"UpdaterTestReceiver", 0, COLOR_WINDOW + 1)
  struct Told {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Updrift::FileProgress progress;
  };
  Receiver() { Create(nullptr, RECT{0, 0, 0, 0}); }
  ~Receiver() override {
    if (IsWindow()) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override;
  // Handles what arrives until the engine's last word (4027, 4028 or 4034).
  bool PumpToEnd();
  std::vector<Told> Of(UINT message) const;
  // The failure kind told, -1 for none.
  int Failure() const;

  std::vector<Told> told;
};

class Installation : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // [update] of the client's KivoApp.cfg; `server` as the list's address.
  void WriteConfig(const std::string& server, const std::string& publicKey);
  // A release folder of files (path below it, bytes), published as the update "/update/".
  int Publish(const std::vector<std::pair<std::string, std::string>>& files,
              const TestServers::UpdateFaults& faults = TestServers::UpdateFaults(),
              TestServers::UpdateServer::Signing signing = TestServers::UpdateServer::Signing::kSigned);
  std::shared_ptr<Updrift::CUpdriftServer> Server(HWND receiver);
  // Runs a server of the test's receiver in `mode` until its last word, then waits for its end.
  void RunServer(Updrift::CUpdriftServer& server, int mode);

  std::string Installed(const std::string& path) const { return install_ + path; }
  static std::string Staged(const std::string& name);
  static std::string Downloaded(const std::string& name);

  std::unique_ptr<TestServers::UpdateServer> server_;
  Updrift::UpdateSettings settings_;
  std::string install_;  // the installation folder, with its separator
  Receiver receiver_;
};

}  // namespace UpdaterTest
