#include <tinyxml.h>

#include <cstring>

#include "BoardFixture.h"

namespace BoardTest {
namespace {

class WhiteboardApi : public BoardTestBase {};

TEST_F(WhiteboardApi, APageInfoTextEndsWithItsZeroAndTheCountHoldsIt) {
  Board& board = Presenter();
  char* text = nullptr;
  const UINT size = board.draw().AllocPageInfo(&text);
  ASSERT_GT(size, 1u);
  EXPECT_EQ(text[size - 1], '\0');
  EXPECT_EQ(std::strlen(text), size - 1);
  board.draw().FreePageInfo(text);
  board.draw().FreePageInfo(nullptr);
}

TEST_F(WhiteboardApi, AnUnknownObjectWithKeyFalseGivesTheHeader) {
  Board& board = Presenter();
  board.draw().Select(19);
  Drag(board, {100, 100}, {200, 160});
  char* text = nullptr;
  ASSERT_GT(board.draw().AllocPageInfo(&text, false, 0, 1), 0u);
  EXPECT_EQ(std::string(text).find("<objects"), std::string::npos);
  EXPECT_NE(std::string(text).find("<content"), std::string::npos);
  board.draw().FreePageInfo(text);
}

TEST_F(WhiteboardApi, ZoomTakesOnlyFactorsFromAQuarterToTwo) {
  const std::wstring image = WritePicture("zoom.png", 400, 300, RGB(255, 255, 255));
  Board board(7, 7, 800, 600, image);
  Pump();
  for (float factor : {0.2f, 2.5f}) {
    board.draw().Zoom(factor);
    EXPECT_FLOAT_EQ(board.draw().ZoomValue(), 1.0f);
  }
  board.draw().Zoom(2.0f);
  EXPECT_FLOAT_EQ(board.draw().ZoomValue(), 2.0f);
  EXPECT_EQ(board.page().CanvasSize().cx, 800);
}

TEST_F(WhiteboardApi, FittingABlankBoardChangesNothing) {
  Board& board = Presenter();
  board.draw().SelfAdapt(1);
  EXPECT_FALSE(board.page().IsFitOn());
  EXPECT_EQ(board.page().PageArea().right, 800);
}

TEST_F(WhiteboardApi, GotoOutsideThePagesChangesNothing) {
  const std::wstring image = WritePicture("goto.png", 400, 300, RGB(255, 255, 255));
  Board board(7, 7, 800, 600, image);
  Pump();
  board.handler.changes.clear();
  for (int page : {-1, board.draw().GetPageCount()}) EXPECT_EQ(board.draw().Goto(page), 0);
  Pump();
  EXPECT_EQ(board.draw().GetCurrentPosition(), 0);
  EXPECT_TRUE(board.handler.changes.empty());
  EXPECT_EQ(board.draw().Goto(0), 0);
  Pump();
  EXPECT_EQ(board.handler.changes.size(), 1u);
}

class PenWidths : public BoardTestBase {};

// The low byte times one and a half, truncated, and kept to 8 bits where it passes 255.
TEST_F(PenWidths, ThePenSizeIsTheLowByteTimesOneAndAHalfInEightBits) {
  const struct {
    ULONG width;
    BYTE size;
  } cases[] = {{10, 15}, {300, 66}, {1, 1}, {3, 4}, {0, 0}, {170, 255}, {171, 0}, {255, 126}, {0xFFFFFFFFu, 126}};
  Board& board = Presenter();
  for (const auto& c : cases) {
    board.draw().SetPen(false, 0x0000FF, c.width);
    EXPECT_EQ(board.page().NewShapePenSize(), c.size) << c.width;
  }
  EXPECT_EQ(board.page().NewShapeColor(), 0x0000FFu);
}

TEST_F(WhiteboardApi, ShowingTheGridTwicePostsOnce) {
  Board& board = Presenter();
  board.handler.changes.clear();
  board.draw().SetGrid(true);
  board.draw().SetGrid(true);
  Pump();
  EXPECT_EQ(board.handler.changes.size(), 1u);
}

TEST_F(WhiteboardApi, AViewersClosingIsHeardAndPublishesNothing) {
  Board board(7, 3);
  Pump();
  board.handler.actions.clear();
  board.draw().ClosePage(0);
  EXPECT_EQ(board.handler.closings, 1);
  EXPECT_TRUE(board.handler.actions.empty());
  EXPECT_EQ(board.page().GetStatus(), -1);
}

TEST_F(WhiteboardApi, ACopyDrivesTheSamePage) {
  Board& board = Presenter();
  {
    KivoShare_Draw copy(board.draw());
    EXPECT_EQ(copy.Page(), board.draw().Page());
    copy.SetGrid(true);
  }
  // The copy's end leaves the page to the original.
  EXPECT_TRUE(board.page().GridShown());
}

TEST_F(WhiteboardApi, SelectArmsTheModes) {
  Board& board = Presenter();
  const struct {
    int tool;
    int expected_tool;
    bool selection, pointer;
  } cases[] = {{16, 16, false, false}, {33, 33, false, false}, {36, 33, true, false},
               {35, 33, false, true},  {5, 1, false, false}};
  board.draw().Select(16);
  for (const auto& c : cases) {
    board.draw().Select(c.tool);
    EXPECT_EQ(board.page().Tool(), c.expected_tool) << c.tool;
    EXPECT_EQ(board.page().IsSelectionMode(), c.selection) << c.tool;
    EXPECT_EQ(board.page().IsPointerMode(), c.pointer) << c.tool;
    EXPECT_EQ(board.page().DrawingMode(), c.selection || c.pointer ? -1 : 100) << c.tool;
  }
}

TEST_F(WhiteboardApi, DeletingThePageBeforeItsWindowTakesTheWindowWithIt) {
  Board parent(7, 7);
  auto draw = std::make_unique<KivoShare_Draw>();
  LONG_PTR handle = 0;
  draw->CreatePage(parent.window(), 6, 1, 7, 7, &handle);
  const HWND window = reinterpret_cast<HWND>(handle);
  ASSERT_TRUE(IsWindow(window));
  draw.reset();
  EXPECT_FALSE(IsWindow(window));
  Pump();
}

}  // namespace
}  // namespace BoardTest
