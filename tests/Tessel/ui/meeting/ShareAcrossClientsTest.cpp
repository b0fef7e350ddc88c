// Shared pages between two members, end to end through the meeting test server: the teacher's
// whiteboard page and what is drawn on it reach the other member's whiteboard, and a picture she
// shares goes up to the meeting's file server and reaches the other member's document page, and a
// medium she shares plays on the other member's page where hers plays, and the member's browser
// follows where she navigates a shared web page, and the member's slide show follows the slides
// she steps through; the member's chat line reaches the teacher's chat page.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ClassroomFixture.h"
#include "OfficeMaterial.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "servers/ftp/FtpTestServer.h"
#include "servers/http/HttpTestServer.h"
#include "support/MediaClips.h"
#include "support/VirtualScreen.h"
#include "support/TestSupport.h"
#include <tinyxml.h>

#include "Tessel/ui/meeting/MeetShareDocCtrl.h"
#include "Tessel/ui/meeting/MeetSharePPTCtrl.h"
#include "Tessel/ui/meeting/MeetSharePlayerCtrl.h"
#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;

class ShareAcrossClients : public Fixture {
 protected:
  // Ann teaches (she has the chair, the class draws), Bob joined as a member.
  int StartClass(const std::wstring& fileServer = L"") {
    const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_), fileServer);
    EXPECT_TRUE(JoinFromDialog(id));
    EXPECT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
    EXPECT_EQ(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});
    Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
    EXPECT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().chairmanId == static_cast<uint32_t>(annId_); }));
    EXPECT_TRUE(Bob().AskUntil("chair", [&](const std::vector<std::string>& lines) {
      return lines == std::vector<std::string>{std::to_string(annId_)};
    }));
    return id;
  }
  // An HTML command of the window's page, as a click on its element sends it.
  static void Send(HWND window, const wchar_t* id, int code) {
    HtmlCommandRecord record{};
    record.window = window;
    record.code = code;
    wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(window, WM_HTMLCOMMAND, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
  }
  static void Press(CMeetSharePage& page, const wchar_t* id) { Send(page.m_hWnd, id, HTMLCMD_BUTTON_CLICK); }
  static void Drag(HWND window, POINT from, POINT to) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 8; ++step) {
      SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
    }
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
  // The meeting's file servers as members' clients know them: FTP and the web on their standard
  // ports of a loopback address of the test's own, which only a private network namespace lets a
  // test bind; the address, empty when there is none.
  std::string StandardFileServers() {
    const std::string folder = TestEnv::Root() + "/standard";
    TestEnv::WriteFile(folder + "/.keep", "");
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string host = "127." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(pid & 0xFF) + ".1";
    ftp_ = std::make_unique<TestFtp::Server>(folder, host, 21);
    web_ = std::make_unique<TestHttp::Server>(host, 80);
    if (!ftp_->Running() || !web_->Running()) return std::string();
    web_->ServeFolder(folder);
    return host;
  }
  // The chairman's file shared on the document page as a page of that type: her control for it.
  template <class Control>
  Control* ShareFile(int meeting, int type, const std::string& path) {
    CMeetPage_DocShare& doc = Meeting(meeting).DocSharePage();
    return dynamic_cast<Control*>(doc.AddPage(doc.NewPageId(), type, static_cast<ULONG>(annId_),
                                              Platform::Utf8ToWide(path), L"", std::string()));
  }
  static std::string Info(CMeetShareBaseCtrl& control) {
    char* text = nullptr;
    if (control.AllocPageInfo(&text) == 0 || !text) return std::string();
    const std::string info = text;
    control.FreePageInfo(text);
    return info;
  }
  // The drawn objects' types in a page's text, in order.
  static std::vector<std::string> Objects(const std::string& page) {
    std::vector<std::string> types;
    const std::regex object("<object[^>]*\\btype=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), object); it != std::sregex_iterator(); ++it) {
      types.push_back((*it)[1]);
    }
    return types;
  }

  std::unique_ptr<TestFtp::Server> ftp_;
  std::unique_ptr<TestHttp::Server> web_;
};

