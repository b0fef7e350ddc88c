#include "WebCoreFixture.h"

#include <gtest/gtest.h>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace WebCoreTest {

WebCore::WebCore(const std::wstring& systemOrigin) {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/webhosts.cfg";
    // The test servers are plain http on loopback, which the client takes for secure only here.
    TestEnv::WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><Section value=\"domain\"/>"
                             "<Section value=\"url\"><item key=\"web_home\" value=\"\" />"
                             "<item key=\"note\" value=\"not a url\" /></Section>"
                             "<Section value=\"config\"><item key=\"loopback_http\" value=\"true\" /></Section></Root>");
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0);
  }();
  EXPECT_TRUE(added);
  GetAppConfig()->SetString(L"url", L"web_home", (systemOrigin + L"/home.htm?uid=%uid%").c_str());
  WireClient();
  window_ = core->Create();
  frame_.reset(new CoreTest::RecordingFrame);
}

WebCore::~WebCore() {
  frame_.reset();
  core->CloseFrame(nullptr);
  if (IsWindow(window_)) DestroyWindow(window_);
  Pump();
}

std::vector<Command> WebCore::Commands() const {
  std::vector<Command> found;
  for (const CoreTest::Delivery& d : frame_->Of(UI::UrlCommandT<UI::UiData>::kType)) found.push_back({d.command, d.params});
  return found;
}

void WebCore::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessageW(&msg);
  }
}

}  // namespace WebCoreTest
