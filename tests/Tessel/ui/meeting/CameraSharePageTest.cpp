// The camera page in the meeting window on the client's state: the chairman's camera in its tile
// in camera mode only, the size the chairman chooses and every member follows, and the packets
// the tile takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/meeting/MediaPackets.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using htmlayout::dom::element;

typedef CameraChangedT<MeetData> CameraChanged;

class CameraSharePage : public Fixture {
 protected:
  CMeetPage_CameraShare& Page() const { return View().CameraShare(); }
  int Shown() const { return Page().Tile().GetMember(); }
  std::wstring TileBody(const char* attribute) const {
    return Page().Tile().GetRootElement().find_first("body").attribute(attribute);
  }
  // The class with Ann or the own user in the chair.
  void JoinChairedBy(int chairman, int mode) {
    Join(chairman, mode, {{kSelf, 3}, {kAnn, 3}, {kBo, 1}}, 2);
    Change(chairman, mode, {});
  }
  // The user picks an option of the page's size choice that holds that value.
  void Choose(const std::wstring& value) {
    element select = Page().GetRootElement().find_first("[id='CTRL_SIZE']");
    ASSERT_TRUE(select.is_valid());
    // An option other than the chosen one, so that choosing it is a change.
    element option;
    for (element candidate : select.find_all("option")) {
      if (candidate.attribute("selected").empty() && !candidate.get_state(STATE_CHECKED | STATE_CURRENT)) {
        option = candidate;
        break;
      }
    }
    ASSERT_TRUE(option.is_valid());
    option.set_attribute("value", value.c_str());
    ASSERT_TRUE(Platform::HtmlDriver::ChooseOption(option));
    CoreTest::Pump();
  }
  // The sizes sent to the meeting server once there are `count` of them (they arrive there on
  // its own thread); what there is after a while otherwise.
  std::vector<CameraChanged> SentSizes(size_t count) {
    CoreTest::PumpUntil([&] { return Sent<CameraChanged>().size() >= count; });
    return Sent<CameraChanged>();
  }
  // An audio packet from `sender` that a tile logs as invalid when it takes it.
  static std::vector<char> RejectedAudio(int sender) {
    std::vector<char> packet(40, 0);
    MediaHeader header;
    header.totalLength = 41;
    header.type = kMediaAudio;
    header.sender = static_cast<uint32_t>(sender);
    WriteMediaHeader(header, reinterpret_cast<unsigned char*>(packet.data()));
    return packet;
  }
  // The camera page's own: out of camera mode the speakers' tile of the chairman takes his.
  size_t TileTakes(int sender) {
    RecordedLog log;
    EXPECT_TRUE(log.Loaded());
    const std::vector<char> packet = RejectedAudio(sender);
    int handled = 0;
    Page().OnAudioPacket(packet.data(), static_cast<int>(packet.size()), &handled);
    EXPECT_EQ(handled, 0) << "the later pages see the packet too";
    return log.Find(L"CMeetCtrl_MemberCtrl2::OnAudioPacket()").size();
  }
};

TEST_F(CameraSharePage, TheTileIsMadeInTheCanvasAtTheLargeSizeWithoutItsToolbar) {
  ASSERT_TRUE(Open(5));
  ASSERT_TRUE(Page().IsWindow());
  EXPECT_EQ(Page().GetPageType(), 6);
  EXPECT_EQ(GetDlgCtrlID(Page().m_hWnd), 1511);
  ASSERT_TRUE(Page().Tile().IsWindow());
  EXPECT_EQ(::GetParent(Page().Tile().m_hWnd), Page().m_hWnd);
  EXPECT_EQ(Page().Tile().GetVideoSize(), 960);
  EXPECT_EQ(TileBody("toolbar"), L"false");
  EXPECT_EQ(TileBody("camera"), L"1");
  EXPECT_EQ(Shown(), 0);
}

