// The speakers' tiles and their video page in the meeting window on the client's state: the member
// each tile shows as the chair and the microphones change, its tools, the packets it takes, the
// grid the layout builds, and tiles closing while packets arrive.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "MeetWindowFixture.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/meeting/MediaPackets.h"
#include "support/MemoryCanvas.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using htmlayout::dom::element;
using CoreTest::PumpUntil;

constexpr int kEva = 11, kRaj = 12, kMia = 13;

class MemberVideo : public Fixture {
 protected:
  CMeetPage_MemberVideo& Page() const { return View().MemberVideo(); }
  // The tile of grid widget MIC_n; null while there is none.
  CMeetPage_MemberVideo::TilePtr Tile(int n) const {
    const std::vector<CMeetPage_MemberVideo::TilePtr> tiles = Page().Tiles();
    return n >= 1 && static_cast<size_t>(n) <= tiles.size() ? tiles[n - 1] : nullptr;
  }
  int Shown(int n) const {
    const CMeetPage_MemberVideo::TilePtr tile = Tile(n);
    return tile ? tile->GetMember() : -1;
  }
  std::vector<std::wstring> GridIds() const {
    std::vector<std::wstring> ids;
    for (element widget : Page().GetRootElement().find_all("#container > widget")) ids.push_back(widget.attribute("id"));
    return ids;
  }
  std::wstring TileBody(int n, const char* attribute) const {
    return Tile(n)->GetRootElement().find_first("body").attribute(attribute);
  }
  void Layout(int position, int layout) {
    UI::LayoutChangedT<UI::UiData> event;
    event.position = position;
    event.layout = layout;
    Deliver(event);
  }
  LRESULT TileCommand(int n, const char* id) {
    HtmlCommandRecord record{};
    record.window = Tile(n)->m_hWnd;
    record.code = HTMLCMD_COMMAND;
    Platform::Utf8ToWide(id).copy(record.id, HTML_COMMAND_ID_LENGTH - 1);
    record.element = Tile(n)->GetRootElement().find_first("[id='%s']", id);
    const LRESULT result = SendMessageW(Tile(n)->m_hWnd, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
    return result;
  }
  // A media packet of that type from `sender`, `len` bytes long, whose header stores `stored`.
  static std::vector<char> Packet(uint16_t type, int sender, int len, int stored) {
    std::vector<char> packet(static_cast<size_t>(len < kVideoHeaderSize ? kVideoHeaderSize : len), 0);
    VideoHeader header;
    header.totalLength = static_cast<uint32_t>(stored);
    header.type = type;
    header.sender = static_cast<uint32_t>(sender);
    WriteVideoHeader(header, reinterpret_cast<unsigned char*>(packet.data()));
    packet.resize(static_cast<size_t>(len));
    return packet;
  }
};

// What one tile does, seen in the same page.
class MemberTile : public MemberVideo {};

// A long name in a small tile is cut before the own tile's badge, which stays whole in its bar.
TEST_F(MemberTile, TheOwnBadgeStaysWholeBesideALongName) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1, -1, L"Maximilian Alexander Longname-Fitzgerald"}, {kAnn, 3}}, 3);
  Change(kAnn, 0, {kSelf});
  int own = 0;
  for (int n = 1; n <= 4 && !own; ++n) own = Shown(n) == kSelf ? n : 0;
  ASSERT_NE(own, 0);
  ASSERT_EQ(TileBody(own, "mic"), L"true");
  SetWindowPos(Tile(own)->m_hWnd, nullptr, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOMOVE);
  CoreTest::Pump();
  const htmlayout::dom::element root = Tile(own)->GetRootElement();
  const RECT bar = root.find_first("#bar").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT badge = root.find_first("#you").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT name = root.find_first("#who").get_location(ROOT_RELATIVE | BORDER_BOX);
  ASSERT_LT(badge.left, badge.right) << "shown";
  EXPECT_GE(badge.left, bar.left);
  EXPECT_LE(badge.right, bar.right);
  EXPECT_GE(badge.top, bar.top);
  EXPECT_LE(badge.bottom, bar.bottom);
  EXPECT_LE(name.right, badge.left) << "the name is cut before the badge";
}

