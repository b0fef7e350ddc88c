#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/NVWaveGraphCtrl.h"
#include "support/MemoryCanvas.h"

namespace {

const COLORREF kBackground = RGB(0, 0, 0);
const COLORREF kGrid = RGB(0, 150, 0);
const COLORREF kLabel = RGB(255, 255, 0);

class WaveGraph : public ::testing::Test {
 protected:
  void Create(int width, int height) {
    RECT rect{0, 0, width, height};
    ASSERT_NE(graph_.Create(nullptr, rect, nullptr, WS_POPUP | WS_VISIBLE), nullptr);
    width_ = width;
    height_ = height;
  }
  void TearDown() override {
    if (graph_.IsWindow()) graph_.DestroyWindow();
  }
  // What the control paints through WM_PRINTCLIENT.
  std::unique_ptr<MemoryCanvas> Paint() {
    auto canvas = std::make_unique<MemoryCanvas>(width_, height_, kBackground);
    SendMessageW(graph_.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), 0);
    return canvas;
  }
  void Resize(int width) {
    SetWindowPos(graph_.m_hWnd, nullptr, 0, 0, width, height_, SWP_NOZORDER | SWP_NOMOVE);
    width_ = width;
  }

  NVWaveGraphCtrl graph_;
  int width_ = 0, height_ = 0;
};

TEST_F(WaveGraph, BarFramesAreLighterAndDarkerByFortyEachWithinTheirBounds) {
  struct Case {
    COLORREF color, light, dark;
  };
  for (const Case& c : {Case{RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 215, 0)},
                        Case{RGB(100, 30, 216), RGB(140, 70, 255), RGB(60, 0, 176)},
                        Case{RGB(1, 39, 215), RGB(41, 79, 255), RGB(0, 0, 175)}}) {
    EXPECT_EQ(NVWaveGraphCtrl::LightColor(c.color), c.light) << std::hex << c.color;
    EXPECT_EQ(NVWaveGraphCtrl::DarkColor(c.color), c.dark) << std::hex << c.color;
  }
}

TEST_F(WaveGraph, ColumnsAreCountedAtTheFirstPaintAndKeptOverAResizeUntilTheStepChanges) {
  Create(100, 60);
  graph_.ShowLabels(false);
  EXPECT_EQ(graph_.GetColumnCount(), -1);
  Paint();
  EXPECT_EQ(graph_.GetColumnCount(), 52);  // 100 / 2 + 2
  Resize(150);
  Paint();
  EXPECT_EQ(graph_.GetColumnCount(), 52);
  Resize(101);
  graph_.SetStep(2);
  Paint();
  EXPECT_EQ(graph_.GetColumnCount(), 53);  // 101 / 2, one more for the rest, + 2
}

TEST_F(WaveGraph, ValuesAreClampedToTheRangeAndStoredShifted) {
  ASSERT_TRUE(graph_.AddLine(1, RGB(0, 255, 0)));
  EXPECT_TRUE(graph_.AddValue(500, 1));
  EXPECT_TRUE(graph_.AddValue(-500, 1));
  EXPECT_TRUE(graph_.AddValue(0, 1));
  EXPECT_FALSE(graph_.AddValue(0, 2));
  EXPECT_EQ(graph_.GetValues(1), (std::vector<int>{120, 10, 20}));  // + offset 10 − minimum −10
}

TEST_F(WaveGraph, TheNewerOfTwoLinesWithOneIdTakesValuesAndStyleAndRemovalTakesTheOlder) {
  const COLORREF older = RGB(10, 10, 10), newer = RGB(20, 20, 20);
  graph_.AddLine(4, older);
  graph_.AddLine(4, newer);
  graph_.AddValue(1, 4);
  graph_.ShowLine(4, true);
  graph_.SetLineColor(4, RGB(30, 30, 30));
  EXPECT_EQ(graph_.GetValues(4), (std::vector<int>{21}));
  graph_.RemoveLine(4);
  EXPECT_EQ(graph_.GetLineColor(4), RGB(30, 30, 30));  // the newer stays
  EXPECT_EQ(graph_.GetValues(4), (std::vector<int>{21}));
  graph_.RemoveLine(4);
  EXPECT_EQ(graph_.GetLineColor(4), CLR_INVALID);
  EXPECT_FALSE(graph_.AddValue(1, 4));
}

