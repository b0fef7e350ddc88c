// The slide share control on the twelve-slide deck the office makes: its selector, steps and
// arrow keys, the close question, a follower's page on the presenter's slide, and the
// presentation processes it ends when it goes.
#include <sys/stat.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OfficeMaterial.h"
#include "OpenedDeck.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "ShareFixture.h"
#include "StandInOffice.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetSharePPTCtrl.h"
#include "support/TestSupport.h"

namespace ShareTest {
namespace {

using Platform::Utf8ToWide;

// An address the download worker does not fetch: the deck comes as the worker's result.
const wchar_t kDeckUrl[] = L"file:///shared/twelve.pptx";

class SlideShareCtrl : public ShareFixture {
 protected:
  class Container : public TestContainer {
   public:
    HWND GetHostWindow() override { return host; }
    HWND host = nullptr;
  };

  void SetUp() override {
    core_ = Tessel::Instance()->Create();
    ASSERT_TRUE(core_);
    // The core answers for the logged-in user, who is member 42 here.
    MEET::CoreHooks hooks;
    hooks.selfUserId = [] { return static_cast<int>(kSelf); };
    MEET::SetCoreHooks(hooks);
    static const bool registered = [] {
      WNDCLASSW host{};
      host.lpfnWndProc = &HostProc;
      host.lpszClassName = L"SlideShareCtrlHost";
      return RegisterClassW(&host) != 0;
    }();
    ASSERT_TRUE(registered);
    for (Container* container : {&presenters_, &followers_}) {
      container->host = CreateWindowExW(0, L"SlideShareCtrlHost", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
    }
    closed().clear();
  }
  void TearDown() override {
    presenters_.CloseAllPageCtrls();
    followers_.CloseAllPageCtrls();
    for (Container* container : {&presenters_, &followers_}) DestroyWindow(container->host);
    if (IsWindow(core_)) DestroyWindow(core_);
    ShareFixture::TearDown();
  }

  static std::vector<int>& closed() {
    static std::vector<int> pages;
    return pages;
  }
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UI::ClosePageT<UI::UiData>::kType) {
      if (auto* close = dynamic_cast<UI::ClosePageT<UI::UiData>*>(reinterpret_cast<SmartData::IData*>(wParam))) {
        closed().push_back(close->page);
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Page 5 of the share in `container` while `host` presents, without its deck yet.
  static CMeetSharePPTCtrl& Slides(Container& container, ULONG host) {
    auto* control = dynamic_cast<CMeetSharePPTCtrl*>(container.Make(5, CMeetShareBaseCtrl::kSlides, host, L"", kDeckUrl));
    EXPECT_NE(control, nullptr) << "type 5 has a slide control";
    return *control;
  }
  // The same with the deck downloaded, as the worker's result hands it over.
  static CMeetSharePPTCtrl& WithDeck(Container& container, ULONG host) {
    CMeetSharePPTCtrl& control = Slides(container, host);
    Result(control, 5, 0, Utf8ToWide(OfficeMaterial::TwelveSlideDeck()));
    return control;
  }
  static std::vector<std::wstring> Options(CMeetSharePPTCtrl& control) {
    std::vector<std::wstring> texts;
    for (const htmlayout::dom::element& option : Find(control, "CTRL_PAGE_SELECT").find_all("option")) {
      texts.push_back(option.text());
    }
    return texts;
  }

  HWND core_ = nullptr;
  Container presenters_, followers_;
};

#define SKIP_WITHOUT_DECK()                                                         \
  SKIP_WITHOUT_OFFICE();                                                            \
  ASSERT_FALSE(OfficeMaterial::TwelveSlideDeck().empty()) << "the office made no deck"

TEST_F(SlideShareCtrl, TheSelectorStepsAndArrowKeysMoveAnyMembersShow) {
  SKIP_WITHOUT_DECK();
  CMeetSharePPTCtrl& control = WithDeck(followers_, kTeacher);
  ASSERT_NE(control.PageWindow(), nullptr) << "the plug-in's page is in the widget";
  ASSERT_EQ(control.GetPageCount(), 12);
  EXPECT_EQ(Body(control, "deck"), L"true");
  EXPECT_EQ(Body(control, "host"), L"false");
  std::vector<std::wstring> expected;
  for (int n = 1; n <= 12; ++n) expected.push_back(std::to_wstring(n) + L"/12");
  EXPECT_EQ(Options(control), expected);
  EXPECT_EQ(Find(control, "CTRL_PAGE_SELECT").find_first("caption").text(), L"1/12");

  htmlayout::dom::element select = Find(control, "CTRL_PAGE_SELECT");
  select.set_attribute("value", L"5/12");
  control.OnSelectSelectionChanged(select, select);
  Pump();
  EXPECT_EQ(control.GetCurrentPosition(), 5);
  EXPECT_EQ(select.find_first("caption").text(), L"5/12");

  const struct {
    const char* what;
    std::function<void()> step;
    int shown;
  } steps[] = {
      {"right arrow", [&] { control.OnElementKeyDown(nullptr, VK_RIGHT); }, 6},
      {"left arrow", [&] { control.OnElementKeyDown(nullptr, VK_LEFT); }, 5},
      {"CMD_LAST", [&] { Command(control, "CMD_LAST", HTMLCMD_COMMAND); }, 12},
      {"CMD_NEXT on the last", [&] { Command(control, "CMD_NEXT", HTMLCMD_COMMAND); }, 1},
      {"CMD_PREV on the first", [&] { Command(control, "CMD_PREV", HTMLCMD_COMMAND); }, 12},
      {"CMD_FIRST", [&] { Command(control, "CMD_FIRST", HTMLCMD_COMMAND); }, 1},
  };
  for (const auto& step : steps) {
    step.step();
    Pump();
    EXPECT_EQ(control.GetCurrentPosition(), step.shown) << step.what;
    EXPECT_EQ(select.find_first("caption").text(), std::to_wstring(step.shown) + L"/12") << step.what;
  }
  EXPECT_TRUE(followers_.sent.empty()) << "a follower's own steps stay on his page";
}

TEST_F(SlideShareCtrl, CloseAsksAndOnOkAsksTheSharePageToCloseThePage) {
  CMeetSharePPTCtrl& control = Slides(presenters_, kSelf);
  Result(control, 5, 4105);
  std::vector<std::wstring> asked;
  int answer = IDCANCEL;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    asked.push_back(request.text);
    return answer;
  });
  Command(control, "CMD_CLOSE", HTMLCMD_COMMAND);
  Pump();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Text(L"MSGBOX_MEET_CLOSEPAGE"));
  EXPECT_TRUE(closed().empty()) << "cancelled";

