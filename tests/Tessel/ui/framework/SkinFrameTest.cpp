// The skinned frame: opening by kind and keys, the frame messages, docking beside an owner, the
// skin's hit test and the closing protocol with the view's answer.
#include <functional>
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/user/Layered.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/WindowAttention.h"
#include "FrameFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/HTMLFrame.h"

namespace {

using FrameTest::RecordingWindow;

class FrameView : public htmlayout::CHTMLView<FrameView> {
 public:
  static constexpr int kFrameKind = 3990;
  static FrameView* last;
  static bool refuse;

  BOOL Init(int key1, int key2, const wchar_t*) {
    last = this;
    key1_ = key1;
    key2_ = key2;
    return refuse ? FALSE : TRUE;
  }
  int GetFrameKey1() const override { return key1_; }
  int GetFrameKey2() const override { return key2_; }
  std::wstring GetCaption() const override { return L"Frame under test"; }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(msg->wParam));
    return CHTMLView<FrameView>::PreTranslateMessage(msg);
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (CHTMLView<FrameView>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    if (message != UI::CloseQueryT<UI::UiData>::kType) return FALSE;
    ++queries;
    if (closeAgain) SendMessageW(window, WM_CLOSE, 0, 0);  // while this query runs
    if (lParam) *reinterpret_cast<int*>(lParam) = answer;
    result = 0;
    return TRUE;
  }

  int key1_ = 0, key2_ = 0;
  int answer = 1;
  int queries = 0;
  bool closeAgain = false;
  std::vector<UINT> keys;
};
FrameView* FrameView::last = nullptr;
bool FrameView::refuse = false;

struct DialogPolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 520, 380, false> {
  static BOOL GetFrameRect(RECT& rect) {
    rect = RECT{100, 100, 620, 480};
    return TRUE;
  }
};
struct TopMostPolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 520, 380, true> {
  static BOOL GetFrameRect(RECT& rect) { return DialogPolicy::GetFrameRect(rect); }
};
typedef htmlayout::CHTMLFrameT<FrameView, DialogPolicy> DialogFrame;

class SkinFrame : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    FrameView::refuse = false;
  }
  static LRESULT Hit(HWND frame, POINT client) {
    ClientToScreen(frame, &client);
    return SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
  }
  static POINT Middle(HWND frame, const char* id, UINT area = ROOT_RELATIVE | BORDER_BOX) {
    const RECT box = htmlayout::dom::element::root_element(frame).find_first("[id='%s']", id).get_location(area);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
};

TEST_F(SkinFrame, OpeningTwiceGivesOneFrameAndKeyZeroMatchesAny) {
  HWND first = DialogFrame::OpenFrame(nullptr, 5, 6, nullptr, SW_SHOW);
  ASSERT_TRUE(first);
  FrameView* view = FrameView::last;
  EXPECT_EQ(DialogFrame::OpenFrame(nullptr, 5, 6, nullptr, SW_SHOW), first);
  EXPECT_EQ(FrameView::last, view);
  EXPECT_EQ(web_.core->QueryFrame(FrameView::kFrameKind, 0, 0, nullptr), first);
  EXPECT_EQ(web_.core->QueryFrame(FrameView::kFrameKind, 5, 0, nullptr), first);
  EXPECT_EQ(web_.core->QueryFrame(FrameView::kFrameKind, 4, 0, nullptr), nullptr);
  // The skin page holds the view, and the caption comes from the view.
  HWND content = GetWindow(first, GW_CHILD);
  ASSERT_TRUE(content);
  wchar_t name[32] = {};
  GetClassNameW(content, name, 32);
  EXPECT_EQ(std::wstring(name), L"HTML_PAGE");
  wchar_t title[64] = {};
  GetWindowTextW(first, title, 64);
  EXPECT_EQ(std::wstring(title), L"Frame under test");
  EXPECT_EQ(htmlayout::dom::element::root_element(first).find_first("[id='window-caption']").text(), L"Frame under test");
  DestroyWindow(first);
}

