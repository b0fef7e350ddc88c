#include "Tessel/KivoCast2/CanvasWindow.h"

#include <memory>

#include "CastFixture.h"
#include "Platform/kernel/Kernel.h"

using namespace CastTest;

namespace {

class CastPlayback : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
  }
  HWND Window(int width, int height) {
    windows_.push_back(PatternWindow(width, height));
    return windows_.back();
  }
  static void Push(CCanvasWindow& canvas, const std::string& frame) {
    canvas.Push(frame.data(), static_cast<int>(frame.size()));
  }

  std::vector<HWND> windows_;
};

TEST_F(CastPlayback, APictureIsFittedCentredBetweenWindowColouredBands) {
  struct Case {
    int picture[2], client[2];
    RECT drawn;
  };
  const Case cases[] = {
      {{1280, 720}, {640, 480}, {0, 60, 640, 420}},
      {{320, 240}, {1000, 1000}, {340, 380, 660, 620}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture[0]);
    HWND window = Window(c.client[0], c.client[1]);
    CCanvasWindow canvas;
    ASSERT_EQ(canvas.Play(window), 1);
    const std::vector<unsigned char> red = Solid(c.picture[0], c.picture[1], kRed);
    ASSERT_TRUE(canvas.Picture().SetFrame(red.data(), static_cast<int>(red.size()), 0, 0, c.picture[0],
                                          c.picture[1], 24));
    const std::vector<uint32_t> pixels = PrintClient(window);
    const auto at = [&](LONG x, LONG y) { return pixels[static_cast<size_t>(y) * c.client[0] + x]; };
    EXPECT_EQ(at(c.drawn.left, c.drawn.top), kRed);
    EXPECT_EQ(at(c.drawn.right - 1, c.drawn.bottom - 1), kRed);
    EXPECT_EQ(at(c.drawn.left, c.drawn.top - 1), kWhite);
    EXPECT_EQ(at(c.drawn.left, c.drawn.bottom), kWhite);
    if (c.drawn.left > 0) {
      EXPECT_EQ(at(c.drawn.left - 1, c.drawn.top), kWhite);
    }
    EXPECT_EQ(at(c.client[0] - 1, c.client[1] - 1), kWhite);
    canvas.Stop();
  }
}

TEST_F(CastPlayback, TheWindowKeepsItsOwnProcedureForTheRestAndGetsItBackOnStop) {
  HWND window = Window(640, 480);
  const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  CCanvasWindow canvas;
  canvas.Play(window);
  EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  EXPECT_EQ(SendMessageW(window, WM_USER + 7, 0, 0), 77);
  EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
  // Before the first frame: the white starting picture, in a window painted red and blue.
  EXPECT_EQ(canvas.Picture().Width(), 320);
  for (const bool printClient : {true, false}) {
    for (uint32_t pixel : Pixels(window, printClient)) ASSERT_EQ(pixel, kWhite) << printClient;
  }
  canvas.Stop();
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  EXPECT_EQ(Pixels(window, false)[0], kRed);
}

TEST_F(CastPlayback, ANewFramePrefixReopensTheDecoderAfter100Milliseconds) {
  FrameMaker small(320, 240), large(640, 480);
  const std::string first = small.Next(kRed), second = small.Next(kRed), resized = large.Next(kBlue);
  HWND window = Window(640, 480);
  CCanvasWindow canvas;
  Platform::ManualClock clock;
  {
    Platform::ScopedClock scoped(clock);
    canvas.Play(window);
    Push(canvas, first);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
    clock.Advance(99);
    EXPECT_EQ(canvas.DecoderOpens(), 0);
    clock.Advance(1);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return canvas.Decoded() == 1; }));
    Push(canvas, second);  // the same prefix: no pause, the same decoder
    ASSERT_TRUE(TestEnv::WaitFor([&] { return canvas.Decoded() == 2; }));
    EXPECT_EQ(canvas.DecoderOpens(), 1);

    Push(canvas, resized);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
    EXPECT_EQ(canvas.DecoderOpens(), 1);
    clock.Advance(100);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return canvas.Decoded() == 3; }));
    EXPECT_EQ(canvas.DecoderOpens(), 2);
    EXPECT_EQ(canvas.Picture().Width(), 640);
    canvas.Stop();
  }
  EXPECT_EQ(Pixels(window, false)[0], kRed);  // its own painting again
}

