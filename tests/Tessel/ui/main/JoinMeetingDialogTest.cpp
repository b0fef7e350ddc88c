// The meeting-number dialog of the main window, clicked through its page.
#include <string>
#include <vector>

#include "../framework/DialogActor.h"
#include "MainWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/FrameOpeners.h"

namespace MainWindowTest {
namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

std::vector<int>& Joined() {
  static std::vector<int> joined;
  return joined;
}

HWND RecordMeeting(HWND, int meeting, int, const wchar_t*, int) {
  Joined().push_back(meeting);
  return nullptr;
}

class JoinMeetingDialog : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    FrameOpeners::Register(FrameType::kMeeting, &RecordMeeting);
    Joined().clear();
  }
  // The dialog shown for `command`, with `typed` in its number field and ended by `button`.
  bool Answer(const char* command, int kind, const wchar_t* typed, const char* button) {
    bool ownerDisabled = false;
    DialogActor actor(L"Join a meeting", [&](HWND shown) {
      ownerDisabled = !IsWindowEnabled(Frame());
      element root = element::root_element(shown);
      if (typed) Driver::TypeText(root.find_first("[name='meetid']"), typed);
      Driver::Click(root.find_first(button));
    });
    Command(command, kind);
    EXPECT_TRUE(actor.Acted()) << command;
    EXPECT_TRUE(IsWindowEnabled(Frame()));
    return ownerDisabled;
  }
};

TEST_F(JoinMeetingDialog, TheNumberTypedJoinsOnOkByItsLeadingDigits) {
  LogInWithMainWindow();
  const struct {
    const wchar_t* typed;
    const char* button;
    std::vector<int> joined;
  } cases[] = {
      {L"12x", "#OK", {12}}, {L"abc", "#OK", {}}, {L"0", "#OK", {}}, {L"-4", "#OK", {}}, {L"31", "#CANCEL", {}},
  };
  for (const auto& c : cases) {
    Joined().clear();
    EXPECT_TRUE(Answer("MENUITEM_JOINCONF", HTMLCMD_MENU_ITEM, c.typed, c.button)) << "its owner is disabled";
    EXPECT_EQ(Joined(), c.joined);
  }
}

TEST_F(JoinMeetingDialog, TheClassroomWithoutARoomAsksForTheNumber) {
  LogInWithMainWindow();
  Answer("CMD_CLASSROOM", HTMLCMD_COMMAND, L"2048", "#OK");
  EXPECT_EQ(Joined(), std::vector<int>{2048});
}

}  // namespace
}  // namespace MainWindowTest