TEST_F(WaveGraph, APaintWithoutValuesDrawsOnlyBackgroundLabelsAndGrid) {
  Create(120, 60);
  graph_.AddLine(1, RGB(255, 0, 0));
  auto painted = Paint();
  EXPECT_EQ(painted->Count(RGB(255, 0, 0)), 0);
  EXPECT_GT(painted->Count(kLabel), 0);
  EXPECT_EQ(painted->Pixel(width_ - 1, height_ - 1), kGrid);  // the bottom grid line
  EXPECT_EQ(painted->Pixel(width_ - 1, height_ - 21), kGrid);
  EXPECT_EQ(painted->Pixel(width_ - 1, height_ - 11) == kBackground || painted->Pixel(width_ - 2, height_ - 11) == kBackground,
            true);
}

// Range 0 ... 100 over 100 pixels and columns of 10: 12 columns, each taking two values whose
// difference of 50 makes a level of 50 pixels.
TEST_F(WaveGraph, APaintDrawsEachColumnsAmplitudeAsABarOrAPointAndConsumesTheValues) {
  Create(100, 100);
  graph_.ShowLabels(false);
  graph_.ShowGrid(false);
  ASSERT_TRUE(graph_.SetRange(0, 100));
  ASSERT_TRUE(graph_.SetStep(10));
  const COLORREF colour = RGB(100, 30, 216);
  graph_.AddLine(1, colour);
  graph_.ShowLine(1, true);
  for (int i = 0; i < 12; ++i) {
    graph_.AddValue(0, 1);
    graph_.AddValue(50, 1);
  }
  auto bars = Paint();
  EXPECT_EQ(graph_.GetColumnCount(), 12);
  EXPECT_TRUE(graph_.GetValues(1).empty());
  EXPECT_EQ(bars->Pixel(15, 75), colour);
  EXPECT_EQ(bars->Pixel(15, 49), kBackground);
  EXPECT_EQ(bars->Pixel(10, 75), kBackground);  // between two bars
  EXPECT_EQ(bars->Pixel(11, 60), NVWaveGraphCtrl::LightColor(colour));
  EXPECT_EQ(bars->Pixel(15, 50), NVWaveGraphCtrl::LightColor(colour));
  EXPECT_EQ(bars->Pixel(19, 60), NVWaveGraphCtrl::DarkColor(colour));
  EXPECT_EQ(bars->Pixel(15, 99), NVWaveGraphCtrl::DarkColor(colour));
  EXPECT_EQ(Paint()->Count(colour), 0) << "the values went with the first paint";

  graph_.ShowLine(1, false);
  for (int i = 0; i < 12; ++i) {
    graph_.AddValue(0, 1);
    graph_.AddValue(50, 1);
  }
  auto polyline = Paint();
  for (int x : {12, 35, 70}) EXPECT_EQ(polyline->Pixel(x, 50), colour) << x;
  EXPECT_EQ(polyline->Pixel(35, 75), kBackground);
}

TEST_F(WaveGraph, ARangeWithoutHeightAndAStepOfZeroAreRefused) {
  EXPECT_FALSE(graph_.SetRange(5, 5));
  EXPECT_FALSE(graph_.SetRange(10, 0));
  EXPECT_FALSE(graph_.SetMax(-10));
  EXPECT_EQ(graph_.GetMin(), -10);
  EXPECT_EQ(graph_.GetMax(), 100);
  EXPECT_TRUE(graph_.SetRange(5, 6));
  EXPECT_EQ(graph_.GetMin(), 5);

  Create(100, 60);
  Paint();
  const int columns = graph_.GetColumnCount();
  EXPECT_FALSE(graph_.SetStep(0));
  EXPECT_EQ(graph_.GetStep(), 2);
  EXPECT_EQ(graph_.GetColumnCount(), columns);
  graph_.AddLine(1, RGB(255, 0, 0));
  graph_.AddValue(6, 1);
  Paint();  // draws without a division by zero
}

}  // namespace
