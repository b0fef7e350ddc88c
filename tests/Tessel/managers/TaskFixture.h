// A logged-in core (user 77, account "lin") on a directory test server, the task engine running,
// a loopback HTTP server for the pictures, and a module that records what the core hands on.
#pragma once

#include <boost/make_shared.hpp>

#include <string>

#include "Common/MD5.h"
#include "ModuleFixture.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/core/RecordingManager.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/http/HttpTestServer.h"

// Records the completions posted to it.
class OwnerWindow : public ATL::CWindowImpl<OwnerWindow, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"TaskOwnerWindow", 0, COLOR_WINDOW + 1)
  typedef UI::TaskCompleteT<UI::UiData> Completion;

  OwnerWindow() { Create(nullptr, RECT{0, 0, 10, 10}); }
  ~OwnerWindow() override {
    if (IsWindow()) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override {
    if (message != Completion::kType || !wParam) return FALSE;
    auto* data = reinterpret_cast<SmartData::IData*>(wParam);
    if (auto* done = dynamic_cast<Completion*>(data)) completions.push_back(*done);
    result = 0;
    return TRUE;
  }
  std::vector<Completion> completions;
};

class TaskFixture : public ModuleFixture {
 protected:
  static constexpr int kUser = 77;

  void SetUp() override {
    ModuleFixture::SetUp();
    MsgrMgr::Instance();
    Recorder().Reset();
    NetHelper::InitWs2();
    // Each task blocks a worker for its directory request, whose socket work needs others.
    Netlib::TaskEngine::Instance().Start(6);
    ASSERT_TRUE(directory_.Start());
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = kUser;
    directory_.AddUser(L"lin", MD5HexString(L"s3cret"), profile);
    LoginTest::SetRoots({directory_.Address()});
    LoginTest::Config().SetString(L"url", L"dadu_api", L"");
    LoginTest::Config().SetString(L"im", L"user_head", L"");
    // The directory lists no messenger server: the login ends offline after its reload, closing
    // the user's database, and the fixture opens it again; what the login logged is left out.
    ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));
    ASSERT_TRUE(CoreTest::PumpUntil(
        [&] { return core_->GetUserId() == kUser && core_->GetClientState() == Tessel::kOffline; }));
    LocalDB::Instance().Startup(kUser);
    core_->SetClientState(Tessel::kOnline);
    log_.Clear();
  }
  void TearDown() override {
    directory_.Stop();
    Netlib::TaskEngine::Instance().Stop();
    Recorder().Reset();
    ModuleFixture::TearDown();
  }

  // Linked after MsgrMgr, so it is offered every event before the client's modules.
  static CoreTest::RecordingManager& Recorder() {
    static CoreTest::RecordingManager recorder(L"TaskRecorder");
    return recorder;
  }

  // Points the avatar template at the HTTP server's path.
  void ServeAvatarsAt(const std::string& path) {
    const std::string url = http_.Url(path) + "?uid=%uid%";
    LoginTest::Config().SetString(L"im", L"user_head", std::wstring(url.begin(), url.end()).c_str());
  }

  static MsgrMgr& Msgr() { return *MsgrMgr::Instance(); }

  TestServers::DirectoryServer directory_;
  TestHttp::Server http_;
};
