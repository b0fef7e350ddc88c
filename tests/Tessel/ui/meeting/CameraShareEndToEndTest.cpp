// The camera page end to end: this client chairs the class in camera mode with a generated camera
// and picks a picture size in its camera page; the second member (MeetingPeer) shows the
// chairman's pictures on its own camera page first at the size the page opens at, then at the
// picked one, in order, through the meeting test server.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ClassroomFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/meeting/MeetRoles.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;
using htmlayout::dom::element;

class CameraSharePageEndToEnd : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The page opens the camera at 960 x 540 until a size is picked: the picked one is another.
    Platform::SetCameraSources(
        {Platform::MakeGeneratedCamera(L"Desk camera", {{320, 240, 20}, {640, 480, 20}, {960, 540, 20}})});
  }
  void TearDown() override {
    Fixture::TearDown();
    Platform::SetCameraSources({});
  }

  // The user picks the size's option in the chairman's camera page.
  static bool ChooseSize(CMeetPage_CameraShare& page, const wchar_t* value) {
    for (const element& option : page.GetRootElement().find_all("[id='CTRL_SIZE'] option")) {
      if (option.attribute("value") != value) continue;
      if (!Platform::HtmlDriver::ChooseOption(option)) return false;
      CoreTest::Pump();
      return true;
    }
    return false;
  }

  struct Picture {
    long long number = -1;
    int width = 0, height = 0;
  };
  Picture BobsCameraPicture() {
    Picture picture;
    const std::vector<std::string> lines = Bob().Ask("camera");
    if (lines.size() == 1) std::istringstream(lines[0]) >> picture.number >> picture.width >> picture.height;
    return picture;
  }
};

TEST_F(CameraSharePageEndToEnd, TheMembersCameraPageShowsTheChairmansCameraAtTheChosenSize) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
  ASSERT_TRUE(JoinFromDialog(id));
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  ASSERT_EQ(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Members().Ids() == std::vector<int>{annId_, bobId_}; }));

  // The teacher takes the chair, turns the class to his camera and picks 640 x 480.
  Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().chairmanId == static_cast<uint32_t>(annId_); }));
  Meeting(id).doSetMeetmode(MeetRoles::kCamera);
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().meetMode == static_cast<uint32_t>(MeetRoles::kCamera); }));
  CMeetPage_CameraShare& page = Meeting(id).CameraShare();
  ASSERT_TRUE(PumpUntil([&] { return page.Tile().GetMember() == annId_; }));
  ASSERT_TRUE(PumpUntil([&] { return BobsCameraPicture().width == 960; })) << "the size before the choice";
  ASSERT_TRUE(ChooseSize(page, L"640"));
  ASSERT_EQ(page.Tile().GetVideoSize(), 640);

  std::vector<long long> numbers;
  Picture last;
  EXPECT_TRUE(PumpUntil([&] {
    last = BobsCameraPicture();
    if (last.number < 0 || last.width != 640) return false;
    if (numbers.empty() || last.number != numbers.back()) numbers.push_back(last.number);
    return numbers.size() >= 10;
  })) << numbers.size() << " pictures at 640, the last " << last.width << " x " << last.height;
  EXPECT_EQ(last.height, 480);
  for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]) << "picture " << i;
  EXPECT_EQ(Bob().Ask("leave"), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace ClassroomTest
