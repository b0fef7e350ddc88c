// The presentation application as the slide-show page drives it: a deck embedded in a container
// window through the document-object host, its show run in a window of its own that the page
// takes into the container, stepped through the show's view; and the process-ending library,
// which ends the application's office runs and nothing of the user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <thread>

#include "OfficeMaterial.h"
#include "OpenedDeck.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Processes.h"
#include "Platform/office/DocObjectHost.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PowerPoint.h"
#include "StandInOffice.h"
#include "Platform/user/ChildOfClass.h"
#include "support/DcPixel.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

using Platform::VariantOf;
using namespace Platform::office;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

// The page window and, inside it, the container of the slide-show page's deck.
struct Page {
  HWND page = nullptr;
  HWND container = nullptr;

  explicit Page(const RECT& place) {
    static const bool registered = [] {
      WNDCLASSW page{}, container{};
      page.lpfnWndProc = container.lpfnWndProc = DefWindowProcW;
      page.lpszClassName = L"SlidePageTest";
      container.lpszClassName = L"PPT_AX_CONTAINER";
      return RegisterClassW(&page) && RegisterClassW(&container);
    }();
    EXPECT_TRUE(registered);
    page = CreateWindowExW(0, L"SlidePageTest", L"Slides", WS_POPUP | WS_VISIBLE, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, nullptr, nullptr, nullptr, nullptr);
    // Child, visible, clipping siblings and children, with both scroll bars, as the page makes it.
    container = CreateWindowExW(0x200, L"PPT_AX_CONTAINER", L"", 0x56300000, 0, 0, place.right - place.left,
                                place.bottom - place.top, page, nullptr, nullptr, nullptr);
  }
  ~Page() { DestroyWindow(page); }
};

// A deck embedded in the container as the slide-show page embeds it, and its automation.
class Embedded {
 public:
  Embedded(HWND container, const std::string& deck) : host(container) {
    const BIND_OPTS options{sizeof(BIND_OPTS), BIND_MAYBOTHERUSER, STGM_READ | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED,
                            10000};
    opened = host.Open(W(deck).c_str(), options);
    if (opened == S_OK) opened = host.ActivateInPlace();
    IDispatch* document = nullptr;
    if (host.GetDocumentDispatch(&document) == S_OK) presentation.AttachDispatch(document);
  }

  // The member object `id` of `of`, attached to `into`.
  static HRESULT Member(COleDispatchDriver& of, DISPID id, COleDispatchDriver& into) {
    VARIANT result;
    VariantInit(&result);
    const HRESULT got = of.GetProperty(id, &result);
    if (got == S_OK) into.AttachDispatch(result.pdispVal);
    return got;
  }
  static LONG Number(COleDispatchDriver& of, DISPID id) {
    VARIANT result;
    VariantInit(&result);
    return of.GetProperty(id, &result) == S_OK ? result.lVal : -1;
  }

  LONG SlideCount() {
    COleDispatchDriver slides;
    return Member(presentation, kPresentationSlides, slides) == S_OK ? Number(slides, kSlidesCount) : -1;
  }
  // A kiosk show without scroll bar, run.
  HRESULT Run() {
    COleDispatchDriver settings;
    HRESULT done = Member(presentation, kPresentationSlideShowSettings, settings);
    if (done == S_OK) done = settings.SetProperty(kSettingsShowType, VariantOf(kShowTypeKiosk));
    if (done == S_OK) done = settings.SetProperty(kSettingsShowScrollbar, VariantOf(0));
    return done == S_OK ? settings.InvokeHelper(kSettingsRun, DISPATCH_METHOD, nullptr) : done;
  }
  // The running show's view.
  HRESULT View(COleDispatchDriver& view) {
    COleDispatchDriver window;
    const HRESULT got = Member(presentation, kPresentationSlideShowWindow, window);
    return got == S_OK ? Member(window, kShowWindowView, view) : got;
  }

  DocObjectHost host;
  COleDispatchDriver presentation;
  HRESULT opened = E_FAIL;
};