// Four positions in a card 238 pixels wide: each cell is wider than the 4:3 placeholder, and what
// is left beside the picture takes the picture's own backdrop, not white.
TEST_F(MemberTile, APlaceholderReachesBothEdgesOfACellWiderThanIt) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 3);
  Change(kAnn, 0, {kSelf});
  ASSERT_TRUE(PumpUntil([&] { return Shown(2) == kSelf && Tile(4); }));
  const struct {
    int tile;
    COLORREF backdrop;
    const char* what;
  } cases[] = {{1, RGB(0x22, 0x32, 0x4a), "the chairman's"}, {2, RGB(0x22, 0x32, 0x4a), "the own"},
               {3, RGB(0x3a, 0x3f, 0x47), "a free position's"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindowPos(Tile(c.tile)->m_hWnd, nullptr, 0, 0, 119, 89, SWP_NOZORDER | SWP_NOMOVE);
    CoreTest::Pump();
    const HWND video = Tile(c.tile)->UserControl().m_hWnd;
    RECT area{};
    GetClientRect(video, &area);
    ASSERT_GT(area.right * 3, area.bottom * 4) << "wider than the picture";
    MemoryCanvas printed(area.right, area.bottom);
    SendMessageW(video, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.dc()), 0);
    EXPECT_EQ(printed.Pixel(0, area.bottom / 2), c.backdrop);
    EXPECT_EQ(printed.Pixel(area.right - 1, area.bottom / 2), c.backdrop);
    EXPECT_EQ(printed.Pixel(area.right / 2, 0), c.backdrop);
  }
}

// In a private meeting the other member's tile stands over the chairman's: it keeps clear of the
// large tile's name bar and, inside its own window, shows a frame around its video and its bar.
TEST_F(MemberVideo, APrivateMeetingsSmallTileIsFramedAndClearOfTheLargeTilesBar) {
  ASSERT_TRUE(Open(17));
  Join(kSelf, 0, {{kSelf, 1}, {kAnn, 1}}, 1);
  Change(kSelf, 0, {kAnn}, 1);
  ASSERT_TRUE(PumpUntil([&] { return Shown(2) == kAnn; }));
  const element root = Page().GetRootElement();
  const RECT large = root.find_first("#MIC_1").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT small = root.find_first("#MIC_2").get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT largeBar = Tile(1)->GetRootElement().find_first("#bar").get_location(ROOT_RELATIVE | BORDER_BOX);
  ASSERT_LT(small.left, small.right);
  EXPECT_GT(small.left, large.left);
  EXPECT_GT(small.top, large.top);
  EXPECT_LT(small.right, large.right);
  EXPECT_LE(small.bottom, large.top + largeBar.top) << "the large tile's name stays readable";

  EXPECT_EQ(TileBody(1, "framed"), L"false");
  ASSERT_EQ(TileBody(2, "framed"), L"true");
  RECT tile{};
  GetClientRect(Tile(2)->m_hWnd, &tile);
  RECT video{};
  GetWindowRect(Tile(2)->UserControl().m_hWnd, &video);
  ScreenToClient(Tile(2)->m_hWnd, reinterpret_cast<POINT*>(&video.left));
  ScreenToClient(Tile(2)->m_hWnd, reinterpret_cast<POINT*>(&video.right));
  const RECT bar = Tile(2)->GetRootElement().find_first("#bar").get_location(ROOT_RELATIVE | BORDER_BOX);
  EXPECT_GE(video.left, 1);
  EXPECT_GE(video.top, 1);
  EXPECT_LE(video.right, tile.right - 1);
  EXPECT_LE(video.bottom, bar.top) << "the video ends above the bar";
  EXPECT_GE(bar.left, 1);
  EXPECT_LE(bar.right, tile.right - 1);
  EXPECT_LE(bar.bottom, tile.bottom - 1);
}