  answer = IDOK;
  Command(control, "CMD_CLOSE", HTMLCMD_COMMAND);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    Pump();
    return !closed().empty();
  }));
  EXPECT_EQ(closed(), std::vector<int>{5});
}

TEST_F(SlideShareCtrl, AFollowersPageShowsThePresentersSlide) {
  SKIP_WITHOUT_DECK();
  CMeetSharePPTCtrl& presenter = WithDeck(presenters_, kSelf);
  CMeetSharePPTCtrl& follower = WithDeck(followers_, kTeacher);
  ASSERT_EQ(presenter.GetPageCount(), 12);
  ASSERT_EQ(follower.GetPageCount(), 12);
  EXPECT_EQ(Body(presenter, "host"), L"true");

  // The deck goes to the class once it shows, then each step of the presenter's: the follower
  // takes the page each list sent names.
  ASSERT_EQ(presenters_.sent.size(), 1u) << "the open deck goes to the class";
  for (const char* step : {"4/12", "next"}) {
    presenters_.sent.clear();
    if (std::string(step) == "next") {
      Command(presenter, "CMD_NEXT", HTMLCMD_COMMAND);
    } else {
      htmlayout::dom::element select = Find(presenter, "CTRL_PAGE_SELECT");
      select.set_attribute("value", Utf8ToWide(step).c_str());
      presenter.OnSelectSelectionChanged(select, select);
    }
    Pump();
    ASSERT_EQ(presenters_.sent.size(), 1u) << step << " goes to the class";
    TiXmlDocument list;
    list.Parse(presenters_.sent[0].second.c_str());
    const TiXmlElement* page = list.RootElement() ? list.RootElement()->FirstChildElement("page") : nullptr;
    ASSERT_NE(page, nullptr) << presenters_.sent[0].second;
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    page->Accept(&printer);
    const std::string text = printer.Str();
    follower.ParsePageInfo(text.c_str(), static_cast<int>(text.size()));
    Pump();
    EXPECT_EQ(follower.GetCurrentPosition(), presenter.GetCurrentPosition()) << step << ": " << text;
  }
  EXPECT_TRUE(followers_.sent.empty()) << "a follower sends nothing back";
  EXPECT_EQ(follower.GetCurrentPosition(), 5);
  EXPECT_EQ(Find(follower, "CTRL_PAGE_SELECT").find_first("caption").text(), L"5/12");
}