TEST_F(ShareAcrossClients, ABlankWhiteboardPageAndARectangleDrawnOnItReachTheMember) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = StartClass();
  CMeetPage_BoardShare& board = Meeting(id).BoardSharePage();
  Press(board, L"BTN_ADDPAGE");
  const ULONG page = static_cast<ULONG>(board.CurrentPage());
  ASSERT_NE(page, 0u);
  auto* control = dynamic_cast<CMeetShareDocCtrl*>(board.FindPageCtrl(page));
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return control->PageWindow() != nullptr; })) << "the page's plug-in shows";
  ASSERT_TRUE(Bob().AskUntil("boardpages", [&](const std::vector<std::string>& lines) {
    return lines == std::vector<std::string>{std::to_string(page)};
  })) << "the blank page reaches the member";

  control->SelectLine(CMeetShareDocCtrl::kRect);
  Drag(control->PageWindow(), {120, 100}, {320, 220});
  TiXmlDocument own;
  ASSERT_TRUE(control->GetPageXml(own));
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  own.Accept(&printer);
  const std::vector<std::string> drawn = Objects(printer.Str());
  ASSERT_EQ(drawn.size(), 1u) << printer.Str();
  EXPECT_TRUE(Bob().AskUntil("boardxml " + std::to_string(page), [&](const std::vector<std::string>& lines) {
    return lines.size() == 1 && Objects(lines[0]) == drawn;
  })) << "the member's page holds the rectangle";
}

TEST_F(ShareAcrossClients, AChatLineFromTheMemberReachesTheChairmansChatPage) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = StartClass();
  NVChatCtrl& chat = Meeting(id).ChatPage().Chat();
  ASSERT_TRUE(chat.IsWindow()) << "the chat page is in the meeting window";
  const auto lines = [&chat] {
    return htmlayout::dom::element::root_element(chat.m_hWnd).find_first("[id='message']");
  };
  const unsigned before = lines().children_count();
  ASSERT_EQ(Bob().Ask("say Exercise 4 is done"), std::vector<std::string>{"ok"});
  EXPECT_TRUE(PumpUntil([&] { return lines().children_count() == before + 1; })) << "one line arrives";
  EXPECT_NE(lines().text().find(L"Exercise 4 is done"), std::wstring::npos) << lines().text();
}

// The file server answers on a port of its own, which the shared address carries to the member.
TEST_F(ShareAcrossClients, APictureTheChairmanSharesIsFetchedFromTheFileServerAndShownByTheMember) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const std::string folder = TestEnv::Root() + "/fileserver";
  TestEnv::WriteFile(folder + "/.keep", "");
  TestFtp::Server files(folder);
  ASSERT_TRUE(files.Running());
  const int id = StartClass(Platform::Utf8ToWide(files.Host()));
  // A red picture of 4 x 4 pixels.
  const std::string png(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02"
      "\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\xc4"
      "\x71\x00\xae\x93\x0f\xf1\xd0\x5f\x23\x9e\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      73);
  const std::string picture = TestEnv::Root() + "/pictures/red.png";
  TestEnv::WriteFile(picture, png);

  CMeetShareBaseCtrl* own = Meeting(id).DocSharePage().ShareImageFile(Platform::Utf8ToWide(picture));
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !own->Busy() && !own->FileUrl().empty(); })) << "uploaded";
  const std::string url = Platform::WideToUtf8(own->FileUrl());
  EXPECT_EQ(url.rfind("http://" + files.Host() + "/uploaddatadir/", 0), 0u) << url;
  const std::string page = std::to_string(own->PageId());
  EXPECT_TRUE(Bob().AskUntil("docpages", [&](const std::vector<std::string>& lines) {
    return lines == std::vector<std::string>{page + " 4 1 " + std::to_string(png.size())};
  })) << "the member fetched the picture and shows its page";
}

