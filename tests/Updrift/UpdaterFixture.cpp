#include "UpdaterFixture.h"

#include <filesystem>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Platform/wininet/WinInet.h"
#include "support/TestSupport.h"

namespace UpdaterTest {

namespace fs = std::filesystem;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }
std::string N(const std::wstring& text) { return Platform::WideToUtf8(text); }
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

BOOL Receiver::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) {
  using namespace Updrift;
  if (message != kMsgTotalProgress && message != kMsgFileProgress && message != kMsgDownloaded &&
      message != kMsgApplied && message != kMsgFailed)
    return FALSE;
  Told entry{message, wParam, lParam, FileProgress{}};
  if (message == kMsgFileProgress) entry.progress = *reinterpret_cast<const FileProgress*>(lParam);
  told.push_back(entry);
  result = 0;
  return TRUE;
}

bool Receiver::PumpToEnd() {
  return TestEnv::WaitFor([this] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    for (const Told& t : told) {
      if (t.message == Updrift::kMsgDownloaded || t.message == Updrift::kMsgApplied || t.message == Updrift::kMsgFailed)
        return true;
    }
    return false;
  }, 120000);
}

std::vector<Receiver::Told> Receiver::Of(UINT message) const {
  std::vector<Told> found;
  for (const Told& t : told) {
    if (t.message == message) found.push_back(t);
  }
  return found;
}

int Receiver::Failure() const {
  const auto failed = Of(Updrift::kMsgFailed);
  return failed.empty() ? -1 : static_cast<int>(failed.back().wParam);
}

void Installation::SetUp() {
  static int made = 0;
  install_ = TestEnv::Root() + "/install-" + std::to_string(++made) + "/";
  fs::create_directories(install_ + "Updrift");
  fs::create_directories(install_ + "Tessel");
  Platform::SetModuleFolder(W(install_ + "Updrift/"));
  server_ = std::make_unique<TestServers::UpdateServer>(TestEnv::Root() + "/certificates");
  ASSERT_TRUE(server_->Started());
  Platform::SetInternetTrustedCaFile(W(server_->CaFile()));
  WriteConfig(server_->Url("/list.xml"), server_->PublicKey());
}

void Installation::TearDown() {
  Platform::SetModuleFolder(L"");
  Platform::SetInternetTrustedCaFile(L"");
}

void Installation::WriteConfig(const std::string& server, const std::string& publicKey) {
  TestEnv::WriteFile(install_ + "Tessel/KivoApp.cfg",
                     "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n  <Section value=\"update\">\n"
                     "    <item key=\"server\" value=\"" + server + "\" />\n"
                     "    <item key=\"publickey\" value=\"" + publicKey + "\" />\n"
                     "    <item key=\"cafile\" value=\"" + server_->CaFile() + "\" />\n"
                     "  </Section>\n</Root>\n");
  settings_ = Updrift::ReadInstalledSettings();
}

int Installation::Publish(const std::vector<std::pair<std::string, std::string>>& files,
                          const TestServers::UpdateFaults& faults, TestServers::UpdateServer::Signing signing) {
  static int releases = 0;
  const std::string folder = TestEnv::Root() + "/release-" + std::to_string(++releases);
  for (const auto& file : files) TestEnv::WriteFile(folder + "/" + file.first, file.second);
  return server_->PublishFolder(folder, "/update/", faults, signing);
}

std::shared_ptr<Updrift::CUpdriftServer> Installation::Server(HWND receiver) {
  auto server = std::make_shared<Updrift::CUpdriftServer>(receiver, settings_);
  server->SetUpdateFolder(W(server_->Url("/update/")));
  return server;
}

void Installation::RunServer(Updrift::CUpdriftServer& server, int mode) {
  receiver_.told.clear();
  ASSERT_EQ(server.Start(mode), 1);
  EXPECT_TRUE(receiver_.PumpToEnd());
  EXPECT_EQ(server.Thread::Stop(60000), 1);
}

std::string Installation::Staged(const std::string& name) { return N(Updrift::StagingFolder()) + name; }
std::string Installation::Downloaded(const std::string& name) { return N(Updrift::TempFolder()) + name; }

}  // namespace UpdaterTest
