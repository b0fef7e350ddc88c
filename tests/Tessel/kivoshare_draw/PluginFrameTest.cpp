// The frame the hosting share plug-ins share: the exported operations, the page-info text and
// its memory, the queue and the page window's messages 2024 and 2025.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/user/AtlWindow.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/KivoSharePlugin.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"

namespace {

struct Handler {
  void OnPageClosing() { events.push_back("closing"); }
  void OnPageAction(const char* text, int length) {
    events.push_back(std::string(text, static_cast<size_t>(length)));
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(text));
  }
  std::vector<std::string> events;
};

class TestPage : public ATL::CWindowImpl<TestPage>, public CSharePluginPageT<Handler> {
 public:
  DECLARE_WND_CLASS_EX(L"Tessel.TestPluginPage", 0, COLOR_WINDOW + 1)
  ~TestPage() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override {
    if (!OnPageMessage(message, wParam, lParam)) return FALSE;
    result = 0;
    return TRUE;
  }
  HWND PageWindow() const override { return m_hWnd; }
  HWND CreatePageWindow(HWND parent) override { return makeWindow ? Create(parent, RECT{0, 0, 50, 50}) : nullptr; }
  TiXmlDocument* BuildPageInfo() override {
    std::unique_ptr<TiXmlDocument> document = NewPageInfo(*this, "itcs");
    if (GetStatus() > 0) {
      auto* content = new TiXmlElement("content");
      content->SetAttribute("url", "http://a/?x=1&y=\xc3\xa9");
      document->RootElement()->LinkEndChild(content);
    }
    return document.release();
  }
  void ApplyPageInfo(const std::string& text) override { applied.push_back(text); }
  bool IsReady() override { return ready; }
  void NotifyChanged(LPARAM lParam) override { handler_->events.push_back("changed " + std::to_string(lParam)); }

  bool makeWindow = true;
  bool ready = false;
  std::vector<std::string> applied;
};

HWND NewParent() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.lpszClassName = L"Tessel.TestPluginParent";
    return RegisterClassW(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(0, L"Tessel.TestPluginParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                         nullptr, nullptr);
}

class TestPlugin : public KivoSharePlugin {
 public:
  explicit TestPlugin(TestPage* page) : KivoSharePlugin(page) {}
  TestPage* Page() const { return static_cast<TestPage*>(page_); }
};

class PluginFrame : public ::testing::Test {
 protected:
  void TearDown() override {
    if (parent) DestroyWindow(parent);
  }
  // A page window in a parent of its own, for the member `user` while `host` presents.
  HWND Open(ULONG user, ULONG host) {
    parent = NewParent();
    plugin.SetHost(host);
    LONG_PTR window = 0;
    plugin.CreatePage(parent, 1, 9, user, 2, &window);
    return reinterpret_cast<HWND>(window);
  }
  std::string Alloc(UINT* length) {
    char* text = nullptr;
    *length = plugin.AllocPageInfo(&text);
    const std::string copy = text ? text : "";
    plugin.FreePageInfo(text);
    return copy;
  }

  TestPlugin plugin{new TestPage};
  Handler handler;
  HWND parent = nullptr;
};

TEST_F(PluginFrame, PageInfoIsPrintedCompactlyWithItsLengthAndTheNul) {
  struct Case {
    int status;
    const char* text;
  } const cases[] = {
      {1, "<page id=\"1\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"http://a/?x=1&amp;y=\xc3\xa9\" /></page>"},
      {0, "<page id=\"1\" type=\"9\" creator=\"2\" status=\"0\" />"},
      {-1, "<page id=\"1\" type=\"9\" creator=\"2\" status=\"-1\" />"},
  };
  Open(3, 3);
  for (const Case& c : cases) {
    plugin.Page()->SetStatus(c.status);
    UINT length = 0;
    EXPECT_EQ(Alloc(&length), c.text) << c.status;
    EXPECT_EQ(length, std::strlen(c.text) + 1) << c.status;
  }
  plugin.FreePageInfo(nullptr);
}

TEST_F(PluginFrame, CreatePageSetsTheKeysAndStatusOneAndHandsOutTheWindow) {
  const HWND window = Open(3, 4);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, plugin.Page()->m_hWnd);
  EXPECT_EQ(GetParent(window), parent);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & CSharePluginPage::kPageStyle,
            CSharePluginPage::kPageStyle);
  TestPage& page = *plugin.Page();
  EXPECT_EQ(page.GetPageId(), 1u);
  EXPECT_EQ(page.GetPageType(), 9);
  EXPECT_EQ(page.GetUser(), 3u);
  EXPECT_EQ(page.GetCreator(), 2u);
  EXPECT_EQ(page.GetHost(), 4u);
  EXPECT_EQ(page.GetStatus(), 1);
}

TEST_F(PluginFrame, AFailedWindowLeavesTheCallersHandleAlone) {
  plugin.Page()->makeWindow = false;
  LONG_PTR window = 77;
  plugin.CreatePage(nullptr, 1, 9, 3, 2, &window);
  EXPECT_EQ(window, 77);
  EXPECT_EQ(plugin.Page()->GetStatus(), 1);
}