// The chairman's medium goes up to the file server; the member's page loads it from the web
// server and stands where the chairman paused it.
TEST_F(ShareAcrossClients, AMediumTheChairmanPlaysPlaysOnTheMembersPageAtHerPosition) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const std::string host = StandardFileServers();
  if (host.empty()) GTEST_SKIP() << "the standard ports can be bound only in a private network namespace";
  const std::string clip = TestEnv::MediaClip();
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  const int id = StartClass(Platform::Utf8ToWide(host));
  auto* own = ShareFile<CMeetSharePlayerCtrl>(id, CMeetShareBaseCtrl::kMedia, clip);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !own->Busy() && !own->FileUrl().empty(); })) << "uploaded";
  const std::string url = Platform::WideToUtf8(own->FileUrl());
  EXPECT_EQ(url.rfind("http://" + host + "/uploaddatadir/", 0), 0u) << url;
  Send(own->m_hWnd, L"CMD_PLAY", HTMLCMD_COMMAND);
  ASSERT_TRUE(PumpUntil([&] { return Info(*own).find("current_position=\"2\"") != std::string::npos; }))
      << "the chairman's medium plays: " << Info(*own);
  const std::string page = std::to_string(own->PageId());
  // The member's clip runs on its own: its position moves on from where the chairman started.
  EXPECT_TRUE(Bob().AskUntil("pageinfo " + page, [&](const std::vector<std::string>& lines) {
    return lines.size() == 1 && lines[0].find("url=\"" + url + "\"") != std::string::npos &&
           lines[0].find("current_position=\"0\"") == std::string::npos &&
           lines[0].find("current_position=") != std::string::npos;
  })) << "the medium plays on the member's page";
  Send(own->m_hWnd, L"CMD_PAUSE", HTMLCMD_COMMAND);

  const std::string info = Info(*own);
  const std::string at = info.substr(info.find("current_position="));
  ASSERT_NE(info.find("url=\"" + url + "\""), std::string::npos) << info;
  EXPECT_TRUE(Bob().AskUntil("pageinfo " + page, [&](const std::vector<std::string>& lines) {
    return lines.size() == 1 && lines[0].find("url=\"" + url + "\"") != std::string::npos &&
           lines[0].find(at.substr(0, at.find(' '))) != std::string::npos;
  })) << "the member's page stands at the chairman's " << at;
}

// The processes of the user whose command line names a path inside this test's folder: the office
// runs of both clients keep their profiles and copies there.
std::vector<std::string> OfficeRunsInTestFolder() {
  std::vector<std::string> runs;
  DIR* processes = opendir("/proc");
  if (!processes) return runs;
  while (const dirent* entry = readdir(processes)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(getpid())) continue;
    std::string line = TestEnv::ReadFile("/proc/" + pid + "/cmdline");
    for (char& c : line) c = c ? c : ' ';
    if (line.find("office") != std::string::npos && line.find(TestEnv::Root()) != std::string::npos) {
      runs.push_back(pid + ": " + line);
    }
  }
  closedir(processes);
  return runs;
}

// The chairman's deck goes up to the file server, turned into the older format on the way; the
// member's page fetches it over the web and shows it in its own office, then follows the slide
// the chairman chose and stepped on from there with the page's own selector and buttons.
TEST_F(ShareAcrossClients, TheChairmansDeckReachesTheMemberWhoseSlidePageFollowsHerToSlideFive) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  SKIP_WITHOUT_OFFICE();
  const std::string host = StandardFileServers();
  if (host.empty()) GTEST_SKIP() << "the standard ports can be bound only in a private network namespace";
  ASSERT_FALSE(OfficeMaterial::TwelveSlideDeck().empty()) << "the office made no deck";
  const std::string deck = TestEnv::Root() + "/decks/lesson.pptx";
  TestEnv::WriteFile(deck, TestEnv::ReadFile(OfficeMaterial::TwelveSlideDeck()));
  const int id = StartClass(Platform::Utf8ToWide(host));
  auto* own = ShareFile<CMeetSharePPTCtrl>(id, CMeetShareBaseCtrl::kSlides, deck);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !own->Busy() && own->PageWindow() && own->GetPageCount() == 12; }))
      << "uploaded and shown: " << Info(*own);
  const std::string url = Platform::WideToUtf8(own->FileUrl());
  EXPECT_EQ(url.rfind("http://" + host + "/uploaddatadir/", 0), 0u) << url;
  const std::string page = std::to_string(own->PageId());
  const auto memberShows = [&](const std::string& slides) {
    return Bob().AskUntil("slides " + page, [&](const std::vector<std::string>& lines) {
      return lines == std::vector<std::string>{slides};
    });
  };
  EXPECT_TRUE(memberShows("1 12 1/12")) << "the member's page shows the deck from its first slide";

  const htmlayout::dom::element root = own->GetRootElement();
  ASSERT_TRUE(Platform::HtmlDriver::ChooseOption(root.find_first("[id='CTRL_PAGE_SELECT'] option[value='4/12']")));
  CoreTest::Pump();
  ASSERT_EQ(own->GetCurrentPosition(), 4);
  EXPECT_TRUE(memberShows("4 12 4/12")) << "the member follows the chosen slide";
  ASSERT_TRUE(Platform::HtmlDriver::Click(root.find_first("[id='CMD_NEXT']")));
  CoreTest::Pump();
  ASSERT_EQ(own->GetCurrentPosition(), 5);
  EXPECT_TRUE(memberShows("5 12 5/12")) << "the member lands on the chairman's slide, not one past it";
  const std::string keys =
      "<page type=\"5\" id=\"" + page + "\" creator=\"" + std::to_string(annId_) + "\" status=\"1\"";
  EXPECT_TRUE(Bob().AskUntil("pageinfo " + page, [&](const std::vector<std::string>& lines) {
    return lines.size() == 1 && lines[0].rfind(keys, 0) == 0 &&
           lines[0].find("url=\"" + url + "\" action=\"1\" current_document=\"5\"") != std::string::npos;
  })) << "the member's page info names the chairman's deck and slide, its keys in their order";

  ASSERT_EQ(Bob().Ask("leave"), std::vector<std::string>{"ok"});
  Meeting(id).DocSharePage().RemovePage(own->PageId());
  CoreTest::Pump();
  EXPECT_EQ(OfficeRunsInTestFolder(), std::vector<std::string>{}) << "no office is left running";
}