TEST_F(CameraSharePage, CameraModeTurnsTheChairmansVideoOnBeforeTheTileShowsHim) {
  ASSERT_TRUE(Open(5));
  JoinChairedBy(kAnn, MeetRoles::kDraw);
  View().Members().Find(kAnn)->mediaFlags = ConfMember::kMicrophoneOn;
  Change(kAnn, MeetRoles::kCamera, {});
  EXPECT_EQ(Shown(), kAnn);
  EXPECT_EQ(View().Members().Find(kAnn)->mediaFlags, ConfMember::kMicrophoneOn | ConfMember::kCameraOn);
  EXPECT_EQ(TileBody("video"), L"2") << "the tile showed him with his video on";
  EXPECT_EQ(Page().GetRootElement().find_first("body").attribute("showing"), L"true");
  EXPECT_TRUE(Sent<CameraChanged>().empty()) << "a member tells nobody a size";
}

TEST_F(CameraSharePage, LeavingCameraModeEmptiesTheTileAndItsPacketsAreIgnoredFromThen) {
  ASSERT_TRUE(Open(5));
  JoinChairedBy(kAnn, MeetRoles::kCamera);
  ASSERT_EQ(Shown(), kAnn);
  EXPECT_EQ(TileTakes(kAnn), 1u);
  EXPECT_EQ(TileTakes(kBo), 0u) << "another member's packet";
  Change(kAnn, MeetRoles::kDraw, {});
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Page().GetRootElement().find_first("body").attribute("showing"), L"false");
  EXPECT_EQ(TileTakes(kAnn), 0u);
}

TEST_F(CameraSharePage, TheChairmanSendsTheSizeOnEnteringCameraModeAndToAMemberWhoJoinsDuringIt) {
  ASSERT_TRUE(Open(5));
  JoinChairedBy(kSelf, MeetRoles::kDraw);
  MemberJoinT<MeetData> early;
  early.member.user_id = 11;
  Deliver(early, 11);
  EXPECT_TRUE(Sent<CameraChanged>().empty()) << "outside camera mode a newcomer gets nothing";

  Change(kSelf, MeetRoles::kCamera, {});
  EXPECT_EQ(Shown(), kSelf);
  std::vector<CameraChanged> sent = SentSizes(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(HeaderExtra(sent[0]), 0) << "to the whole class";
  EXPECT_EQ(sent[0].value, 960);

  Choose(L"320");
  MemberJoinT<MeetData> late;
  late.member.user_id = 12;
  Deliver(late, 12);
  sent = SentSizes(3);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(HeaderExtra(sent[1]), 0);
  EXPECT_EQ(sent[1].value, 320);
  EXPECT_EQ(HeaderExtra(sent[2]), 12) << "the newcomer alone";
  EXPECT_EQ(HeaderSender(sent[2]), kSelf);
  EXPECT_EQ(sent[2].value, 320);
}

TEST_F(CameraSharePage, ASizeChoiceOfNoNumberOrZeroGives640AndAnEmptyOneChangesNothing) {
  ASSERT_TRUE(Open(5));
  JoinChairedBy(kSelf, MeetRoles::kCamera);
  const struct {
    const wchar_t* value;
    int size;
  } cases[] = {{L"abc", 640}, {L"0", 640}, {L"320", 320}, {L"", 320}, {L"1200", 1200}};
  size_t count = 1;  // entering the mode
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Choose(c.value);
    EXPECT_EQ(Page().Tile().GetVideoSize(), c.size);
    if (*c.value) ++count;
    const std::vector<CameraChanged> sent = SentSizes(count);
    ASSERT_EQ(sent.size(), count) << "each choice but the empty one tells the class";
    EXPECT_EQ(sent.back().value, c.size);
  }
}

TEST_F(CameraSharePage, OnlyTheChairmansSizeIsFollowed) {
  ASSERT_TRUE(Open(5));
  JoinChairedBy(kAnn, MeetRoles::kCamera);
  const struct {
    const char* what;
    int sender, extra, value, size;
  } cases[] = {
      {"the chairman to the class", kAnn, 0, 320, 320},
      {"the chairman to this member", kAnn, kSelf, 1200, 1200},
      {"a member about himself", kBo, kBo, 640, 1200},
      {"a member to this member", kBo, kSelf, 640, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraChanged changed;
    changed.value = c.value;
    Deliver(changed, c.sender, c.extra);
    EXPECT_EQ(Page().Tile().GetVideoSize(), c.size);
  }
  EXPECT_TRUE(Sent<CameraChanged>().empty()) << "a member echoes no size to the class";
}

}  // namespace
}  // namespace MeetWindowTest