TEST_F(MemberTile, TilesFollowTheChairAndTheMicrophonesReleasingBeforeTheyTake) {
  ASSERT_TRUE(Open(5));
  TestPage page(View(), 2);
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}, {kEva, 1}}, 3);
  Change(kAnn, 0, {kBo, kEva});
  ASSERT_TRUE(PumpUntil([&] { return Shown(3) == kEva; }));
  EXPECT_EQ(Shown(1), kAnn);
  EXPECT_EQ(Shown(2), kBo);
  EXPECT_EQ(Shown(4), 0) << "the third microphone is free";
  EXPECT_EQ(TileBody(3, "user"), L"true");
  EXPECT_EQ(Tile(3)->GetRootElement().find_first("#TEXT_FULLNAME").text(), L"user 11");
  EXPECT_EQ(TileBody(4, "user"), L"false");

  page.micHolders.clear();
  Change(kAnn, 0, {kEva});
  EXPECT_EQ(Shown(2), kEva);
  EXPECT_EQ(Shown(3), 0);
  EXPECT_EQ(page.micHolders, (std::vector<int>{kBo, kEva, kEva}))
      << "tile 2 lets Bo go, tile 3 lets Eva go, then tile 2 takes Eva";
}

TEST_F(MemberTile, InCameraModeTheChairmansTileStaysEmpty) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}}, 2);
  Change(kAnn, 0, {kBo});
  ASSERT_TRUE(PumpUntil([&] { return Shown(1) == kAnn; }));
  Change(kAnn, MeetRoles::kCamera, {kBo});
  EXPECT_EQ(Shown(1), 0);
  EXPECT_EQ(Shown(2), kBo);
  Change(kAnn, MeetRoles::kDraw, {kBo});
  EXPECT_EQ(Shown(1), kAnn);
}

TEST_F(MemberTile, SoundOffOnTheOwnTileStopsSendingOnAnotherOnlyPlayback) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 2);
  Change(kAnn, 0, {kSelf});
  ASSERT_TRUE(PumpUntil([&] { return Shown(2) == kSelf; }));
  View().EnableAudioSend(true);
  TileCommand(1, "CMD_AUDIO");
  EXPECT_TRUE(View().AudioSendEnabled()) << "another member's sound is only not played";
  EXPECT_EQ(View().Members().Find(kAnn)->mediaFlags & ConfMember::kMicrophoneOn, 0);
  EXPECT_EQ(TileBody(1, "audio"), L"1");
  EXPECT_EQ(TileBody(1, "mic"), L"false");
  TileCommand(2, "CMD_AUDIO");
  EXPECT_FALSE(View().AudioSendEnabled());
  EXPECT_EQ(TileBody(2, "mic"), L"true");
  TileCommand(2, "CMD_AUDIO");
  EXPECT_TRUE(View().AudioSendEnabled());
  EXPECT_EQ(TileBody(2, "audio"), L"2");
}

TEST_F(MemberVideo, LosingTheFloorSwitchesTheOwnSoundAndVideoOff) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 2);
  Change(kAnn, 0, {kSelf});
  View().EnableAudioSend(true);
  View().EnableVideoSend(true);
  Change(kAnn, 0, {});
  EXPECT_FALSE(View().AudioSendEnabled());
  EXPECT_FALSE(View().VideoSendEnabled());
}

TEST_F(MemberTile, AFullScreenTileCoversTheScreenAndGoesBackToItsPlace) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 1);
  Change(kAnn, 0, {});
  ASSERT_TRUE(PumpUntil([&] { return Shown(1) == kAnn; }));
  CMeetCtrl_MemberCtrl2& tile = *Tile(1);
  const HWND parent = ::GetParent(tile.m_hWnd);
  RECT before{};
  GetWindowRect(tile.m_hWnd, &before);
  TileCommand(1, "CMD_FULLSCREEN");
  ASSERT_TRUE(tile.IsFullScreen());
  RECT client{};
  GetClientRect(tile.m_hWnd, &client);
  POINT origin{0, 0};
  ClientToScreen(tile.m_hWnd, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(TileBody(1, "fullscreen"), L"true");
  TileCommand(1, "CMD_FULLSCREEN");
  EXPECT_FALSE(tile.IsFullScreen());
  EXPECT_EQ(::GetParent(tile.m_hWnd), parent);
  RECT after{};
  GetWindowRect(tile.m_hWnd, &after);
  EXPECT_EQ(std::vector<LONG>({before.left, before.top, before.right, before.bottom}),
            std::vector<LONG>({after.left, after.top, after.right, after.bottom}));
  EXPECT_EQ(TileBody(1, "fullscreen"), L"false");
}