// Both clients' browsers on the process's own X screen, which the member's process takes over
// from this one's environment.
class WebAcrossClients : public ShareAcrossClients {
 protected:
  void SetUp() override {
    std::string why;
    if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
    // WebKit's sandbox cannot set itself up for the superuser.
    if (geteuid() == 0) setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("TESSEL_PEER_DISPLAY", getenv("DISPLAY"), 1);
    ShareAcrossClients::SetUp();
  }
  static TestHttp::Response Page(const std::string& text) {
    TestHttp::Response page;
    page.headers.emplace_back("Content-Type", "text/html");
    page.body = "<html><body>" + text + "</body></html>";
    return page;
  }
};

TEST_F(WebAcrossClients, TheChairmansNavigationReachesTheMembersBrowserAndAddressBar) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  TestHttp::Server web;
  web.SetRoute("/start.htm", Page("start"));
  web.SetRoute("/next.htm", Page("next"));
  const int id = StartClass();
  CMeetPage_DocShare& doc = Meeting(id).DocSharePage();
  auto* own = dynamic_cast<CMeetShareWebCtrl*>(doc.AddPage(doc.NewPageId(), CMeetShareBaseCtrl::kWeb,
                                                           static_cast<ULONG>(annId_), L"",
                                                           Platform::Utf8ToWide(web.Url("/start.htm")), std::string()));
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return own->PageWindow() != nullptr; })) << "the chairman's browser shows";
  const std::string page = std::to_string(own->PageId());
  const auto follows = [&](const std::string& url) {
    return Bob().AskUntil("pageinfo " + page, [&](const std::vector<std::string>& lines) {
      return lines.size() == 1 && lines[0].find("url=\"" + url + "\"") != std::string::npos;
    }) && Bob().AskUntil("field " + page + " CTRL_URL", [&](const std::vector<std::string>& lines) {
      return lines == std::vector<std::string>{url};
    });
  };
  EXPECT_TRUE(follows(web.Url("/start.htm"))) << "the member opens the shared page";

  // The chairman types the next address without its scheme and goes there.
  htmlayout::dom::element box = own->GetRootElement().find_first("[id='CTRL_URL']");
  ASSERT_TRUE(box.is_valid());
  box.set_value(json::value(Platform::Utf8ToWide(web.Url("/next.htm").substr(7)).c_str()));
  Send(own->m_hWnd, L"BTN_GO", HTMLCMD_BUTTON_CLICK);
  EXPECT_TRUE(follows(web.Url("/next.htm"))) << "the member's browser and address bar follow";
}

}  // namespace
}  // namespace ClassroomTest
