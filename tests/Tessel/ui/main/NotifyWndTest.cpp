// The notification pop-up on the manual clock with the client's page: rounded corners, the fade
// in, the countdown, its place in the stack and the slot it gives back, its texts and its link.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/LoginSupport.h"
#include "Common/LibResource.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Layered.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/ui/main/NotifyWnd.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class NotifyPopup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  }
  static void TearDownTestSuite() {
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }

  void SetUp() override { WorkArea(768); }
  void TearDown() override {
    for (HWND window : opened_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    Pass(0);
  }

  static void WorkArea(LONG height) {
    RECT area{0, 0, 1024, height};
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  }

  void Pass(DWORD ms) {
    clock.Advance(ms);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  HWND Open(const wchar_t* content, const wchar_t* caption = nullptr, const wchar_t* link = nullptr, int seconds = 0) {
    HWND window = (new CNotifyWnd)->Create(content, caption, link, seconds);
    if (window) opened_.push_back(window);
    return window;
  }

  static element Find(HWND window, const char* id) {
    return element::root_element(window).find_first("[id='%s']", id);
  }

  static void Click(HWND window, const char* id) {
    element button = Find(window, id);
    ASSERT_TRUE(button.is_valid()) << id;
    SendHtmlCommandRecord(button, HTMLCMD_BUTTON_CLICK);
  }

  static std::string OpenLog() { return TestEnv::Root() + "/home/xdg-open.log"; }
  static std::string Opened() { return TestEnv::FileExists(OpenLog()) ? TestEnv::ReadFile(OpenLog()) : ""; }

  Platform::ManualClock clock;
  Platform::ScopedClock scoped{clock};
  std::vector<HWND> opened_;
};

TEST_F(NotifyPopup, HasRoundedCornersOverItsWholeArea) {
  HWND window = (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0);
  ASSERT_TRUE(window);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetWindowRgn(window, region), COMPLEXREGION);
  struct Probe {
    int x, y;
    bool inside;
  };
  const Probe probes[] = {{0, 0, false},  {259, 0, false}, {0, 159, false}, {259, 159, false},
                          {1, 0, true},   {258, 159, true}, {0, 1, true},   {130, 80, true},
                          {260, 80, false}, {130, 160, false}};
  for (const Probe& p : probes) EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;

  // A new size gets a new shape.
  MoveWindow(window, 0, 0, 300, 200, TRUE);
  ASSERT_NE(GetWindowRgn(window, region), RGN_ERROR);
  EXPECT_FALSE(PtInRegion(region, 299, 199));
  EXPECT_TRUE(PtInRegion(region, 298, 199));
  DeleteObject(reinterpret_cast<HGDIOBJ>(region));
  DestroyWindow(window);
}

TEST_F(NotifyPopup, FadesInOverAFifthOfASecondThenCountsDownAndCloses) {
  const int before = CNotifyWnd::StackSlot();
  HWND window = (new CNotifyWnd)->Create(L"Hello", nullptr, nullptr, 2);
  ASSERT_TRUE(window);
  EXPECT_EQ(CNotifyWnd::StackSlot(), before + 1);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Platform::ShownOpacity(window), 0);
  Pass(100);
  EXPECT_NEAR(Platform::ShownOpacity(window), 128, 1);
  Pass(100);
  EXPECT_EQ(Platform::ShownOpacity(window), 255);

  Pass(800);  // the first second of two
  EXPECT_TRUE(IsWindow(window));
  Pass(1000);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CNotifyWnd::StackSlot(), before);
}

TEST_F(NotifyPopup, LivesItsSecondsOrUntilItsCloseButton) {
  struct Case {
    int seconds;
    int ticks;  // after which it is gone; 0: it stays
  } cases[] = {{3, 3}, {1, 1}, {0, 0}, {-2, 0}};
  for (const Case& c : cases) {
    HWND window = Open(L"Hello", nullptr, nullptr, c.seconds);
    ASSERT_TRUE(window);
    Pass(200);  // the fade in
    const int bound = c.ticks ? c.ticks : 10;
    for (int tick = 1; tick <= bound; ++tick) {
      Pass(1000);
      EXPECT_EQ(IsWindow(window) != FALSE, tick < c.ticks || c.ticks == 0) << c.seconds << " after " << tick;
    }
    if (!IsWindow(window)) continue;
    Click(window, "BTN_CLOSE2");
    Pass(0);
    EXPECT_FALSE(IsWindow(window)) << c.seconds;
  }
}

