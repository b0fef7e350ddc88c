// The update engine's runs against the update test server: staging and then applying, the
// tries of a file that does not verify, the install mode, and asking the client to exit.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "Common/MD5.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "UpdaterFixture.h"
#include "Updrift/ServerList.h"
#include "support/LineProgram.h"
#include "support/TestSupport.h"

namespace {

using namespace UpdaterTest;
using Updrift::CUpdriftServer;
namespace fs = std::filesystem;

using UpdateEngine = Installation;

std::string Query(const TestHttp::RecordedRequest& request) {
  const size_t question = request.target.find('?');
  return question == std::string::npos ? std::string() : request.target.substr(question);
}

// The first run stages the file and ends; the second, finding it staged, puts it in place; a
// third finds nothing to do.
TEST_F(UpdateEngine, AFirstRunStagesTheSecondAppliesTheThirdHasNothingToDo) {
  const std::string bytes(30000, 'a');
  Publish({{"bin/a.dll", bytes}});
  auto first = Server(receiver_.m_hWnd);
  RunServer(*first, CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), -1);
  ASSERT_EQ(receiver_.Of(Updrift::kMsgDownloaded).size(), 1u);
  EXPECT_EQ(TestEnv::ReadFile(Staged("a.dll")), bytes);
  EXPECT_FALSE(TestEnv::FileExists(Downloaded("a.dll.z")));
  EXPECT_FALSE(fs::exists(Installed("bin")));
  // One file: the overall progress is its bytes, unpacked as it came.
  const auto total = receiver_.Of(Updrift::kMsgTotalProgress);
  ASSERT_FALSE(total.empty());
  const auto files = receiver_.Of(Updrift::kMsgFileProgress);
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front().wParam, static_cast<WPARAM>(Updrift::kStageDownload));
  EXPECT_EQ(files.front().progress.name, L"a.dll");
  EXPECT_EQ(files.back().wParam, static_cast<WPARAM>(Updrift::kStageUnpack));
  EXPECT_EQ(total.back().wParam, static_cast<WPARAM>(files.back().progress.total));
  EXPECT_EQ(total.back().lParam, static_cast<LPARAM>(files.back().progress.done));
  const auto requests = server_->Requests();
  ASSERT_EQ(server_->RequestsOf("/update/bin/a.dll.z"), 1);
  EXPECT_EQ(Query(requests.back()).compare(0, 5, "?tid="), 0);

  auto second = Server(receiver_.m_hWnd);
  RunServer(*second, CUpdriftServer::kManifest);
  ASSERT_EQ(receiver_.Of(Updrift::kMsgApplied).size(), 1u) << receiver_.Failure();
  EXPECT_EQ(TestEnv::ReadFile(Installed("bin/a.dll")), bytes);
  EXPECT_FALSE(TestEnv::FileExists(Staged("a.dll")));
  EXPECT_EQ(server_->RequestsOf("/update/bin/a.dll.z"), 1);  // nothing downloaded again
  const auto applying = receiver_.Of(Updrift::kMsgFileProgress);
  ASSERT_FALSE(applying.empty());
  EXPECT_EQ(applying.back().wParam, static_cast<WPARAM>(Updrift::kStageApply));
  EXPECT_EQ(applying.back().progress.total, 1);

  auto third = Server(receiver_.m_hWnd);
  RunServer(*third, CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailManifest);
}

// Several files: the overall progress counts files. Plain files are moved, not unpacked; an
// address with a query of its own keeps it as it is.
TEST_F(UpdateEngine, SeveralFilesCountFilesAndPlainOnesAreMoved) {
  TestServers::UpdateFaults plain;
  plain.plain = true;
  plain.contentLength = false;
  Publish({{"a.txt", "first"}, {"b.txt", "second"}}, plain);
  server_->PutDocument("/update/Update.xml",
                       "<Update><file url=\"a.txt\" md5=\"" + MD5HexOfString("first") +
                           "\" c_path=\"\" c_fn=\"a.txt\" zip=\"FALSE\"/><file url=\"b.txt?v=2\" md5=\"" +
                           MD5HexOfString("second") + "\" c_path=\"docs\\\" c_fn=\"b.txt\" zip=\"false\"/></Update>");
  auto server = Server(receiver_.m_hWnd);
  RunServer(*server, CUpdriftServer::kManifest);
  ASSERT_EQ(receiver_.Of(Updrift::kMsgDownloaded).size(), 1u) << receiver_.Failure();
  EXPECT_EQ(TestEnv::ReadFile(Staged("a.txt")), "first");
  EXPECT_EQ(TestEnv::ReadFile(Staged("b.txt")), "second");
  std::set<LPARAM> indexes;
  for (const auto& told : receiver_.Of(Updrift::kMsgTotalProgress)) {
    EXPECT_EQ(told.wParam, 2u);
    indexes.insert(told.lParam);
  }
  EXPECT_EQ(indexes, (std::set<LPARAM>{0, 1}));
  for (const auto& request : server_->Requests()) {
    if (request.target.compare(0, 14, "/update/b.txt?") == 0) {
      EXPECT_EQ(request.target, "/update/b.txt?v=2");
    }
  }
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  EXPECT_EQ(TestEnv::ReadFile(Installed("docs/b.txt")), "second");
}

