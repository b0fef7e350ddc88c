#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "Common/LanguageTable.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/PageWindow.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::wstring>& Notices() {
  static std::vector<std::wstring> seen;
  return seen;
}
HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Notices().push_back(content ? content : L"");
  return nullptr;
}

class WindowClient : public MEET::CMeetClient {
 public:
  explicit WindowClient(HWND window) : window_(window) {}
  HWND GetNotifyWindow() override { return window_; }

 private:
  HWND window_;
};

// The meeting commands reach the notice pop-up, the message box and the own window through what
// the running client installs.
class MeetCommandsThroughCore : public CoreTest::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    FrameOpeners::RegisterPopup(&RecordNotice);
    Notices().clear();
  }
  MeetConnectInfo Info(uint32_t chairman, uint32_t mode) {
    MeetConnectInfo info;
    info.meetId = 42;
    info.chairmanId = chairman;
    info.meetMode = mode;
    return info;
  }
};

TEST_F(MeetCommandsThroughCore, TheForbidNoticeIsTheMessengersPopUp) {
  PageWindow window;
  WindowClient client(window.m_hWnd);
  const std::string table = TestEnv::ReadFile(TestEnv::SourceDir() + "/Impl/Tessel/res/ENG.xml");
  ASSERT_EQ(GetLanguageTable().LoadXml(table.data(), static_cast<int>(table.size())), 1);
  client.SetConnectInfo(Info(9, 2));
  client.DodoSetchairman(5);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0], L"The chairman cannot be changed in the current class mode.");
}

TEST_F(MeetCommandsThroughCore, LeavingTheViewModeAsksASystemModalQuestionOfTheWindow) {
  PageWindow window;
  WindowClient client(window.m_hWnd);
  client.SetConnectInfo(Info(9, 3));
  std::vector<Platform::DialogRequest> asked;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    asked.push_back(request);
    return IDCANCEL;
  });
  client.doSetMeetmode(1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].owner, window.m_hWnd);
  EXPECT_EQ(asked[0].text, GetLanguageTable().GetText(L"MSGBOX_CLOSEVCRVIEW"));
  EXPECT_EQ(asked[0].caption, GetLanguageTable().GetText(L"MSGBOX_DEFAULTCAPTION"));
  EXPECT_EQ(asked[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_SYSTEMMODAL));
}

TEST_F(MeetCommandsThroughCore, FeedbackReachesTheOwnWindowAtOnce) {
  PageWindow window;
  WindowClient client(window.m_hWnd);
  client.SetConnectInfo(Info(9, 0));
  client.doFeedBack(3);
  ASSERT_EQ(window.events.size(), 1u) << "delivered before the call returns, without the queue";
  EXPECT_EQ(window.events[0].message, 7222u);
}

}  // namespace