// What the window shows in its middle (the slides' background there), as 0xRRGGBB.
unsigned long ShownColour(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetWindowDC(window);
  const COLORREF pixel = DcPixel(dc, client.right / 2, client.bottom / 2);
  ReleaseDC(window, dc);
  return (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
}

// Colours the office and the picture maker give back within a step of each channel.
bool Near(unsigned long a, unsigned long b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    if (d > 2 || d < -2) return false;
  }
  return true;
}

unsigned long SlideColour(LONG slide) { return OfficeMaterial::TwelveSlideColours()[slide - 1]; }

#define SKIP_WITHOUT_DECK()                                                         \
  SKIP_WITHOUT_OFFICE();                                                            \
  ASSERT_FALSE(OfficeMaterial::TwelveSlideDeck().empty()) << "the office made no deck"

TEST(PresentationApp, TheTwelveSlideDeckOpensWithAPictureForEachSlide) {
  SKIP_WITHOUT_DECK();
  Page page(RECT{0, 0, 640, 360});
  Embedded deck(page.container, OfficeMaterial::TwelveSlideDeck());
  ASSERT_EQ(deck.opened, S_OK);
  EXPECT_EQ(deck.SlideCount(), 12);

  // The document shows in place, on its first slide, covering the container.
  HWND document = Platform::ChildOfClass(page.container, kDocumentWindowClass);
  ASSERT_EQ(document, deck.host.DocumentWindow());
  EXPECT_EQ(GetParent(document), page.container);
  RECT place{};
  GetClientRect(document, &place);
  EXPECT_EQ(place.right, 640);
  EXPECT_EQ(place.bottom, 360);
  EXPECT_TRUE(Near(ShownColour(document), SlideColour(1)));

  ASSERT_EQ(deck.Run(), S_OK);
  COleDispatchDriver view;
  ASSERT_EQ(deck.View(view), S_OK);
  HWND show = FindWindowW(kSlideShowWindowClass, nullptr);
  ASSERT_NE(show, nullptr);
  unsigned long previous = 0;
  for (LONG slide = 1; slide <= 12; ++slide) {
    ASSERT_EQ(view.InvokeHelper(kViewGotoSlide, DISPATCH_METHOD, nullptr, {VariantOf(slide), VariantOf(1)}), S_OK);
    EXPECT_EQ(Embedded::Number(view, kViewCurrentShowPosition), slide);
    const unsigned long shown = ShownColour(show);
    EXPECT_TRUE(Near(shown, SlideColour(slide))) << "slide " << slide << " shows " << std::hex << shown;
    EXPECT_FALSE(Near(shown, previous)) << "slide " << slide << " looks like the one before";
    previous = shown;
  }
}