// A file that never verifies is tried three times, each try's copies deleted; the first try's
// address, with its tick count, is every try's.
TEST_F(UpdateEngine, AFileThatDoesNotVerifyIsTriedThreeTimesThenTheDownloadFails) {
  TestServers::UpdateFaults wrong;
  wrong.wrongMd5 = "a.dll";
  Publish({{"a.dll", std::string(20000, 'x')}}, wrong);
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailDownload);
  ASSERT_EQ(server_->RequestsOf("/update/a.dll.z"), CUpdriftServer::kTries);
  std::set<std::string> queries;
  for (const auto& request : server_->Requests()) {
    if (request.target.compare(0, 15, "/update/a.dll.z") == 0) queries.insert(Query(request));
  }
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries.begin()->find("?tid="), 0u);
  EXPECT_EQ(queries.begin()->find("?", 1), std::string::npos);
  EXPECT_FALSE(TestEnv::FileExists(Staged("a.dll")));
  EXPECT_FALSE(TestEnv::FileExists(Downloaded("a.dll.z")));

  TestServers::UpdateFaults cut;
  cut.truncated = "a.dll";
  Publish({{"a.dll", std::string(20000, 'x') + std::string(20000, 'y')}}, cut);
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailDownload);
  EXPECT_FALSE(TestEnv::FileExists(Staged("a.dll")));
  EXPECT_FALSE(TestEnv::FileExists(Downloaded("a.dll.z")));
}

// Without a signature by the installed key, staged files stay where they are.
TEST_F(UpdateEngine, AManifestWithoutAValidSignatureAppliesNothing) {
  Publish({{"a.dll", "signed a"}});
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  ASSERT_TRUE(TestEnv::FileExists(Staged("a.dll")));
  for (auto signing : {TestServers::UpdateServer::Signing::kBadSignature, TestServers::UpdateServer::Signing::kUnsigned}) {
    Publish({{"a.dll", "signed a"}}, TestServers::UpdateFaults(), signing);
    RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
    EXPECT_EQ(receiver_.Failure(), Updrift::kFailUnsigned);
    EXPECT_FALSE(TestEnv::FileExists(Installed("a.dll")));
    EXPECT_TRUE(TestEnv::FileExists(Staged("a.dll")));
  }
}

TEST_F(UpdateEngine, AServerWithoutUpdateFolderHasNoManifest) {
  auto server = Server(receiver_.m_hWnd);
  server->SetUpdateFolder(L"");
  RunServer(*server, CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailManifest);
  EXPECT_TRUE(server_->Requests().empty());
}

// A file that cannot go into place (a folder stands there) fails the update after three tries;
// the files before it stay in place.
TEST_F(UpdateEngine, AFileThatCannotBePutInPlaceFailsTheUpdate) {
  Publish({{"a.txt", "a"}, {"b.txt", "b"}});
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  fs::create_directories(Installed("b.txt/inside"));
  RunServer(*Server(receiver_.m_hWnd), CUpdriftServer::kManifest);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailApply);
  EXPECT_EQ(TestEnv::ReadFile(Installed("a.txt")), "a");
  EXPECT_TRUE(TestEnv::FileExists(Staged("b.txt")));
}