TEST_F(PluginFrame, ClosePageWithoutAWindowOnlySetsStatusMinusOne) {
  plugin.Page()->SetHandler(&handler);
  plugin.Page()->SetHost(3);
  plugin.Page()->SetUser(3);
  plugin.ClosePage(0);
  EXPECT_EQ(plugin.Page()->GetStatus(), -1);
  EXPECT_TRUE(handler.events.empty());
}

TEST_F(PluginFrame, ClosingSendsTheFinalPageInfoOnlyWhenTheLocalMemberPresents) {
  struct Case {
    ULONG host;
    std::vector<std::string> events;
  } const cases[] = {
      {3, {"closing", "<page id=\"1\" type=\"9\" creator=\"2\" status=\"-1\" />"}},
      {4, {"closing"}},
  };
  for (const Case& c : cases) {
    TestPlugin own(new TestPage);
    Handler seen;
    own.Page()->SetHandler(&seen);
    own.SetHost(c.host);
    const HWND owner = NewParent();
    LONG_PTR window = 0;
    own.CreatePage(owner, 1, 9, 3, 2, &window);
    ASSERT_NE(window, 0);
    own.ClosePage(0);
    EXPECT_EQ(seen.events, c.events) << c.host;
    DestroyWindow(owner);
  }
}

TEST_F(PluginFrame, ContentChangedTellsTheHandlerAndSendsPageInfoOnlyForWParamOne) {
  const HWND window = Open(3, 3);
  plugin.Page()->SetHandler(&handler);
  SendMessageW(window, CSharePluginPage::kMsgContentChanged, 0, 7);
  EXPECT_EQ(handler.events, std::vector<std::string>{"changed 7"});
  handler.events.clear();
  SendMessageW(window, CSharePluginPage::kMsgContentChanged, 1, 0);
  ASSERT_EQ(handler.events.size(), 2u);
  EXPECT_EQ(handler.events[0], "changed 0");
  EXPECT_EQ(handler.events[1].rfind("<page id=\"1\"", 0), 0u);
}

TEST_F(PluginFrame, WithoutAHandlerTheMessagesDoNothing) {
  const HWND window = Open(3, 3);
  // The test page's callbacks would reach through the missing handler.
  EXPECT_EQ(SendMessageW(window, CSharePluginPage::kMsgContentChanged, 1, 0), 0);
  EXPECT_EQ(SendMessageW(window, CSharePluginPage::kMsgClosing, 1, 0), 0);
  EXPECT_EQ(plugin.Page()->SendPageInfo(), static_cast<int>(std::strlen(
      "<page id=\"1\" type=\"9\" creator=\"2\" status=\"1\"><content url=\"http://a/?x=1&amp;y=\xc3\xa9\" /></page>")));
}

TEST_F(PluginFrame, TextsWaitForTheReadyPageAndAreAppliedInOrderAfterTheEarlierOnes) {
  Open(3, 4);
  plugin.ParsePageInfo("<page a=\"1\"/>");
  plugin.ParsePageInfo("");
  plugin.ParsePageInfo("<page a=\"2\"/>");
  EXPECT_TRUE(plugin.Page()->applied.empty());
  plugin.Page()->ready = true;
  plugin.ParsePageInfo("");
  EXPECT_EQ(plugin.Page()->applied, (std::vector<std::string>{"<page a=\"1\"/>", "<page a=\"2\"/>"}));
  plugin.ParsePageInfo("<page a=\"3\"/>");
  EXPECT_EQ(plugin.Page()->applied.size(), 3u);
}

TEST(PluginFrameWithoutPage, EveryOperationDoesNothing) {
  TestPlugin plugin(nullptr);
  char* text = reinterpret_cast<char*>(0x1);
  EXPECT_EQ(plugin.AllocPageInfo(&text), 0u);
  EXPECT_EQ(text, reinterpret_cast<char*>(0x1));
  LONG_PTR window = 5;
  plugin.CreatePage(nullptr, 1, 3, 1, 1, &window);
  EXPECT_EQ(window, 5);
  plugin.SetHost(1);
  plugin.ClosePage(0);
  plugin.ParsePageInfo("<page/>");
}

TEST(PluginFramePageInfo, ReadersNeedThePageElementWithItsFourKeys) {
  struct Case {
    const char* text;
    bool read;
    bool content;
  } const cases[] = {
      {"<page id=\"1\" type=\"3\" creator=\"2\" status=\"1\"><content url=\"x\"/></page>", true, true},
      {"<page id=\"1\" type=\"3\" creator=\"2\" status=\"-1\"/>", true, false},
      {"<page id=\"1\" type=\"3\" creator=\"2\"><content url=\"x\"/></page>", false, false},
      {"<pages><page id=\"1\" type=\"3\" creator=\"2\" status=\"1\"/></pages>", false, false},
      {"<page id=\"1\" type=\"3\" creator=\"2\" status=\"1\"><content", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    PageInfoReading reading;
    EXPECT_EQ(ReadPageInfo(c.text, &reading), c.read) << c.text;
    EXPECT_EQ(reading.content != nullptr, c.content) << c.text;
  }
}

}  // namespace