TEST_F(CastPlayback, OnlyThePrefixesOfThisLibrarysFramesAreDecoded) {
  FrameMaker maker(320, 240);
  const std::string good = maker.Next(kRed);
  const std::string coded = good.substr(8);
  HWND window = Window(320, 240);
  CCanvasWindow canvas;
  canvas.Play(window);
  for (const std::string& prefix : {Prefix(32, 1002, 320, 240), Prefix(24, 1001, 320, 240), Prefix(24, 1002, 0, 240),
                                    Prefix(24, 1002, 4097, 240), Prefix(24, 1002, 320, 65535), std::string("\x18\0", 2)}) {
    Push(canvas, prefix + coded);
  }
  Push(canvas, good);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return canvas.Decoded() == 1; }));
  EXPECT_EQ(canvas.DecoderOpens(), 1);
  EXPECT_EQ(canvas.Push(good.data(), 0), 0);
  canvas.Stop();
  EXPECT_EQ(canvas.Push(good.data(), static_cast<int>(good.size())), 0);  // not playing
}

TEST_F(CastPlayback, EachPlayingWindowIsWokenForItsOwnFrames) {
  FrameMaker maker(320, 240);
  const std::string frame = maker.Next(kRed);
  CCanvasWindow first, second;
  first.Play(Window(320, 240));
  second.Play(Window(320, 240));
  for (int i = 0; i < 3; ++i) {
    Push(first, frame);
    Push(second, frame);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return first.Decoded() == i + 1 && second.Decoded() == i + 1; }));
  }
  first.Stop();
  second.Stop();
}

TEST(CastPlaybackPicture, AFrameShorterThanItsRowsOrOfAnotherDepthLeavesThePictureAsItWas) {
  CDibFrame picture;
  const std::vector<unsigned char> pixels = Solid(64, 48, kBlue);
  for (int length : {0, 1, 64 * 48 * 3 - 1}) {
    EXPECT_FALSE(picture.SetFrame(pixels.data(), length, 0, 0, 64, 48, 24));
    EXPECT_EQ(picture.Width(), 320);
  }
  // The picture keeps 24 bits a pixel: 32-bit rows would not fit it, 8-bit ones have no colours.
  const std::vector<unsigned char> wide(64 * 48 * 4, 0);
  for (int bpp : {8, 16, 32}) {
    EXPECT_FALSE(picture.SetFrame(wide.data(), static_cast<int>(wide.size()), 0, 0, 64, 48, bpp));
    EXPECT_EQ(picture.Width(), 320);
  }
  EXPECT_TRUE(picture.SetFrame(pixels.data(), 64 * 48 * 3, 0, 0, 64, 48, 24));
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 48);
}

TEST(CastPlaybackQueue, ABoundedQueueDropsItsOldestFrame) {
  CBlockQueue queue(3);
  for (int i = 1; i <= 5; ++i) {
    auto block = std::make_shared<DataBlock>();
    block->Set(i, 0, "x", 1);
    EXPECT_EQ(queue.Push(block), i > 3);
  }
  DataBlockPtr block;
  for (int expected : {3, 4, 5}) {
    ASSERT_TRUE(queue.Pop(block));
    EXPECT_EQ(block->Width(), expected);
  }
  EXPECT_FALSE(queue.Pop(block));
  EXPECT_EQ(DataBlock().Set(1, 1, nullptr, 4), 0);
}

}  // namespace
