// Shared pages between two members, end to end through the meeting test server: the teacher's
// whiteboard page and what is drawn on it reach the other member's whiteboard; the member's chat
// line reaches the teacher's chat page.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ClassroomFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include <tinyxml.h>

#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;

class ShareAcrossClients : public Fixture {
 protected:
  // Ann teaches (she has the chair, the class draws), Bob joined as a member.
  int StartClass() {
    const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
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
  static void Press(CMeetSharePage& page, const wchar_t* id) {
    HtmlCommandRecord record{};
    record.window = page.m_hWnd;
    record.code = HTMLCMD_BUTTON_CLICK;
    wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(page.m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
  }
  static void Drag(HWND window, POINT from, POINT to) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 8; ++step) {
      SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
    }
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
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

}  // namespace
}  // namespace ClassroomTest
