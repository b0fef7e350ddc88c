#include "CoreFixture.h"
#include "LoginSupport.h"
#include "Tessel/core/Manager.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"

namespace CoreTest {
namespace {

typedef UI::ReloadCompleteT<UI::UiData> ReloadComplete;
typedef UI::ClientStateChangedT<UI::UiData> StateChanged;

class CoreManagers : public CoreFixture {
 protected:
  // The client's own modules reload too: CommonMgr asks the directory for the server entries.
  void SetUp() override {
    CoreFixture::SetUp();
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ASSERT_TRUE(directory_.Start());
    LoginTest::SetRoots({directory_.Address()});
    core_->InitRootAddr(L"");
  }
  void TearDown() override {
    directory_.Stop();
    Netlib::TaskEngine::Instance().Stop();
    CoreFixture::TearDown();
  }

  // Reloads during a login; the reload-complete event is the core's, which takes the client
  // offline when the reload failed or was cancelled (reason 5).
  void Reload() {
    frame_.deliveries.clear();
    core_->SetClientState(Tessel::kLoggingIn);
    core_->ClientReload();
    EXPECT_TRUE(PumpUntil([&] { return !frame_.Of(ReloadComplete::kType).empty() || !frame_.Of(StateChanged::kType).empty(); }));
  }

  RecordingFrame frame_;
  TestServers::DirectoryServer directory_;
};

TEST_F(CoreManagers, EveryWalkVisitsTheNewestModuleFirst) {
  std::vector<std::wstring> names;
  for (Manager* m = Manager::Head(nullptr); m; m = m->Next()) names.push_back(m->GetName());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"MeetMgr", L"MsgrMgr", L"CommonMgr", L"NewerManager", L"OlderManager"}));
}

TEST_F(CoreManagers, AReloadThatFailsStopsTheWalkAndTheClientGoesOffline) {
  NewerManager().reloadResult = false;
  Reload();
  EXPECT_EQ(NewerManager().reloads, 1);
  EXPECT_EQ(OlderManager().reloads, 0);
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
  ASSERT_FALSE(frame_.Of(StateChanged::kType).empty());
  EXPECT_EQ(frame_.Of(StateChanged::kType).back().reason, 5);
  EXPECT_EQ(OlderManager().shutdowns, 1);
}

TEST_F(CoreManagers, ACancelledLoginStopsTheWalkAfterTheModuleThatWasReloading) {
  core_->CancelLogin();
  Reload();
  EXPECT_EQ(NewerManager().reloads, 0);  // the first module, MsgrMgr, was the last one reloaded
  EXPECT_EQ(core_->GetClientState(), Tessel::kOffline);
}

TEST_F(CoreManagers, AReloadOfEveryModuleGoesOnToTheMessengerServer) {
  Reload();
  EXPECT_EQ(NewerManager().reloads, 1);
  EXPECT_EQ(OlderManager().reloads, 1);
  // The core takes the completed reload; without a stored messenger server the login ends there.
  EXPECT_TRUE(frame_.Of(ReloadComplete::kType).empty());
  ASSERT_FALSE(frame_.Of(StateChanged::kType).empty());
  EXPECT_EQ(frame_.Of(StateChanged::kType).back().reason, 2);
}

}  // namespace
}  // namespace CoreTest
