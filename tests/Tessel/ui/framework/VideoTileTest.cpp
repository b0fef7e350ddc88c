#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../meeting/RecordingAudioEngine.h"
#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Platform/gdi/Drawing.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/PlaySound.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/NVUserCtrl.h"
#include "support/MemoryCanvas.h"
#include "support/TestSupport.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const int kSource = 9;

// A bottom-up 24-bit frame with rows padded to 4 bytes: its left half one colour, its right half another.
std::vector<BYTE> Frame(int width, int height, COLORREF left, COLORREF right) {
  const int stride = ((width * 24 + 31) / 32) * 4;
  std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = x < width / 2 ? left : right;
      BYTE* p = &bits[static_cast<size_t>(y) * stride + x * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  return bits;
}

class CountingSpeaker : public Platform::WaveOutDevice {
 public:
  bool Play(const WAVEFORMATEX&, const std::vector<BYTE>&, const std::atomic<bool>&) override {
    std::lock_guard<std::mutex> guard(lock_);
    ++played_;
    return true;
  }
  int Played() {
    std::lock_guard<std::mutex> guard(lock_);
    return played_;
  }

 private:
  std::mutex lock_;
  int played_ = 0;
};

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class VideoTile : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
    const std::wstring log = Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RecordingLog.dll");
    logModule_ = LoadLibraryW(log.c_str());
    ASSERT_NE(logModule_, nullptr);
    ASSERT_EQ(CLogHelper::OpenLog(log.c_str(), L"", 8), 1);
    RecordingEngine::Clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = L"TileParent";
    RegisterClassExW(&wc);
    parent_ = CreateWindowExW(0, L"TileParent", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    RECT rect{0, 0, 200, 100};
    ASSERT_NE(tile_.Create(parent_, rect, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
  }
  void TearDown() override {
    if (tile_.IsWindow()) tile_.DestroyWindow();
    DestroyWindow(parent_);
    Pump();
    CLogHelper::CloseLog();
    if (logModule_) FreeLibrary(logModule_);
    SetLibResource(nullptr);
    Platform::SetModuleFolder(L"");
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void Timer() { SendMessageW(tile_.m_hWnd, WM_TIMER, NVUserCtrl::kWatchTimer, 0); }
  void Show(const std::vector<BYTE>& frame, int width, int height) {
    tile_.OnVideoFrame(frame.data(), static_cast<int>(frame.size()), width, height, 24);
  }
  // The tile painted through WM_PRINTCLIENT.
  std::unique_ptr<MemoryCanvas> Printed() {
    auto picture = std::make_unique<MemoryCanvas>(200, 100, RGB(128, 128, 128));
    SendMessageW(tile_.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture->dc()), 0);
    return picture;
  }
  std::vector<std::wstring> Logged() {
    auto proc = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(logModule_, name)); };
    auto count = reinterpret_cast<int (*)()>(proc("RecordingCount"));
    auto text = reinterpret_cast<const wchar_t* (*)(int)>(proc("RecordingText"));
    auto function = reinterpret_cast<const wchar_t* (*)(int)>(proc("RecordingFunction"));
    std::vector<std::wstring> lines;
    for (int i = 0; i < count(); ++i)
      if (std::wstring(function(i)) == L"NV_UserCtrl::OnTimer()") lines.push_back(text(i));
    return lines;
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  HMODULE logModule_ = nullptr;
  HWND parent_ = nullptr;
  NVUserCtrl tile_{kSource};
};

TEST_F(VideoTile, TheFrameBufferIsSizedByTheRowStrideAndOnlyGrows) {
  tile_.EnableVideo(TRUE);
  struct Case {
    int width, height, bits;
    size_t size;  // of the buffer afterwards
  };
  const Case cases[] = {
      {640, 480, 24, 921600},  // 640 × 3 bytes are a multiple of 4
      {320, 240, 24, 921600},  // a smaller frame reuses the buffer
      {0, 240, 24, 921600},    // no frame: refused
      {320, 240, 12, 921600},  // no DIB depth of a frame
      {700, 500, 24, 1050000},
      {1001, 1000, 24, 3004000},  // 3003 bytes a row, padded to 3004
      {100000, 100000, 32, 3004000},  // larger than any camera: refused before its size is computed
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bits(std::min<size_t>(c.size, 4000000), 0x11);
    tile_.OnVideoFrame(bits.data(), static_cast<int>(bits.size()), c.width, c.height, c.bits);
    EXPECT_EQ(tile_.FrameBufferSize(), c.size) << c.width << "x" << c.height << "x" << c.bits;
  }
}

TEST_F(VideoTile, FramesAreDroppedWhileVideoIsOffAndTheLastOneStaysOnScreen) {
  const auto red = Frame(200, 100, kRed, kRed);
  Show(red, 200, 100);
  EXPECT_EQ(tile_.FrameBufferSize(), 0u);
  tile_.EnableVideo(TRUE);
  Show(red, 200, 100);
  tile_.EnableVideo(FALSE);
  Show(Frame(200, 100, kBlue, kBlue), 200, 100);
  EXPECT_EQ(Printed()->Pixel(100, 50), kRed);
  clock_.Advance(10000);
  Timer();  // no video time-out while video is off
  EXPECT_EQ(Printed()->Pixel(100, 50), kRed);
  EXPECT_TRUE(Logged().empty());
}

TEST_F(VideoTile, AFrameWiderThanTheTileIsShrunkOnBlackAndAPictureCentredOnWhite) {
  tile_.EnableVideo(TRUE);
  Show(Frame(400, 100, kRed, kBlue), 400, 100);
  auto frame = Printed();
  EXPECT_EQ(frame->Pixel(0, 24), kBlack);
  EXPECT_EQ(frame->Pixel(0, 25), kRed);
  EXPECT_EQ(frame->Pixel(99, 50), kRed);
  EXPECT_EQ(frame->Pixel(100, 50), kBlue);
  EXPECT_EQ(frame->Pixel(199, 74), kBlue);
  EXPECT_EQ(frame->Pixel(199, 75), kBlack);

  const std::wstring path = Platform::Utf8ToWide(TestEnv::Root() + "/square.png");
  const auto square = Frame(50, 50, kBlue, kBlue);
  CxImage image;
  ASSERT_TRUE(image.CreateFromArray(square.data(), 50, 50, 24, 152, false));
  ASSERT_TRUE(image.Save(path.c_str(), CXIMAGE_FORMAT_PNG));
  tile_.ShowPlaceholder(3);  // drops the frame
  tile_.SetImage(path.c_str());
  auto picture = Printed();
  for (auto xy : {std::make_pair(74, 50), std::make_pair(125, 50), std::make_pair(100, 24), std::make_pair(100, 75)})
    EXPECT_EQ(picture->Pixel(xy.first, xy.second), kWhite) << xy.first << "," << xy.second;
  EXPECT_EQ(picture->Pixel(75, 25), kBlue);
  EXPECT_EQ(picture->Pixel(124, 74), kBlue);
}

// A dark page sets what surrounds its pictures, one colour while a user is shown and one while
// nobody is; a frame keeps its black.
TEST_F(VideoTile, APictureStandsOnTheSurroundItsOwnerChose) {
  const COLORREF member = RGB(0x22, 0x32, 0x4a), nobody = RGB(0x3a, 0x3f, 0x47);
  tile_.SetPictureSurround(member, nobody);
  const struct {
    int user;
    COLORREF surround;
  } cases[] = {{3, member}, {0, nobody}};
  for (const auto& c : cases) {
    tile_.ShowPlaceholder(c.user);  // 160 x 120, shrunk to 133 x 100 in the 200 x 100 tile
    auto picture = Printed();
    EXPECT_EQ(picture->Pixel(0, 50), c.surround) << c.user;
    EXPECT_EQ(picture->Pixel(199, 50), c.surround) << c.user;
  }
  tile_.EnableVideo(TRUE);
  Show(Frame(400, 100, kRed, kBlue), 400, 100);
  EXPECT_EQ(Printed()->Pixel(0, 10), kBlack);
}

// WM_PAINT reaches the screen through the paint context: the window's own image shows the frame.
TEST_F(VideoTile, PaintingTheWindowShowsTheFrame) {
  tile_.EnableVideo(TRUE);
  Show(Frame(200, 100, kBlue, kRed), 200, 100);
  HDC shown = GetWindowDC(tile_.m_hWnd);
  ASSERT_NE(shown, nullptr);
  MemoryCanvas copy(200, 100, RGB(128, 128, 128));
  BitBlt(copy.dc(), 0, 0, 200, 100, shown, 0, 0, SRCCOPY);
  ReleaseDC(tile_.m_hWnd, shown);
  EXPECT_EQ(copy.Pixel(10, 10), kBlue);
  EXPECT_EQ(copy.Pixel(190, 90), kRed);
}

TEST_F(VideoTile, VideoSilentForMoreThanFiveSecondsFallsBackToThePicture) {
  tile_.ShowPlaceholder(7);
  const COLORREF placeholder = Printed()->Pixel(100, 50);
  tile_.EnableVideo(TRUE);
  Show(Frame(200, 100, kRed, kRed), 200, 100);
  clock_.Advance(5000);
  Timer();
  EXPECT_TRUE(Logged().empty());
  EXPECT_EQ(Printed()->Pixel(100, 50), kRed);
  clock_.Advance(1);
  Timer();
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"Video Packet Not received for 5 seconds!- USER:7"}));
  EXPECT_EQ(Printed()->Pixel(100, 50), placeholder);
  EXPECT_NE(placeholder, kRed);
}