TEST_F(SkinFrame, AViewThatRefusesItsKeysLeavesNothing) {
  FrameView::refuse = true;
  EXPECT_EQ(DialogFrame::OpenFrame(nullptr, 8, 0, nullptr, SW_SHOW), nullptr);
  EXPECT_EQ(web_.core->QueryFrame(FrameView::kFrameKind, 0, 0, nullptr), nullptr);
}

TEST_F(SkinFrame, FrameMessagesChangeOpacityShowStateAndPlace) {
  HWND frame = DialogFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  SendMessageW(frame, 4013, 50, 0);
  BYTE alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(frame, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 127);
  SendMessageW(frame, 4013, 100, 0);
  EXPECT_EQ(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_LAYERED, 0);

  EXPECT_EQ(SendMessageW(frame, 4014, 0, 0), 1);
  SendMessageW(frame, 4008, 0, 0);
  EXPECT_EQ(SendMessageW(frame, 4014, 0, 0), 3);
  SendMessageW(frame, 4008, 0, 0);
  EXPECT_FALSE(IsZoomed(frame));
  SendMessageW(frame, 4011, 0, 0);
  EXPECT_EQ(SendMessageW(frame, 4014, 0, 0), 0);
  SendMessageW(frame, 4010, 0, 0);

  EXPECT_EQ(SendMessageW(frame, 4007, 0, 0), 1);
  EXPECT_EQ(SendMessageW(frame, 4016, 0, 0), 1);  // stays minimised
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_EQ(SendMessageW(frame, 4016, 1, 0), 0);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_EQ(GetForegroundWindow(), frame);

  SendMessageW(frame, 4021, MAKEWPARAM(2500, 1200), 0);
  RECT rect{};
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right - rect.left, 2500);
  EXPECT_EQ(rect.bottom - rect.top, 1200);
  DestroyWindow(frame);
}

TEST_F(SkinFrame, ADockedFrameStandsBesideItsOwner) {
  const struct {
    RECT owner;
    POINT at;
  } cases[] = {
      {RECT{700, 10, 1000, 500}, POINT{1002, 10}},
      {RECT{600, 20, 1500, 500}, POINT{78, 20}},
      {RECT{500, 20, 1500, 500}, POINT{700, 330}},
  };
  for (const auto& c : cases) {
    RecordingWindow owner(nullptr, c.owner);
    HWND frame = DialogFrame::OpenFrame(owner.hwnd(), 2, 0, nullptr, SW_SHOW);
    ASSERT_TRUE(frame);
    RECT rect{};
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, c.at.x) << c.owner.left << "," << c.owner.right;
    EXPECT_EQ(rect.top, c.at.y) << c.owner.left << "," << c.owner.right;
    EXPECT_EQ(rect.right - rect.left, 520);
    Pump();
    ASSERT_TRUE(owner.Got(4019));
    // Moved away, it comes back beside its owner when the owner asks it to follow.
    MoveWindow(frame, 5, 5, 520, 380, FALSE);
    SendMessageW(frame, 4020, reinterpret_cast<WPARAM>(owner.hwnd()), 0);
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.left, c.at.x);
    DestroyWindow(frame);
  }
}