// What the presenter's steps sent while the follower still fetched the deck is not lost: the
// show opens on the presenter's latest slide.
TEST_F(SlideShareCtrl, TheSlideThePresenterReachedWhileTheDeckDownloadedIsShownOnceItOpens) {
  SKIP_WITHOUT_DECK();
  CMeetSharePPTCtrl& follower = Slides(followers_, kTeacher);
  for (const char* slide : {"4", "6"}) {
    const std::string info = std::string("<page type=\"5\" id=\"5\" creator=\"7\" status=\"1\"><content url=\"") +
                             Platform::WideToUtf8(kDeckUrl) + "\" action=\"1\" current_document=\"" + slide + "\" /></page>";
    follower.ParsePageInfo(info.c_str(), static_cast<int>(info.size()));
    Pump();
  }
  ASSERT_EQ(follower.GetPageCount(), 0) << "no deck before the download ends";
  Result(follower, 5, 0, Utf8ToWide(OfficeMaterial::TwelveSlideDeck()));
  Pump();
  ASSERT_EQ(follower.GetPageCount(), 12);
  EXPECT_EQ(follower.GetCurrentPosition(), 6);
  EXPECT_EQ(Find(follower, "CTRL_PAGE_SELECT").find_first("caption").text(), L"6/12");
}

// A stand-in for a program of the user's own under that name (the office program's executable
// name as this system spells it): a copy of sleep.
HANDLE UsersOwn(const std::string& name, DWORD* pid) {
  const std::string path = TestEnv::Root() + "/own/" + name;
  TestEnv::WriteFile(path, TestEnv::ReadFile("/bin/sleep"));
  chmod(path.c_str(), 0700);
  return Platform::StartProcess(Utf8ToWide(path), {L"600"}, pid);
}

TEST_F(SlideShareCtrl, AGoingControlEndsTheOfficesRunsAndLeavesTheUsersOwn) {
  StandInOffice office(StandInOffice::kHangs);
  DWORD ownPid = 0;
  HANDLE own = UsersOwn("POWERPNT", &ownPid);
  ASSERT_TRUE(own);

  // A deck on its way through the office, on a thread of its own, while the control goes.
  Opened deck(FakeDeck("lesson.pptx"));
  ASSERT_EQ(deck.opened, S_OK);
  VARIANT slides;
  VariantInit(&slides);
  ASSERT_EQ(deck.presentation.GetProperty(Platform::office::kPresentationSlides, &slides), S_OK);
  COleDispatchDriver counted;
  counted.AttachDispatch(slides.pdispVal);
  std::thread making([&] {
    VARIANT count;
    VariantInit(&count);
    counted.GetProperty(Platform::office::kSlidesCount, &count);
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return office.Pids().size() == 2; }));

  Slides(presenters_, kSelf);
  presenters_.CloseAllPageCtrls();
  making.join();
  for (int pid : office.Pids()) EXPECT_TRUE(TestEnv::WaitFor([&] { return ProcessGone(pid); })) << pid;
  EXPECT_FALSE(ProcessGone(static_cast<int>(ownPid))) << "the user's own program runs on";

  TerminateProcess(own, 1);
  WaitForSingleObject(own, INFINITE);
  CloseHandle(own);
}

}  // namespace
}  // namespace ShareTest