TEST_F(VideoTile, AudioSilentForFourSecondsPausesPlaybackOnceAndTheNextPacketResumesIt) {
  tile_.EnableAudio(TRUE);
  tile_.OnAudioData("abc", 3);
  RecordingEngine::Clear();
  for (int second = 0; second < 6; ++second) {  // the window's own timer, a second at a time
    clock_.Advance(1000);
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      Pump();
      return !Logged().empty() || second < 3;
    }));
  }
  EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"Audio Packet unaviliable for 3 seconds!- USER:0"}));
  EXPECT_EQ(RecordingEngine::Calls(), (std::vector<std::string>{"Pause(3)"}));
  RecordingEngine::Clear();
  tile_.OnAudioData("de", 2);
  EXPECT_EQ(RecordingEngine::Calls(), (std::vector<std::string>{"Play(9)", "OnAudioIn(3,2)"}));
}

TEST_F(VideoTile, ASnapshotWithoutAFrameWritesNothingAndWithOneAJpegOfItsSize) {
  auto speaker = std::make_shared<CountingSpeaker>();
  Platform::SetWaveOutDevice(speaker);
  tile_.ShowPlaceholder(5);
  std::wstring path;
  EXPECT_EQ(tile_.SaveSnapshot(path), path);
  EXPECT_EQ(path.substr(path.size() - 4), L".jpg");
  EXPECT_NE(path.find(L"/temp/"), std::wstring::npos);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);

  tile_.EnableVideo(TRUE);
  Show(Frame(174, 30, kRed, kBlue), 174, 30);  // rows of 522 bytes padded to 524
  std::wstring second;
  tile_.SaveSnapshot(second);
  EXPECT_NE(second, path);
  CxImage saved(second.c_str(), CXIMAGE_FORMAT_UNKNOWN);
  ASSERT_TRUE(saved.IsValid());
  EXPECT_EQ(saved.GetWidth(), 174u);
  EXPECT_EQ(saved.GetHeight(), 30u);
  Platform::SetWaveOutDevice(speaker);  // waits for the sound under way
  EXPECT_EQ(speaker->Played(), 1);
  Platform::SetWaveOutDevice(nullptr);
}

TEST_F(VideoTile, ADoubleClickPostsItsMessageToTheParent) {
  Pump();
  SendMessageW(tile_.m_hWnd, WM_LBUTTONDBLCLK, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, parent_, NVUserCtrl::kDoubleClickMessage, NVUserCtrl::kDoubleClickMessage, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);
}

}  // namespace