TEST_F(NotifyPopup, StacksUpTheWorkAreaAndStartsAgainAtItsBottom) {
  std::vector<HWND> three;
  for (int n = 0; n < 3; ++n) three.push_back(Open(L"Hello"));
  for (int n = 0; n < 3; ++n) {
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(three[n], &rect));
    EXPECT_EQ(rect.bottom, 768 - 162 * n) << n;
    EXPECT_EQ(rect.top, rect.bottom - 160) << n;
    EXPECT_EQ(rect.right, 1024 - 8) << n;
    EXPECT_EQ(rect.left, rect.right - 260) << n;
  }
  for (HWND window : three) DestroyWindow(window);
  EXPECT_EQ(CNotifyWnd::StackSlot(), 0);

  // Four fit into 700 pixels; the fifth would not and takes the first slot again.
  WorkArea(700);
  std::vector<HWND> five;
  for (int n = 0; n < 5; ++n) five.push_back(Open(L"Hello"));
  RECT rect{};
  GetWindowRect(five[3], &rect);
  EXPECT_EQ(rect.bottom, 700 - 3 * 162);
  GetWindowRect(five[4], &rect);
  EXPECT_EQ(rect.bottom, 700);
  EXPECT_EQ(CNotifyWnd::StackSlot(), 1);

  // All closed after the restart: the next is at the bottom, not below the work area.
  for (HWND window : five) DestroyWindow(window);
  GetWindowRect(Open(L"Hello"), &rect);
  EXPECT_EQ(rect.bottom, 700);
  EXPECT_EQ(CNotifyWnd::StackSlot(), 1);
}

TEST_F(NotifyPopup, ShowsItsTextsAndTheMoreButtonOnlyWithALink) {
  HWND plain = Open(L"Ann is online.");
  ASSERT_TRUE(plain);
  const std::wstring pageCaption = Find(plain, "caption").text();
  EXPECT_FALSE(pageCaption.empty()) << "the page's own caption stays without one";
  EXPECT_EQ(Find(plain, "CTRL_CONTENT").text(), L"Ann is online.");
  EXPECT_EQ(Find(plain, "BTN_MORE").get_style_attribute("display"), L"none");

  HWND linked = Open(L"A new version is ready.", L"Update", L"http://127.0.0.1:9/update");
  ASSERT_TRUE(linked);
  EXPECT_EQ(Find(linked, "caption").text(), L"Update");
  EXPECT_NE(Find(linked, "BTN_MORE").get_style_attribute("display"), L"none");
}

// A notice carries what services and peers sent: its link opens only as a web address, with the
// placeholders expanded but none of the user's secrets, even for the system's own pages.
TEST_F(NotifyPopup, OpensOnlyWebLinksAndFillsInNoSecrets) {
  LoginTest::Config().SetString(L"im", L"news", L"http://127.0.0.1:9/news");
  Tessel::Instance()->TakeCredential(LoginCredential{L"ann", L"S3cret"});
  const std::wstring password = Tessel::Instance()->GetPassword();
  ASSERT_FALSE(password.empty());
  struct Case {
    const wchar_t* link;
    const char* opened;  // null: not opened
  } cases[] = {
      {L"file:///etc/passwd", nullptr},
      {L"kivo:dologin?user=x", nullptr},
      {L"HTTPS://127.0.0.1:9/b", "[HTTPS://127.0.0.1:9/b?tid="},
      {L"http://127.0.0.1:9/news?id=%UID%&p=%pwd%&t=%token%", "[http://127.0.0.1:9/news?id=0&p=&t=&tid="},
  };
  for (const Case& c : cases) {
    HWND window = Open(L"News", nullptr, c.link);
    ASSERT_TRUE(window);
    Click(window, "BTN_MORE");
    Pass(0);
    EXPECT_TRUE(IsWindow(window)) << "the pop-up stays open";
  }
  ASSERT_TRUE(TestEnv::WaitFor([] { return Opened().find("/news?") != std::string::npos; })) << Opened();
  const std::string opened = Opened();
  EXPECT_NE(opened.find(cases[2].opened), std::string::npos) << opened;
  EXPECT_NE(opened.find(cases[3].opened), std::string::npos) << opened;
  EXPECT_EQ(opened.find("passwd"), std::string::npos) << opened;
  EXPECT_EQ(opened.find("kivo:"), std::string::npos) << opened;
  EXPECT_EQ(opened.find(Platform::WideToUtf8(password)), std::string::npos) << opened;
  Tessel::Instance()->TakeCredential(LoginCredential{});
  LoginTest::Config().SetString(L"im", L"news", L"");
}

// Pop-ups whose window cannot be made: refused before it exists, or destroyed while it is made.
class RefusedPopup : public CNotifyWnd {
 public:
  RefusedPopup(UINT refused, bool* deleted) : refused_(refused), deleted_(deleted) {}
  ~RefusedPopup() override { *deleted_ = true; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (message != refused_) return CNotifyWnd::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
    result = message == WM_CREATE ? -1 : FALSE;
    return TRUE;
  }

 private:
  UINT refused_;
  bool* deleted_;
};

TEST_F(NotifyPopup, AWindowThatCannotBeMadeGivesItsSlotBackAndTakesItsObject) {
  HWND before = Open(L"First");
  ASSERT_TRUE(before);
  const int slot = CNotifyWnd::StackSlot();
  for (UINT refused : {UINT(WM_NCCREATE), UINT(WM_CREATE)}) {
    bool deleted = false;
    EXPECT_EQ((new RefusedPopup(refused, &deleted))->Create(L"Hello", nullptr, nullptr, 3), nullptr) << refused;
    EXPECT_TRUE(deleted) << refused;
    EXPECT_EQ(CNotifyWnd::StackSlot(), slot) << refused;
  }
  RECT rect{};
  GetWindowRect(Open(L"Second"), &rect);
  EXPECT_EQ(rect.bottom, 768 - 162);
}

}  // namespace