TEST_F(SkinFrame, TheSkinTellsBordersCornerCaptionAndContentApart) {
  HWND frame = DialogFrame::OpenFrame(nullptr, 3, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  const POINT status = Middle(frame, "window-status");
  const struct {
    POINT at;
    LRESULT code;
  } cases[] = {
      {POINT{2, 2}, HTTOPLEFT},
      {POINT{2, 375}, HTBOTTOMLEFT},
      {POINT{28, 2}, HTTOP},  // between the icon and the caption text
      {POINT{2, 200}, HTLEFT},
      {POINT{515, 200}, HTRIGHT},
      {Middle(frame, "corner"), HTBOTTOMRIGHT},
      {Middle(frame, "window-content"), HTCLIENT},
      {Middle(frame, "window-caption"), HTCAPTION},
      {Middle(frame, "BTN_CLOSE"), HTCLIENT},
      {Middle(frame, "window-icon"), HTSYSMENU},
      {POINT{60, status.y}, HTCAPTION},
  };
  for (const auto& c : cases) EXPECT_EQ(Hit(frame, c.at), c.code) << c.at.x << "," << c.at.y;
  DestroyWindow(frame);

  HWND top = htmlayout::CHTMLFrameT<FrameView, TopMostPolicy>::OpenFrame(nullptr, 4, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(top);
  for (const POINT& at : {POINT{2, 2}, POINT{28, 2}, Middle(top, "corner"), POINT{60, status.y}}) {
    EXPECT_EQ(Hit(top, at), HTCLIENT) << at.x << "," << at.y;
  }
  EXPECT_EQ(Hit(top, Middle(top, "window-caption")), HTCAPTION);
  DestroyWindow(top);
}

TEST_F(SkinFrame, TheViewDecidesWhetherItsFrameCloses) {
  RecordingWindow owner(nullptr, RECT{0, 0, 200, 200});
  HWND frame = DialogFrame::OpenFrame(owner.hwnd(), 9, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  FrameView* view = FrameView::last;
  view->answer = 0;
  SendMessageW(frame, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_EQ(view->queries, 1);

  view->answer = 1;
  view->closeAgain = true;
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(view->queries, 2);  // the close asked for inside the query was dropped
  Pump();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(web_.core->QueryFrame(FrameView::kFrameKind, 9, 0, nullptr), nullptr);
  Pump();
  ASSERT_TRUE(owner.Got(4018));
}

TEST_F(SkinFrame, KeysFromTheLoopReachTheViewsFilter) {
  WTL::CMessageLoop loop;
  WTL::CAppModule module;
  ASSERT_TRUE(module.AddMessageLoop(&loop));
  HWND frame = DialogFrame::OpenFrame(nullptr, 10, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  FrameView* view = FrameView::last;
  PostMessageW(GetWindow(frame, GW_CHILD), WM_KEYDOWN, 'K', 0);
  Platform::RunModalLoop([&] { return !view->keys.empty(); });
  EXPECT_EQ(view->keys, std::vector<UINT>{'K'});
  DestroyWindow(frame);
  module.RemoveMessageLoop();
}

TEST_F(SkinFrame, TheStatusLineShowsPageTextAsTextAndOnlyWebLinks) {
  HWND frame = DialogFrame::OpenFrame(nullptr, 11, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  htmlayout::dom::element status = htmlayout::dom::element::root_element(frame).find_first("[id='window-status']");
  const struct {
    const wchar_t* text;
    const wchar_t* link;
    const wchar_t* href;  // null: no link
  } cases[] = {
      {L"Done <b>x</b>", nullptr, nullptr},
      {L"Open", L"https://example.org/a?b=1&c=2", L"https://example.org/a?b=1&c=2"},
      {L"Open", L"HTTP://example.org/", L"HTTP://example.org/"},
      {L"Run", L"javascript:alert(1)", nullptr},
      {L"Evil", L"http://x/\"><img src=y>", L"http://x/\"><img src=y>"},
  };
  for (const auto& c : cases) {
    SendMessageW(frame, 4024, reinterpret_cast<WPARAM>(c.text), reinterpret_cast<LPARAM>(c.link));
    EXPECT_EQ(status.text(), c.text);
    htmlayout::dom::element a = status.find_first("a");
    EXPECT_EQ(a.is_valid(), c.href != nullptr) << c.text;
    if (a.is_valid()) {
      EXPECT_EQ(a.attribute("href"), c.href);
    }
    EXPECT_FALSE(status.find_first("b").is_valid());
    EXPECT_FALSE(status.find_first("img").is_valid());
  }
  DestroyWindow(frame);
}

}  // namespace

namespace {

// F11 and Escape are the frame's whatever element of its page holds the focus: an edit of the view
// would take them otherwise. Messages of the loop, as the person's keys come.
class FullScreenKeys : public SkinFrame {
 protected:
  void SetUp() override {
    SkinFrame::SetUp();
    ASSERT_TRUE(module_.AddMessageLoop(&loop_));
  }
  void TearDown() override {
    module_.RemoveMessageLoop();
    SkinFrame::TearDown();
  }
  static RECT ScreenRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  static bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  static void Key(HWND focused, UINT key, const std::function<bool()>& done) {
    PostMessageW(focused, WM_KEYDOWN, key, 0);
    Platform::RunModalLoop([&] {
      MSG msg;
      return done() || !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
  }

  WTL::CMessageLoop loop_;
  WTL::CAppModule module_;
};

TEST_F(FullScreenKeys, F11InAFocusedEditEntersFullScreenAndEscapeLeavesIt) {
  HWND frame = DialogFrame::OpenFrame(nullptr, 20, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  FrameView* view = FrameView::last;
  HWND content = GetWindow(frame, GW_CHILD);
  const char page[] = "<html><body><input type='text' id='EDIT' value='typed'></body></html>";
  ASSERT_TRUE(WTL::LoadPageHtml(content, reinterpret_cast<const BYTE*>(page), sizeof page - 1, nullptr));
  htmlayout::dom::element edit = htmlayout::dom::element::root_element(content).find_first("[id='EDIT']");
  ASSERT_TRUE(edit.is_valid());
  // The keys go where the focus is: the view's window, whose edit holds the page's focus.
  SetFocus(content);
  edit.set_state(STATE_FOCUS, 0, true);
  const RECT before = ScreenRectOf(frame);

  Key(content, VK_F11, [&] { return !Same(ScreenRectOf(frame), before); });
  const RECT covered = ScreenRectOf(content);
  EXPECT_EQ(covered.left, 0);
  EXPECT_EQ(covered.top, 0);
  EXPECT_EQ(covered.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(covered.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(edit.get_value().to_string(), L"typed");

  Key(content, VK_ESCAPE, [&] { return Same(ScreenRectOf(frame), before); });
  EXPECT_TRUE(Same(ScreenRectOf(frame), before));
  // Not full screen, Escape is the page's own again.
  Key(content, VK_ESCAPE, [] { return false; });
  EXPECT_TRUE(Same(ScreenRectOf(frame), before));
  EXPECT_EQ(view->keys, std::vector<UINT>{VK_ESCAPE});
  DestroyWindow(frame);
}

TEST_F(FullScreenKeys, FrameMessagesFlashRenderAgainAndSetTheCaption) {
  HWND frame = DialogFrame::OpenFrame(nullptr, 21, 0, nullptr, SW_SHOW);
  ASSERT_TRUE(frame);
  const auto asking = [frame] {
    FLASHWINFO stop{sizeof(FLASHWINFO), frame, FLASHW_STOP, 0, 0};
    return FlashWindowEx(&stop) != FALSE;
  };
  SetForegroundWindow(frame);
  SendMessageW(frame, 4015, 0, 0);
  EXPECT_FALSE(asking()) << "the frame in front does not flash";
  RecordingWindow other;
  SetForegroundWindow(other.hwnd());
  SendMessageW(frame, 4015, 0, 0);
  EXPECT_TRUE(asking());

  SendMessageW(frame, 4023, reinterpret_cast<WPARAM>(L"Renamed"), 0);
  wchar_t title[32] = {};
  GetWindowTextW(frame, title, 32);
  EXPECT_EQ(std::wstring(title), L"Renamed");
  EXPECT_EQ(htmlayout::dom::element::root_element(frame).find_first("[id='window-caption']").text(), L"Renamed");

  // A change the page was not told to show shows once the frame renders again.
  HWND content = GetWindow(frame, GW_CHILD);
  htmlayout::dom::element place = htmlayout::dom::element::root_element(frame).find_first("[id='window-content']");
  const LONG wide = ScreenRectOf(content).right - ScreenRectOf(content).left;
  place.set_style_attribute("right", L"300px");
  SendMessageW(frame, 4022, 0, 0);
  const RECT box = place.get_location(ROOT_RELATIVE | CONTENT_BOX);
  EXPECT_EQ(ScreenRectOf(content).right - ScreenRectOf(content).left, box.right - box.left);
  EXPECT_EQ(ScreenRectOf(content).right - ScreenRectOf(content).left, wide - 300);
  DestroyWindow(frame);
}

}  // namespace
