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
  Drag(presenter, {200, 60}, {300, 140});
  Pump();
  char* text = nullptr;
  presenter.draw().AllocPageInfo(&text);
  Board viewer(7, 3, 400, 300);
  viewer.draw().ParsePageInfo(text, 7);
  presenter.draw().FreePageInfo(text);
  Pump();
  EXPECT_TRUE(viewer.page().GridShown());
  ASSERT_EQ(viewer.page().Shapes().size(), 2u);
  presenter.handler.forward_to = &viewer.draw();
  presenter.draw().Undo();
  Pump();
  EXPECT_EQ(viewer.page().Shapes().size(), 1u);

  // The presenter's closing goes out as the bare page, closed, for the hosts to close theirs; on
  // the viewer's page it changes nothing.
  presenter.handler.actions.clear();
  presenter.draw().ClosePage(0);
  Pump();
  ASSERT_EQ(presenter.handler.actions.size(), 1u);
  EXPECT_EQ(presenter.handler.actions[0], "<page key=\"1\" creator=\"9\" status=\"-1\" type=\"1\" id=\"5\" />");
  EXPECT_EQ(presenter.handler.closings, 1);
  EXPECT_EQ(viewer.page().Shapes().size(), 1u);
  EXPECT_EQ(viewer.page().GetStatus(), 1);
  EXPECT_TRUE(viewer.handler.actions.empty());
}

// Only the presenter changes a page: a text another member sends is nobody's to apply, neither on
// the presenter's page nor on a viewer's.
class PresenterOnly : public BoardTestBase {
 protected:
  // A page text with one rectangle, whoever made it.
  static std::string Rectangle(ULONG id) {
    return "<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\"><content /><objects id=\"0\">"
           "<object type=\"19\" id=\"" + std::to_string(id) + "\" x1=\"0.1\" y1=\"0.1\" x2=\"0.3\" y2=\"0.3\" />"
           "</objects></page>";
  }
};

TEST_F(PresenterOnly, AViewersPageTextIsIgnoredByThePresentersPageAndTheOthers) {
  Board presenter(7, 7, 400, 300);
  Board viewer(7, 3, 400, 300);
  Pump();
  const struct {
    Board* page;
    ULONG sender;
    size_t shapes;
  } cases[] = {
      {&presenter, 3, 0}, {&presenter, 0, 0}, {&viewer, 4, 0}, {&viewer, 3, 0}, {&viewer, 7, 1},
  };
  ULONG id = 100;
  for (const auto& c : cases) {
    const size_t before = c.page->page().Shapes().size();
    c.page->draw().ParsePageInfo(Rectangle(++id).c_str(), c.sender);
    Pump();
    EXPECT_EQ(c.page->page().Shapes().size(), before + c.shapes) << "sender " << c.sender;
  }
  // The presenter's own page, restored by its host, is the host's text.
  presenter.draw().ParsePageInfo(Rectangle(++id).c_str());
  EXPECT_EQ(presenter.page().Shapes().size(), 1u);
}

TEST_F(PresenterOnly, APageTextNamesNoPageOrSizeBeyondTheBounds) {
  Board viewer(7, 3, 400, 300);
  Pump();
  const RECT natural = viewer.page().NaturalRect();
  const std::string far = std::to_string(CWhiteboardPage::kMostDocumentPages);
  const std::string wide = std::to_string(CWhiteboardPage::kLargestPageSide + 1);
  viewer.draw().ParsePageInfo(("<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\">"
                               "<content width=\"" + wide + "\" height=\"300\" /><objects id=\"" + far + "\">"
                               "<object type=\"19\" id=\"77\" /></objects><objects id=\"4294967295\">"
                               "<object type=\"19\" id=\"78\" /></objects></page>").c_str(), 7);
  Pump();
  EXPECT_EQ(viewer.page().ShapePageCount(), 0);
  EXPECT_EQ(viewer.page().NaturalRect().right - viewer.page().NaturalRect().left, natural.right - natural.left);
  viewer.draw().ParsePageInfo("<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\">"
                              "<content width=\"16384\" height=\"1200\" /></page>", 7);
  Pump();
  EXPECT_EQ(viewer.page().NaturalRect().right, 16384);
}

}  // namespace
}  // namespace BoardTest
