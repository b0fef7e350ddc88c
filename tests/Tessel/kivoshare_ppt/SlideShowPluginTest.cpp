// The slide-show plug-in: its page object made by each CreatePage, the page info it prints and
// takes, and, on the twelve-slide deck the office makes, the show inside the page stepped with
// its wrap and followed from another member's page info.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OfficeMaterial.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_ppt/KivoShare_PPT.h"
#include "Platform/user/ChildOfClass.h"
#include "support/TestSupport.h"

namespace {

struct Recorder : KivoShare_PPT::Handler {
  void OnPagesChanged() override { ++changed; }
  void OnPageClosing() override { ++closing; }
  void OnPageAction(const char* text, int length) override { infos.emplace_back(text, static_cast<size_t>(length)); }
  int changed = 0, closing = 0;
  std::vector<std::string> infos;
};

void Pump() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

std::string Info(int status, int creator, const std::string& content, int type = 5, int id = 3) {
  return "<page type=\"" + std::to_string(type) + "\" id=\"" + std::to_string(id) + "\" creator=\"" +
         std::to_string(creator) + "\" status=\"" + std::to_string(status) + "\">" + content + "</page>";
}

std::string Content(int action, int slide, const std::string& url = "http://files/deck.pptx") {
  return "<content url=\"" + url + "\" action=\"" + std::to_string(action) + "\" current_document=\"" +
         std::to_string(slide) + "\" />";
}

std::string Printed(KivoShare_PPT& plugin) {
  char* text = nullptr;
  const UINT length = plugin.AllocPageInfo(&text);
  if (length == 0 || !text) return std::string();
  std::string printed(text);
  EXPECT_EQ(length, printed.size() + 1) << "the length counts the NUL";
  plugin.FreePageInfo(text);
  return printed;
}

class SlideShowPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSW parent{};
      parent.lpfnWndProc = DefWindowProcW;
      parent.lpszClassName = L"SlideShowPluginTest";
      return RegisterClassW(&parent) != 0;
    }();
    ASSERT_TRUE(registered);
    top = CreateWindowExW(0, L"SlideShowPluginTest", L"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_NE(top, nullptr);
  }
  void TearDown() override { DestroyWindow(top); }

  // Page 3 of member 7's share, seen by member `user` while `host` presents.
  HWND Create(ULONG user = 5, ULONG host = 7, const wchar_t* file = nullptr) {
    LONG_PTR window = 0;
    if (file) {
      plugin.CreatePage(top, 3, 5, user, 7, file, L"http://files/deck.pptx", &window);
    } else {
      plugin.CreatePage(top, 3, 5, user, 7, &window);
    }
    plugin.SetHost(host);
    plugin.SetHandler(&seen);
    const HWND page = reinterpret_cast<HWND>(window);
    if (page) MoveWindow(page, 0, 0, 640, 360, TRUE);
    return page;
  }
  HWND CreateWithDeck(ULONG user = 5, ULONG host = 7) {
    return Create(user, host, Platform::Utf8ToWide(OfficeMaterial::TwelveSlideDeck()).c_str());
  }

  HWND top = nullptr;
  KivoShare_PPT plugin;
  Recorder seen;
};

#define SKIP_WITHOUT_DECK()                                                         \
  SKIP_WITHOUT_OFFICE();                                                            \
  ASSERT_FALSE(OfficeMaterial::TwelveSlideDeck().empty()) << "the office made no deck"

TEST_F(SlideShowPlugin, BeforeTheFirstCreatePageNothingIsKeptAndInfoIsDropped) {
  Recorder early;
  plugin.SetHandler(&early);
  plugin.SetHost(5);
  plugin.ParsePageInfo(Info(1, 9, Content(0, 4)).c_str());
  plugin.Next();
  EXPECT_EQ(plugin.GetPageCount(), 0);
  EXPECT_EQ(plugin.GetCurrentPositon(), 0);
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(plugin.AllocPageInfo(&text), 0u);
  EXPECT_EQ(text, reinterpret_cast<char*>(1)) << "left untouched";

  LONG_PTR window = 0;
  plugin.CreatePage(top, 3, 5, 5, 7, &window);
  ASSERT_NE(window, 0);
  // The creator is the page's own, not the dropped info's; the host set before is not kept.
  EXPECT_EQ(Printed(plugin),
            "<page type=\"5\" id=\"3\" creator=\"7\" status=\"1\">"
            "<content url=\"\" action=\"-1\" current_document=\"0\" /></page>");
  plugin.ClosePage(0);
  Pump();
  EXPECT_EQ(early.closing, 0) << "the handler set before the page is not the page's";
}