TEST_F(MemberVideo, TheLayoutBuildsEveryTileOrOnlyThePositionsAndTheSpeakersChooseIt) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}}, 4);
  Layout(3, 2);
  EXPECT_EQ(GridIds(), std::vector<std::wstring>{L"MIC_4"});
  EXPECT_EQ(Page().GetRootElement().find_first("#container").attribute("view"), L"single");
  EXPECT_EQ(Page().GetLayout(), 2);
  Layout(0, 1);
  EXPECT_EQ(GridIds(), (std::vector<std::wstring>{L"MIC_1", L"MIC_2", L"MIC_3", L"MIC_4", L"MIC_5"}));
  EXPECT_EQ(Page().GetRootElement().find_first("#container").attribute("view"), L"all");
  ASSERT_TRUE(Tile(4));
  EXPECT_TRUE(::IsWindowVisible(Tile(4)->m_hWnd)) << "the tile of the single grid moved into the new one";

  const struct {
    const char* name;
    int chairman;
    std::vector<int> holders;
    int layout;
  } cases[] = {{"only a chairman", kAnn, {}, 2}, {"a chairman and a speaker", kAnn, {kSelf}, 1}, {"nobody", 0, {}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Change(kAnn, 0, {kSelf, kBo});
    CoreTest::Pump();
    Layout(0, c.layout == 1 ? 2 : 1);
    Change(c.chairman, 0, c.holders);
    ASSERT_TRUE(PumpUntil([&] { return Page().GetLayout() == c.layout; }));
  }
}

TEST_F(MemberVideo, AWidgetBeyondTheListGrowsItAndPrivateMeetingsKeepTheirOwnWidgets) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 2);
  Layout(0, 1);
  ASSERT_EQ(Page().Tiles().size(), 3u);
  element widget = element::create("widget");
  widget.set_attribute("id", L"MIC_7");
  widget.set_attribute("type", L"video");
  Page().GetRootElement().find_first("#container").append(widget);
  widget.update(true);
  const std::vector<CMeetPage_MemberVideo::TilePtr> tiles = Page().Tiles();
  ASSERT_EQ(tiles.size(), 7u);
  EXPECT_FALSE(tiles[3] || tiles[4] || tiles[5]);
  ASSERT_TRUE(tiles[6]);
  EXPECT_EQ(tiles[6]->GetPosition(), 6);
  CloseWindow();
  TakeNotices();

  ASSERT_TRUE(Open(17));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 1}}, 1);
  ASSERT_EQ(Page().Tiles().size(), 2u) << "the private page's own two widgets";
  Layout(0, 1);
  EXPECT_TRUE(Page().GetRootElement().find_all("widget").size() == 2u);
  EXPECT_EQ(Page().GetLayout(), 0) << "the event is consumed and changes nothing";
}

TEST_F(MemberTile, AnAudioPacketPlaysOnlyWhenItsStoredLengthIsItsLengthAndAtLeastAHeader) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 1);
  Change(kAnn, 0, {});
  ASSERT_TRUE(PumpUntil([&] { return Shown(1) == kAnn; }));
  const wchar_t kFunction[] = L"CMeetCtrl_MemberCtrl2::OnAudioPacket()";
  const struct {
    int len;
    int stored;
    bool plays;
  } cases[] = {{28, 28, true}, {27, 28, false}, {27, 27, false}, {60, 61, false}, {60, 60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.len);
    log.Clear();
    const std::vector<char> packet = Packet(kMediaAudio, kAnn, c.len, c.stored);
    Tile(1)->OnAudioPacket(packet.data(), c.len);
    const auto lines = log.Find(kFunction);
    if (c.plays) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, L" CMeetCtrl_MemberCtrl2::OnAudioDataRecved()-Invalid packet: 7 len:" +
                                   std::to_wstring(c.stored) + L"\r\n");
    }
  }
}

