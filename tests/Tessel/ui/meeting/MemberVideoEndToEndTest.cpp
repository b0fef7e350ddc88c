// A speaker's tile end to end: the second member (MeetingPeer) speaks with a 660 Hz tone and shows
// its generated camera through the meeting test server; once it holds the first microphone, the
// first tile of this client's video page shows its pictures in order and plays its tone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ClassroomFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveOutStream.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/meeting/road/RemoteMemberPage.h"

namespace ClassroomTest {
namespace {

using CoreTest::PumpUntil;

class MemberVideoEndToEnd : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Platform::SetWaveOutSink(played_);
  }
  void TearDown() override {
    Fixture::TearDown();
    Platform::SetWaveOutSink(nullptr);
  }
  // The number of the picture the tile shows; -1 while it shows none.
  static int64_t ShownNumber(CMeetCtrl_MemberCtrl2& tile) {
    std::vector<BYTE> bits;
    BITMAPINFOHEADER header{};
    if (!tile.UserControl().CopyFrame(bits, header) || header.biBitCount != 24) return -1;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (bits.size() < static_cast<size_t>(header.biWidth) * height * 3) return -1;
    return Platform::ReadGeneratedFrameNumber(bits.data(), header.biWidth, height);
  }

  std::shared_ptr<PlayedSound> played_ = std::make_shared<PlayedSound>();
};

TEST_F(MemberVideoEndToEnd, TheFirstTileShowsTheSpeakersPicturesInOrderAndPlaysItsTone) {
  if (!InPrivateNet()) GTEST_SKIP() << "needs the tests' private network";
  const int id = AddMeeting(5, std::to_wstring(annId_), std::to_wstring(bobId_));
  ASSERT_TRUE(JoinFromDialog(id));
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Joined(); }));
  ASSERT_EQ(Bob().Ask("speak"), std::vector<std::string>{"ok"});
  ASSERT_EQ(Bob().Ask("join " + std::to_string(id) + " " + std::to_string(annId_)), std::vector<std::string>{"ok"});
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).Members().Ids() == std::vector<int>{annId_, bobId_}; }));
  Click(id, "BTN_START", HTMLCMD_BUTTON_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).GetConnectInfo().chairmanId == static_cast<uint32_t>(annId_); }));
  ASSERT_EQ(Bob().Ask("applymic"), std::vector<std::string>{"ok"});
  ASSERT_TRUE(PumpUntil([&] { return Meeting(id).MicHolders() == std::vector<int>{bobId_}; }));

  CMeetPage_MemberVideo& page = Meeting(id).MemberVideo();
  const auto tile = [&page]() -> CMeetPage_MemberVideo::TilePtr {
    const std::vector<CMeetPage_MemberVideo::TilePtr> tiles = page.Tiles();
    return tiles.size() >= 2 ? tiles[1] : nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return tile() && tile()->GetMember() == bobId_; }))
      << "the first microphone's tile shows the speaker";

  std::vector<int64_t> numbers;
  EXPECT_TRUE(PumpUntil([&] {
    const int64_t number = ShownNumber(*tile());
    if (number >= 0 && (numbers.empty() || number != numbers.back())) numbers.push_back(number);
    return numbers.size() >= 10;
  })) << numbers.size() << " pictures";
  for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]) << "picture " << i;

  int heard = 0;
  EXPECT_TRUE(PumpUntil([&] {
    heard = played_->DominantFrequency();
    return heard >= 650 && heard <= 670;
  })) << heard << " Hz";
}

}  // namespace
}  // namespace ClassroomTest