TEST_F(SlideShowPlugin, InfoBeforeADeckTakesStatusCreatorAndAddressAndMovesNoSlide) {
  ASSERT_NE(Create(), nullptr);
  const struct {
    const char* what;
    std::string info;
    const char* printed;
  } cases[] = {
      {"another type", Info(2, 9, Content(1, 4), 3), "creator=\"7\" status=\"1\""},
      {"another page", Info(2, 9, Content(1, 4), 5, 4), "creator=\"7\" status=\"1\""},
      {"not XML", "<page type=\"5\"", "creator=\"7\" status=\"1\""},
      {"no status", "<page type=\"5\" id=\"3\" creator=\"9\">" + Content(1, 4) + "</page>", "creator=\"7\" status=\"1\""},
      {"content without action: keys only", Info(2, 9, "<content url=\"http://x/\" current_document=\"4\" />"),
       "creator=\"9\" status=\"2\"><content url=\"\" action=\"-1\""},
      {"the whole info", Info(3, 8, Content(1, 4, "http://files/lesson.pptx")),
       "creator=\"8\" status=\"3\"><content url=\"http://files/lesson.pptx\" action=\"1\" current_document=\"0\""},
  };
  for (const auto& c : cases) {
    plugin.ParsePageInfo(c.info.c_str());
    EXPECT_NE(Printed(plugin).find(c.printed), std::string::npos) << c.what << ": " << Printed(plugin);
  }
  EXPECT_EQ(plugin.GetCurrentPositon(), 0) << "no deck, no slide";

  // A status of 0 or less prints the page without content; closing sends the closing info.
  plugin.ParsePageInfo(Info(0, 8, Content(1, 4)).c_str());
  EXPECT_EQ(Printed(plugin), "<page type=\"5\" id=\"3\" creator=\"8\" status=\"0\" />");
  plugin.SetHost(5);
  plugin.ClosePage(0);
  EXPECT_EQ(seen.closing, 1);
  ASSERT_FALSE(seen.infos.empty());
  EXPECT_EQ(seen.infos.back(), "<page type=\"5\" id=\"3\" creator=\"8\" status=\"-1\" />");
}

TEST_F(SlideShowPlugin, TheDeckShowsInsideThePageAndItsStepsWrap) {
  SKIP_WITHOUT_DECK();
  const HWND page = CreateWithDeck(7);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(plugin.GetPageCount(), 12);
  EXPECT_EQ(plugin.GetCurrentPositon(), 1);

  // The show's window inside the container, as the slide-cast page looks for it.
  const HWND container = Platform::ChildOfClass(page, L"PPT_AX_CONTAINER");
  ASSERT_NE(container, nullptr);
  const HWND show = Platform::ChildOfClass(container, Platform::office::kSlideShowWindowClass);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(FindWindowW(Platform::office::kSlideShowWindowClass, nullptr), nullptr) << "taken off the desktop";
  RECT place{};
  GetClientRect(show, &place);
  RECT client{};
  GetClientRect(container, &client);
  EXPECT_EQ(place.right, client.right);
  EXPECT_EQ(place.bottom, client.bottom);

  struct Step {
    const char* what;
    void (*step)(KivoShare_PPT&);
    long shown;
    int action;
  } const steps[] = {
      {"Last", [](KivoShare_PPT& p) { p.Last(); }, 12, 0},
      {"Next on the last", [](KivoShare_PPT& p) { p.Next(); }, 1, 1},
      {"Previous on the first", [](KivoShare_PPT& p) { p.Previous(); }, 12, 2},
      {"Previous", [](KivoShare_PPT& p) { p.Previous(); }, 11, 2},
      {"First", [](KivoShare_PPT& p) { p.First(); }, 1, 0},
      {"Next", [](KivoShare_PPT& p) { p.Next(); }, 2, 1},
      {"Goto 5", [](KivoShare_PPT& p) { p.Goto(5); }, 5, 0},
      {"Goto 20", [](KivoShare_PPT& p) { p.Goto(20); }, 12, 0},
      {"Goto 0", [](KivoShare_PPT& p) { p.Goto(0); }, 12, 0},
  };
  for (const Step& step : steps) {
    seen.changed = 0;
    seen.infos.clear();
    step.step(plugin);
    EXPECT_EQ(plugin.GetCurrentPositon(), step.shown) << step.what;
    Pump();
    EXPECT_EQ(seen.changed, 1) << step.what;
    ASSERT_EQ(seen.infos.size(), 1u) << step.what;
    EXPECT_NE(seen.infos[0].find("action=\"" + std::to_string(step.action) + "\" current_document=\"" +
                                 std::to_string(step.shown) + "\""),
              std::string::npos)
        << step.what << ": " << seen.infos[0];
  }

  // A second page replaces the first, whose show ends with it.
  Create();
  EXPECT_FALSE(IsWindow(show));
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(plugin.GetPageCount(), 0);
}

TEST_F(SlideShowPlugin, AFollowerLandsOnThePresentersSlide) {
  SKIP_WITHOUT_DECK();
  ASSERT_NE(CreateWithDeck(), nullptr);
  ASSERT_EQ(plugin.GetPageCount(), 12);
  plugin.Goto(4);
  Pump();
  const struct {
    const char* what;
    int action, slide;
    long lands;
    int changes;
  } follows[] = {
      {"the presenter went next from 4", 1, 5, 5, 1},
      {"a repeated info", 1, 5, 5, 0},
      {"the presenter went back from 1", 2, 12, 12, 1},
      {"the presenter went to 3", 0, 3, 3, 1},
      {"an unknown step", 7, 8, 8, 1},
      {"no slide (the presenter has no deck)", 1, 0, 8, 0},
  };
  for (const auto& f : follows) {
    seen.changed = 0;
    plugin.ParsePageInfo(Info(1, 7, Content(f.action, f.slide)).c_str());
    Pump();
    EXPECT_EQ(plugin.GetCurrentPositon(), f.lands) << f.what;
    EXPECT_EQ(seen.changed, f.changes) << f.what;
  }
}

}  // namespace
