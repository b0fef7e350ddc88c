// The chat window's information panel: its browsers made from [im] user_mini and user_course for
// the peer, and the keys and mouse messages it passes to the browser that has the focus.
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Common/ConfigMgr.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"

namespace ChatTest {
namespace {

const UINT kForward = 0x037F;

// The messages a window gets, by number.
class MessageTap {
 public:
  explicit MessageTap(HWND window) : window_(window) {
    SetPropW(window, kProp, this);
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~MessageTap() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    RemovePropW(window_, kProp);
  }
  // The messages forwarded to the window: the numbers of the messages they carry.
  std::vector<UINT> forwarded;

 private:
  static constexpr const wchar_t* kProp = L"ChatInfoTest.MessageTap";
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<MessageTap*>(GetPropW(window, kProp));
    if (message == kForward && lParam) self->forwarded.push_back(reinterpret_cast<const MSG*>(lParam)->message);
    return CallWindowProcW(self->previous_, window, message, wParam, lParam);
  }
  HWND window_;
  WNDPROC previous_;
};

class ChatInfoPage : public ChatFixture {
 protected:
  void TearDown() override {
    GetAppConfig()->SetString(L"im", L"user_mini", L"");
    GetAppConfig()->SetString(L"im", L"user_course", L"");
    ChatFixture::TearDown();
  }
};

TEST_F(ChatInfoPage, OnlyTheConfiguredBrowserIsMadeForThePeerWithoutTheUsersSecrets) {
  GetAppConfig()->SetString(L"im", L"user_mini", L"");
  GetAppConfig()->SetString(L"im", L"user_course",
                            L"http://127.0.0.1:9/course?uid=%uid%&mail=%email%&pwd=%pwd%&token=%token%");
  HWND frame = Open();
  ASSERT_TRUE(frame);
  CChatPage_Info& info = View(frame).InfoPage();
  ASSERT_TRUE(info.m_hWnd);
  EXPECT_EQ(info.FriendInfo().m_hWnd, nullptr);
  ASSERT_TRUE(info.ClassInfo().m_hWnd);
  wchar_t title[512] = {};
  GetWindowTextW(info.ClassInfo().m_hWnd, title, 512);
  const std::wstring url = title;
  EXPECT_EQ(url.rfind(L"http://127.0.0.1:9/course?uid=88&mail=ann&pwd=&token=&tid=", 0), 0u) << url;
  const std::wstring password = core_->GetPassword(), token = core_->GetToken();
  if (!password.empty()) {
    EXPECT_EQ(url.find(password), std::wstring::npos);
  }
  if (!token.empty()) {
    EXPECT_EQ(url.find(token), std::wstring::npos);
  }
  // The area without a browser says so.
  EXPECT_EQ(info.GetRootElement().find_first("[id='CTRL_FRIENDINFO']").attribute("empty"), L"true");
}

TEST_F(ChatInfoPage, KeysAndMouseInTheFocusedBrowserGoToItAndNothingElseDoes) {
  GetAppConfig()->SetString(L"im", L"user_course", L"http://127.0.0.1:9/course");
  HWND frame = Open();
  ASSERT_TRUE(frame);
  CChatView& view = View(frame);
  HWND browser = view.InfoPage().ClassInfo().m_hWnd;
  ASSERT_TRUE(browser);
  MessageTap tap(browser);
  SetFocus(browser);
  ASSERT_EQ(GetFocus(), browser);
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_LBUTTONDOWN), UINT(300), UINT(WM_PAINT)}) {
    MSG msg{browser, message, 0, 0, 0, {0, 0}};
    view.PreTranslateMessage(&msg);
  }
  EXPECT_EQ(tap.forwarded, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN}));
  // With the focus in the conversation, the browser gets nothing.
  SetFocus(ControlWindow(frame));
  MSG key{browser, WM_KEYDOWN, 0, 0, 0, {0, 0}};
  view.PreTranslateMessage(&key);
  EXPECT_EQ(tap.forwarded.size(), 3u);
}

}  // namespace
}  // namespace ChatTest