class UpdateEngineInstall : public Installation {
 protected:
  // The installer: a program that records how it was started.
  void PublishInstaller() {
    installer_ = TestEnv::ReadFile(TestEnv::TestBinDir() + "/support/RecordArguments");
    ASSERT_FALSE(installer_.empty());
    server_->PutFile("/setup/Setup", installer_);
    server_->PutServerList("/list.xml", {{server_->Url("/setup/Setup"), N(MD5HexOfBytes(installer_.data(), installer_.size())), ""}});
  }
  std::shared_ptr<CUpdriftServer> ListedServer() {
    std::vector<std::shared_ptr<CUpdriftServer>> servers;
    EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), receiver_.m_hWnd, settings_, true, servers),
              Updrift::ListLoad::kLoaded);
    return servers.empty() ? nullptr : servers.front();
  }
  static std::string Started() { return TestEnv::ReadFile(TestEnv::Root() + "/home/Setup-arguments.txt"); }
  std::string installer_;
};

// The package is started from its staged path with that path as its argument, once its MD5 is
// the list's; on the next run, still staged, it is started again without a download.
TEST_F(UpdateEngineInstall, TheInstallerIsStartedWithItsPathOnceItVerified) {
  PublishInstaller();
  for (const int starts : {1, 2}) {
    auto server = ListedServer();
    ASSERT_TRUE(server);
    RunServer(*server, CUpdriftServer::kInstall);
    ASSERT_EQ(receiver_.Of(Updrift::kMsgDownloaded).size(), 1u) << receiver_.Failure();
    EXPECT_EQ(server_->RequestsOf("/setup/Setup"), 1);
    std::string expected;
    for (int i = 0; i < starts; ++i) expected += Staged("Setup") + "\n--\n";
    ASSERT_TRUE(TestEnv::WaitFor([&] { return Started() == expected; })) << Started();
  }
}

TEST_F(UpdateEngineInstall, AnInstallerThatDoesNotVerifyIsNeverStarted) {
  PublishInstaller();
  server_->PutFile("/setup/Setup", installer_ + "changed");
  RunServer(*ListedServer(), CUpdriftServer::kInstall);
  EXPECT_EQ(receiver_.Failure(), Updrift::kFailDownload);
  EXPECT_EQ(server_->RequestsOf("/setup/Setup"), CUpdriftServer::kTries);
  EXPECT_FALSE(TestEnv::FileExists(Staged("Setup")));
  EXPECT_TRUE(Started().empty());
}

TEST_F(UpdateEngineInstall, WithoutAnInstallerNothingHappens) {
  auto server = Server(receiver_.m_hWnd);
  ASSERT_EQ(server->Start(CUpdriftServer::kInstall), 1);
  EXPECT_EQ(server->Thread::Stop(60000), 1);
  EXPECT_TRUE(receiver_.told.empty());
  EXPECT_TRUE(server_->Requests().empty());
}

// The client's window, in a program that holds it and ignores the exit request, and another
// program of the client's name beside it.
class UpdateEngineClient : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto* program : {&holder_, &bystander_}) {
      if (*program) (*program)->Stop(SIGKILL);
    }
  }
  // The stand-in holding the window (`hold`) or only of the same name, once it is up.
  static void StartStandIn(std::unique_ptr<TestEnv::LineProgram>& program, bool hold) {
    std::vector<std::string> args{TestEnv::TestBinDir() + "/Updrift/StubbornClient"};
    if (hold) args.push_back("--hold");
    program = std::make_unique<TestEnv::LineProgram>(args);
    std::string line;
    ASSERT_TRUE(program->ReadLine(line));
    ASSERT_EQ(line, "up");
  }
  std::unique_ptr<TestEnv::LineProgram> holder_, bystander_;
};

TEST_F(UpdateEngineClient, WithoutAClientWindowNothingIsAskedOrEnded) {
  StartStandIn(bystander_, false);
  CUpdriftServer::AskClientToClose(L"__Tessel__");
  EXPECT_EQ(kill(bystander_->Pid(), 0), 0);
}

// Ten requests, then the program that owns the window ends, and only that one.
TEST_F(UpdateEngineClient, AClientThatStaysIsEndedAfterTenRequests) {
  StartStandIn(holder_, true);
  StartStandIn(bystander_, false);
  CUpdriftServer::AskClientToClose(L"__Tessel__");
  const std::vector<std::string> told = holder_->ReadUntil([](const std::string&) { return false; }, 20000);
  EXPECT_EQ(std::count(told.begin(), told.end(), "138"), CUpdriftServer::kCloseAttempts);
  EXPECT_EQ(FindWindowW(L"__Tessel__", L"__Tessel__"), nullptr);
  EXPECT_EQ(kill(bystander_->Pid(), 0), 0);
}

}  // namespace
