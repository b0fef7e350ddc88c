// A slide show cast to the class end to end: the chairman's client in this process shows its slide
// show on the slide-cast page; the cast goes through the cast test server to the second member's
// client (MeetingPeer), whose slide-cast page paints it into its canvas.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ClassroomFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/User.h"
#include "SlideShowStandIn.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "servers/cast/CastServer.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;

class SlideCastPageEndToEnd : public Fixture {};

bool NearColour(const std::string& hex, uint32_t rgb) {
  const uint32_t shown = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>(shown >> shift & 0xff) - static_cast<int>(rgb >> shift & 0xff)) > 24) return false;
  }
  return true;
}

TEST_F(SlideCastPageEndToEnd, TheChairmansSlideShowShowsInTheMembersCanvasInTheSlidesColour) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  TestServers::CastServer cast;
  DB::tEntry entry;
  entry.entry_type = L"CAST";
  entry.server_id = 1;
  entry.entry_addr = cast.Address();
  LocalDB::Instance().Insert(entry);
  const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
  ASSERT_TRUE(JoinFromDialog(id));
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  ASSERT_EQ(Bob().Ask("entry CAST " + cast.Address().ToString()), std::vector<std::string>{"ok"});
  ASSERT_EQ(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});

  // The teacher takes the chair and turns the class to slides.
  Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().chairmanId == static_cast<uint32_t>(annId_); }));
  Meeting(id).doSetMeetmode(4);
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().meetMode == 4u; }));
  ASSERT_TRUE(Bob().AskUntil("chair", [&](const std::vector<std::string>& lines) {
    return lines == std::vector<std::string>{std::to_string(annId_)};
  }));

  // He shares a deck; his slide show's window is cast once it is there.
  SlideCastTest::SlideShowStandIn::Install standIn;
  CMeetPage_PPTCastShare& page = Meeting(id).PptCastPage();
  {
    Platform::ScopedFileDialogHook files([](const Platform::FileDialogRequest&, std::wstring& path) {
      path = L"/tmp/Angles.pptx";
      return true;
    });
    HtmlCommandRecord record{};
    record.window = page.m_hWnd;
    record.code = HTMLCMD_BUTTON_CLICK;
    std::wstring(L"BTN_SHARE_PPT").copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(page.m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
  }
  ASSERT_TRUE(PumpUntil([&] { return page.Cast().HasSession(); }));
  const std::string session = std::to_string(page.Cast().SessionId());

  std::vector<std::string> last;
  const bool shown = Bob().AskUntil("canvas", [&](const std::vector<std::string>& lines) {
    PumpUntil([] { return true; });
    last = lines;
    if (lines.empty()) return false;
    const size_t space = lines[0].find(' ');
    return space != std::string::npos && lines[0].substr(0, space) == session &&
           NearColour(lines[0].substr(space + 1), SlideCastTest::SlideShowStandIn::kSlideColour);
  });
  EXPECT_TRUE(shown) << (last.empty() ? std::string("no answer") : last[0]);
  EXPECT_GE(cast.Forwarded(), 1);
  EXPECT_EQ(Bob().Ask("leave"), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace ClassroomTest