TEST_F(MemberTile, ADecodedPictureShowsOnlyWhenItsRowsFitWhatWasDecoded) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 1);
  Change(kAnn, 0, {});
  ASSERT_TRUE(PumpUntil([&] { return Shown(1) == kAnn; }));
  const struct {
    uint32_t width, height;
    size_t pixels;
    bool shown;
  } cases[] = {{4, 2, 24, true}, {4, 2, 23, false}, {0x10000, 0x10000, 24, false}, {0, 2, 24, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.pixels));
    Tile(1)->UserControl().ShowPlaceholder(kAnn);
    std::vector<unsigned char> picture(8 + c.pixels, 0x80);
    std::memcpy(picture.data(), &c.width, 4);
    std::memcpy(picture.data() + 4, &c.height, 4);
    Tile(1)->OnDecodedFrame(picture.data(), static_cast<int>(picture.size()));
    std::vector<BYTE> bits;
    BITMAPINFOHEADER header{};
    EXPECT_EQ(Tile(1)->UserControl().CopyFrame(bits, header), c.shown);
  }
}

TEST_F(MemberVideo, APacketGoesToTheTileOfItsSenderAndOnToTheNextPage) {
  ASSERT_TRUE(Open(5));
  TestPage later(View(), 2);
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}}, 1);
  Change(kAnn, 0, {});
  ASSERT_TRUE(PumpUntil([&] { return Shown(1) == kAnn; }));
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  for (int sender : {kAnn, kMia}) {
    SCOPED_TRACE(sender);
    const std::vector<char> packet = Packet(kMediaAudio, sender, 40, 41);  // a tile would log it
    int handled = 0;
    const int before = later.audioPackets;
    View().DispatchAudio(packet.data(), static_cast<int>(packet.size()), &handled);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(later.audioPackets, before + 1);
    EXPECT_EQ(log.Find(L"CMeetCtrl_MemberCtrl2::OnAudioPacket()").size(), sender == kAnn ? 1u : 0u);
    log.Clear();
  }
}

TEST_F(MemberVideo, TilesCloseSafelyUnderAStreamOfPackets) {
  ASSERT_TRUE(Open(5));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}, {kBo, 1}, {kEva, 1}, {kRaj, 1}}, 4);
  Change(kAnn, 0, {kBo, kEva, kRaj});
  ASSERT_TRUE(PumpUntil([&] { return Shown(4) == kRaj; }));
  std::atomic<bool> stop{false};
  CMeetView& view = View();
  std::thread packets([&] {
    const int senders[] = {kAnn, kBo, kEva, kRaj};
    for (unsigned i = 0; !stop; ++i) {
      const int sender = senders[i % 4];
      int handled = 0;
      std::vector<char> audio = Packet(kMediaAudio, sender, 60, 60);
      view.DispatchAudio(audio.data(), 60, &handled);
      std::vector<char> video = Packet(kMediaVideo, sender, 80, 80);
      view.DispatchVideo(video.data(), 80, &handled);
    }
  });
  for (int round = 0; round < 20; ++round) {
    Layout(round % 4, round % 2 ? 1 : 2);
    Change(kAnn, 0, round % 2 ? std::vector<int>{kRaj, kBo} : std::vector<int>{kBo, kEva, kRaj});
  }
  // The page ends as the window closes: its tiles go while the receive threads still deliver.
  Page().DestroyWindow();
  EXPECT_TRUE(Page().Tiles().empty());
  stop = true;
  packets.join();
}

}  // namespace
}  // namespace MeetWindowTest