// Each step of the view, taken in turn, and the slide the show's window then shows.
TEST(PresentationApp, NavigationReachesTheShownSlide) {
  SKIP_WITHOUT_DECK();
  Page page(RECT{0, 0, 640, 360});
  Embedded deck(page.container, OfficeMaterial::TwelveSlideDeck());
  ASSERT_EQ(deck.opened, S_OK);
  COleDispatchDriver view;
  EXPECT_EQ(deck.View(view), DISP_E_EXCEPTION) << "no show runs yet";
  ASSERT_EQ(deck.Run(), S_OK);
  ASSERT_EQ(deck.View(view), S_OK);
  HWND show = FindWindowW(kSlideShowWindowClass, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(Embedded::Number(view, kViewCurrentShowPosition), 1) << "a show starts on its first slide";

  struct Step {
    const char* what;
    DISPID id;
    LONG goTo;  // GotoSlide's index
    HRESULT answer;
    LONG shown;
  };
  const Step steps[] = {
      {"Last", kViewLast, 0, S_OK, 12},          {"Next on the last", kViewNext, 0, S_OK, 12},
      {"Previous", kViewPrevious, 0, S_OK, 11},  {"First", kViewFirst, 0, S_OK, 1},
      {"Previous on the first", kViewPrevious, 0, S_OK, 1},
      {"Next", kViewNext, 0, S_OK, 2},           {"GotoSlide 5", kViewGotoSlide, 5, S_OK, 5},
      {"GotoSlide 13", kViewGotoSlide, 13, DISP_E_EXCEPTION, 5},
      {"GotoSlide 0", kViewGotoSlide, 0, DISP_E_EXCEPTION, 5},
      {"Next", kViewNext, 0, S_OK, 6},
  };
  for (const Step& step : steps) {
    std::vector<VARIANT> arguments;
    if (step.id == kViewGotoSlide) arguments = {VariantOf(step.goTo), VariantOf(1)};
    EXPECT_EQ(view.InvokeHelper(step.id, DISPATCH_METHOD, nullptr, arguments), step.answer) << step.what;
    EXPECT_EQ(Embedded::Number(view, kViewCurrentShowPosition), step.shown) << step.what;
    EXPECT_TRUE(Near(ShownColour(show), SlideColour(step.shown))) << step.what;
  }

  // A closed document ends its show; what the page still holds of it answers failure.
  deck.host.Close();
  EXPECT_FALSE(IsWindow(show));
  EXPECT_EQ(Platform::ChildOfClass(page.container, kDocumentWindowClass), nullptr);
  EXPECT_EQ(view.InvokeHelper(kViewNext, DISPATCH_METHOD, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(deck.SlideCount(), -1);
}

// The show's settings are kept as given, within the kinds of show there are.
TEST(PresentationApp, TheShowsSettingsAreKept) {
  StandInOffice office(StandInOffice::kConverts);
  Opened deck(FakeDeck("lesson.pptx"));
  ASSERT_EQ(deck.opened, S_OK);
  COleDispatchDriver settings;
  ASSERT_EQ(Embedded::Member(deck.presentation, kPresentationSlideShowSettings, settings), S_OK);

  EXPECT_EQ(Embedded::Number(settings, kSettingsShowType), kShowTypeSpeaker);
  EXPECT_EQ(settings.SetProperty(kSettingsShowType, VariantOf(kShowTypeKiosk)), S_OK);
  EXPECT_EQ(settings.SetProperty(kSettingsShowType, VariantOf(7)), DISP_E_EXCEPTION);
  EXPECT_EQ(Embedded::Number(settings, kSettingsShowType), kShowTypeKiosk);
  EXPECT_EQ(Embedded::Number(settings, kSettingsShowScrollbar), -1);
  EXPECT_EQ(settings.SetProperty(kSettingsShowScrollbar, VariantOf(0)), S_OK);
  EXPECT_EQ(Embedded::Number(settings, kSettingsShowScrollbar), 0);
  EXPECT_EQ(settings.InvokeHelper(kSettingsRun, DISPATCH_METHOD, nullptr, {VariantOf(1)}), DISP_E_BADPARAMCOUNT);

  EXPECT_EQ(deck.Quit(), S_OK);
  EXPECT_EQ(settings.SetProperty(kSettingsShowType, VariantOf(kShowTypeWindow)), RPC_E_DISCONNECTED);
}

// A deck the application opened shows too, and its show goes when the application quits.
TEST(PresentationApp, AShowOfTheApplicationEndsWhenItQuits) {
  SKIP_WITHOUT_DECK();
  Opened deck(OfficeMaterial::TwelveSlideDeck());
  ASSERT_EQ(deck.opened, S_OK);
  COleDispatchDriver settings;
  ASSERT_EQ(Embedded::Member(deck.presentation, kPresentationSlideShowSettings, settings), S_OK);
  ASSERT_EQ(settings.InvokeHelper(kSettingsRun, DISPATCH_METHOD, nullptr), S_OK);
  HWND show = FindWindowW(kSlideShowWindowClass, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_TRUE(Near(ShownColour(show), SlideColour(1)));
  EXPECT_EQ(deck.Quit(), S_OK);
  EXPECT_FALSE(IsWindow(show));
}

// What the host cannot show leaves the page without presentation, and a deck the office cannot
// read is not handed to it again at every ask.
TEST(PresentationApp, TheHostRefusesWhatItCannotShow) {
  StandInOffice office(StandInOffice::kConverts);  // its "PDF" is only a line of text
  Page page(RECT{0, 0, 320, 180});
  const std::string decks = TestEnv::Root() + "/decks/";
  TestEnv::WriteFile(decks + "notes.pptx", "just words");
  FakeDeck("letter.docx");
  FakeDeck("lesson.pptx");
  const struct {
    const char* file;
    HRESULT answer;
  } refused[] = {
      {"missing.pptx", STG_E_FILENOTFOUND},
      {"letter.docx", REGDB_E_CLASSNOTREG},
      {"notes.pptx", DISP_E_EXCEPTION},
      {"lesson.pptx", E_FAIL},
  };
  for (const auto& file : refused) {
    Embedded deck(page.container, decks + file.file);
    EXPECT_EQ(deck.opened, file.answer) << file.file;
    EXPECT_EQ(deck.host.DocumentWindow(), nullptr) << file.file;
  }
  EXPECT_EQ(office.Runs().size(), 1u) << "only the deck was given to the office";

  Embedded deck(page.container, decks + "lesson.pptx");
  ASSERT_NE(deck.presentation.m_lpDispatch, nullptr) << "open, though not shown";
  EXPECT_EQ(deck.SlideCount(), -1);
  EXPECT_EQ(deck.Run(), DISP_E_EXCEPTION);
  EXPECT_EQ(FindWindowW(kSlideShowWindowClass, nullptr), nullptr);
  EXPECT_EQ(office.Runs().size(), 2u) << "the second deck once, for all its asks";
  const BIND_OPTS options{sizeof(BIND_OPTS), 0, STGM_READ, 0};
  EXPECT_EQ(deck.host.Open(W(decks + "lesson.pptx").c_str(), options), E_UNEXPECTED) << "one document at a time";

  DocObjectHost empty(page.container);
  IDispatch* document = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(empty.GetDocumentDispatch(&document), E_UNEXPECTED);
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(empty.ActivateInPlace(), E_UNEXPECTED);
}

// The show's window taken into the container as the slide-show page takes it, on an X screen.
TEST(PresentationApp, TheKioskWindowShowsInsideTheContainer) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  SKIP_WITHOUT_DECK();
  Page page(RECT{0, 0, 640, 360});
  HWND decoy = CreateWindowExW(0, L"SlidePageTest", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, page.container, nullptr,
                               nullptr, nullptr);
  Embedded deck(page.container, OfficeMaterial::TwelveSlideDeck());
  ASSERT_EQ(deck.opened, S_OK);
  ASSERT_EQ(deck.Run(), S_OK);

  // The page's part: the top-level show window, the document windows shown and the rest hidden,
  // the show window made the container's child over its whole client area.
  HWND show = FindWindowW(kSlideShowWindowClass, nullptr);
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(GetParent(show), nullptr);
  EnumChildWindows(
      page.container,
      [](HWND child, LPARAM) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        ShowWindow(child, wcscasecmp(name, kDocumentWindowClass) == 0 ? SW_SHOW : SW_HIDE);
        return TRUE;
      },
      0);
  SetParent(show, page.container);
  RECT client{};
  GetClientRect(page.container, &client);
  MoveWindow(show, 0, 0, client.right, client.bottom, TRUE);
  ShowWindow(show, SW_SHOW);

  // As the slide-cast page finds it: the container inside the page window, the show inside that.
  HWND container = Platform::ChildOfClass(page.page, L"PPT_AX_CONTAINER");
  EXPECT_EQ(container, page.container);
  EXPECT_EQ(Platform::ChildOfClass(container, L"screenClass"), show);
  EXPECT_EQ(FindWindowW(kSlideShowWindowClass, nullptr), nullptr) << "no longer a window of the desktop";
  EXPECT_TRUE(IsWindowVisible(deck.host.DocumentWindow()));
  EXPECT_FALSE(IsWindowVisible(decoy));

  HDC screen = GetDC(nullptr);
  auto shows = [&](unsigned long colour) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    const bool seen = TestEnv::WaitFor([&] {
      MSG msg{};
      if (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
      const COLORREF pixel = DcPixel(screen, 320, 180);
      return Near((GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel), colour);
    });
    KillTimer(nullptr, timer);
    return seen;
  };
  EXPECT_TRUE(shows(SlideColour(1))) << "the first slide on the screen, in the container";
  COleDispatchDriver view;
  ASSERT_EQ(deck.View(view), S_OK);
  ASSERT_EQ(view.InvokeHelper(kViewGotoSlide, DISPATCH_METHOD, nullptr, {VariantOf(5), VariantOf(1)}), S_OK);
  EXPECT_TRUE(shows(SlideColour(5))) << "the fifth once the show went there";
  ReleaseDC(nullptr, screen);
}

// A stand-in for a program of the user's own under that name: a copy of sleep.
HANDLE UsersOwn(const std::string& name, DWORD* pid) {
  const std::string path = TestEnv::Root() + "/own/" + name;
  TestEnv::WriteFile(path, TestEnv::ReadFile("/bin/sleep"));
  chmod(path.c_str(), 0700);
  return Platform::StartProcess(W(path), {L"600"}, pid);
}

TEST(PresentationApp, TheProcessLibraryEndsOnlyTheApplicationsRuns) {
  StandInOffice office(StandInOffice::kHangs);
  DWORD ownOffice = 0, ownNamesake = 0;
  HANDLE officeOfTheUser = UsersOwn("soffice", &ownOffice);
  HANDLE namesake = UsersOwn("POWERPNT", &ownNamesake);
  ASSERT_TRUE(officeOfTheUser && namesake);

  Opened deck(FakeDeck("lesson.pptx"));
  ASSERT_EQ(deck.opened, S_OK);
  COleDispatchDriver slides;
  ASSERT_EQ(Embedded::Member(deck.presentation, kPresentationSlides, slides), S_OK);
  LONG counted = 0;
  std::thread making([&] { counted = Embedded::Number(slides, kSlidesCount); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return office.Pids().size() == 2; }));

  Platform::SetModuleFolder(W(TestEnv::BinDir() + "/"));
  HMODULE library = LoadLibraryW(L"KillProcDll.dll");
  Platform::SetModuleFolder(L"");
  ASSERT_NE(library, nullptr);
  typedef int (*ByName)(const char*);
  // Through void(*)(), which every function type converts to.
  auto find = reinterpret_cast<ByName>(reinterpret_cast<void (*)()>(GetProcAddress(library, "findproc_by_name")));
  auto kill = reinterpret_cast<ByName>(reinterpret_cast<void (*)()>(GetProcAddress(library, "killproc_by_name")));
  ASSERT_TRUE(find && kill);
  EXPECT_EQ(find("POWERPNT.EXE"), 1);
  EXPECT_EQ(find("powerpnt.exe"), 1);
  EXPECT_EQ(find("soffice"), 0) << "the user's own office is none of the application's";
  EXPECT_EQ(find("POWERPNT"), 0);

  EXPECT_EQ(kill("POWERPNT.EXE"), 0);
  making.join();
  EXPECT_EQ(counted, -1) << "the slides were not made";
  for (int pid : office.Pids()) EXPECT_TRUE(TestEnv::WaitFor([&] { return ProcessGone(pid); })) << pid;
  EXPECT_EQ(find("POWERPNT.EXE"), 0);
  EXPECT_EQ(kill("POWERPNT.EXE"), 0) << "nothing left to end";
  EXPECT_FALSE(ProcessGone(static_cast<int>(ownOffice)));
  EXPECT_FALSE(ProcessGone(static_cast<int>(ownNamesake)));
  FreeLibrary(library);

  for (HANDLE own : {officeOfTheUser, namesake}) {
    TerminateProcess(own, 1);
    WaitForSingleObject(own, INFINITE);
    CloseHandle(own);
  }
}

}  // namespace
