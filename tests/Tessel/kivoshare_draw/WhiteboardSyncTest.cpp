#include "BoardFixture.h"

namespace BoardTest {
namespace {

class WhiteboardSync : public BoardTestBase {};

// The presenter's published texts go to the viewer's page as the meeting would carry them.
TEST_F(WhiteboardSync, ShapesDrawnOnThePresentersPageAppearInTheViewersSnapshot) {
  Board viewer(7, 3, 400, 300);
  Pump();
  Board presenter(7, 7, 400, 300);
  presenter.handler.forward_to = &viewer.draw();
  Pump();

  presenter.draw().Select(19);
  Drag(presenter, {60, 60}, {160, 140});
  presenter.draw().Select(1);
  Drag(presenter, {220, 200}, {340, 260});
  Pump();

  ASSERT_EQ(viewer.page().Shapes().size(), 2u);
  EXPECT_EQ(viewer.page().Shapes()[0]->get_type(), 19);
  EXPECT_EQ(viewer.page().Shapes()[1]->get_type(), 1);
  auto picture = Snapshot(viewer);
  // The rectangle's left edge and the stroke's middle, on a page where the viewer drew nothing.
  EXPECT_GT(DarkIn(*picture, 58, 58, 63, 142), 20);
  EXPECT_GT(DarkIn(*picture, 270, 220, 290, 240), 0);
  EXPECT_EQ(DarkIn(*picture, 70, 70, 150, 130), 0);
  // The viewer's page answered nothing back.
  EXPECT_TRUE(viewer.handler.actions.empty());
}

TEST_F(WhiteboardSync, APageJoinedLaterTakesTheWholePageAndItsClosing) {
  Board presenter(7, 7, 400, 300);
  Pump();
  presenter.draw().SetGrid(true);
  presenter.draw().Select(18);
  Drag(presenter, {60, 60}, {160, 140});
  Pump();
  char* text = nullptr;
  presenter.draw().AllocPageInfo(&text);
  Board viewer(7, 3, 400, 300);
  viewer.draw().ParsePageInfo(text);
  presenter.draw().FreePageInfo(text);
  Pump();
  EXPECT_TRUE(viewer.page().GridShown());
  ASSERT_EQ(viewer.page().Shapes().size(), 1u);
  presenter.handler.forward_to = &viewer.draw();
  presenter.draw().Undo();
  Pump();
  EXPECT_TRUE(viewer.page().Shapes().empty());
}

}  // namespace
}  // namespace BoardTest
