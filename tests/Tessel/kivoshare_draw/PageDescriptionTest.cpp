#include <tinyxml.h>

#include "BoardFixture.h"
#include "Tessel/kivoshare_draw/ShapeFactory.h"

namespace BoardTest {
namespace {

class PageDescription : public BoardTestBase {
 protected:
  static std::string Whole(Board& board, bool key = true, ULONG page = 0, ULONG object = 0) {
    char* text = nullptr;
    const UINT size = board.draw().AllocPageInfo(&text, key, page, object);
    std::string copy = size ? std::string(text, size - 1) : std::string();
    board.draw().FreePageInfo(text);
    return copy;
  }
  // A rectangle with a fixed id on the current page, as a viewer would have received it.
  static void AddRectangle(Board& board, ULONG id, const char* start, const char* end) {
    board.draw().ParsePageInfo((std::string("<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\">"
                                            "<content /><objects id=\"0\"><object type=\"19\" id=\"") +
                                std::to_string(id) + "\" " + start + " " + end + " /></objects></page>")
                                   .c_str());
  }
  static int CountElements(const std::string& text, const char* name) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    int count = 0;
    for (const TiXmlElement* e = document.FirstChildElement("page")->FirstChildElement(name); e;
         e = e->NextSiblingElement(name)) {
      ++count;
    }
    return count;
  }
};

TEST_F(PageDescription, TheWholePageTheHeaderAndOneShapeAreWrittenInTheirForms) {
  Board& board = Presenter();
  board.draw().SetXAxis(true);
  Pump();
  board.draw().Select(19);
  Drag(board, {80, 60}, {240, 180});
  const ULONG id = board.page().Shapes()[0]->id();
  const std::string object = CWhiteboardPage::PrintDocument([&] {
    TiXmlDocument d;
    d.LinkEndChild(board.page().Shapes()[0]->to_xml());
    return d;
  }());
  const std::string head =
      "<page key=\"1\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\"><content url=\"\" current_document=\"0\" "
      "width=\"800\" height=\"600\"><x_line show=\"1\" x=\"0.500000\" /><y_line show=\"0\" y=\"0.500000\" />"
      "<grid show=\"0\" /></content><teacher_rule show=\"0\" x=\"0.000000\" y=\"0.000000\" w=\"0\" h=\"0\" />";
  EXPECT_EQ(Whole(board), head + "<objects id=\"0\">" + object + "</objects></page>");
  std::string header = head;
  header.replace(header.find("key=\"1\""), 7, "key=\"0\"");
  EXPECT_EQ(Whole(board, false, 0, 12345), header + "</page>");
  EXPECT_EQ(Whole(board, false, 0, id), header + "<objects id=\"0\">" + object + "</objects></page>");
  // The shape's own element carries its kind, id and place as fractions.
  EXPECT_NE(object.find("type=\"19\""), std::string::npos);
  EXPECT_NE(object.find("id=\"" + std::to_string(id) + "\""), std::string::npos);
  // What was published when the rectangle was finished is the single-shape text.
  EXPECT_EQ(board.handler.actions.back(), header + "<objects id=\"0\">" + object + "</objects></page>");
}

TEST_F(PageDescription, TextsAppliedTwiceLeaveTheSameShapes) {
  Board& presenter = Presenter();
  presenter.draw().Select(19);
  Drag(presenter, {80, 60}, {240, 180});
  presenter.draw().Select(18);
  Drag(presenter, {300, 60}, {400, 180});
  Pump();
  const std::string whole = Whole(presenter);
  const std::string single = presenter.handler.actions.back();

  Board viewer(7, 3);
  Pump();
  for (const std::string& text : {whole, whole}) viewer.draw().ParsePageInfo(text.c_str());
  EXPECT_EQ(viewer.page().Shapes().size(), 2u);
  viewer.draw().ParsePageInfo(single.c_str());
  viewer.draw().ParsePageInfo(single.c_str());
  ASSERT_EQ(viewer.page().Shapes().size(), 2u);
  EXPECT_EQ(viewer.page().Shapes()[1]->get_type(), presenter.page().Shapes()[1]->get_type());
  // An id the page does not know adds a shape; a known one moves the shape it names.
  AddRectangle(viewer, 77, "x1=\"0.100000\" y1=\"0.100000\"", "x2=\"0.200000\" y2=\"0.200000\"");
  ASSERT_EQ(viewer.page().Shapes().size(), 3u);
  AddRectangle(viewer, 77, "x1=\"0.500000\" y1=\"0.500000\"", "x2=\"0.600000\" y2=\"0.600000\"");
  ASSERT_EQ(viewer.page().Shapes().size(), 3u);
  RECT r{};
  viewer.page().Shapes()[2]->get_rect(&r);
  EXPECT_NEAR(r.left, 400, 2);
  EXPECT_NEAR(r.top, 300, 2);
}

TEST_F(PageDescription, ABlankBoardHasOneObjectsAndAClosedPageOnlyItsKeys) {
  Board& board = Presenter();
  const std::string whole = Whole(board);
  EXPECT_EQ(CountElements(whole, "objects"), 1);
  EXPECT_NE(whole.find("<objects id=\"0\" />"), std::string::npos);
  board.draw().ClosePage(0);
  EXPECT_EQ(Whole(board), "<page key=\"1\" creator=\"9\" status=\"-1\" type=\"1\" id=\"5\" />");
  // The presenter's closing notice is that text.
  EXPECT_EQ(board.handler.closings, 1);
  EXPECT_EQ(board.handler.actions.back(), Whole(board));
}

TEST_F(PageDescription, ADocumentPageOutOfRangeIsNotShown) {
  const std::wstring image = WritePicture("one.png", 640, 480, RGB(255, 255, 255));
  Board board(7, 3, 800, 600, image);
  Pump();
  board.draw().ParsePageInfo(
      "<page key=\"1\" creator=\"9\" status=\"1\" type=\"4\" id=\"5\"><content current_document=\"3\" />"
      "<objects id=\"0\" /></page>");
  EXPECT_EQ(board.draw().GetCurrentPosition(), 0);
}

TEST_F(PageDescription, ReadingSkipsWhatItCannotUseAndMarksType17Dashed) {
  Board board(7, 3);
  Pump();
  board.draw().ParsePageInfo("<page key=\"1\"");
  board.draw().ParsePageInfo("<page key=\"1\" status=\"1\" type=\"1\"><content /></page>");
  board.draw().ParsePageInfo(
      "<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\"><content /><objects id=\"0\">"
      "<object type=\"17\" id=\"41\" x1=\"0.1\" y1=\"0.1\" x2=\"0.3\" y2=\"0.3\" />"
      "<object type=\"99\" id=\"42\" /><object id=\"43\" /><object type=\"2\" id=\"44\" /></objects></page>");
  const auto shapes = board.page().Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->id(), 41u);
  EXPECT_EQ(shapes[0]->border(), 1);
}

TEST_F(PageDescription, TheTeachersPointerIsPlacedByItsFractionsAndSize) {
  // An 800 × 600 page image in a 1000 × 700 client lies at (100, 50).
  const std::wstring image = WritePicture("pointer.png", 800, 600, RGB(255, 255, 255));
  Board board(7, 3, 1000, 700, image);
  Pump();
  ASSERT_EQ(board.page().PageArea().left, 100);
  ASSERT_EQ(board.page().PageArea().top, 50);
  board.draw().ParsePageInfo(
      "<page key=\"0\" creator=\"9\" status=\"1\" type=\"4\" id=\"5\">"
      "<teacher_rule show=\"1\" x=\"0.5\" y=\"0.5\" w=\"40\" h=\"30\" /></page>");
  RECT r = board.page().PointerRect();
  EXPECT_EQ(r.left, 500);
  EXPECT_EQ(r.top, 350);
  EXPECT_EQ(r.right, 540);
  EXPECT_EQ(r.bottom, 380);
  EXPECT_TRUE(board.page().IsPointerMode());
  // Without a size the pointer keeps its own.
  board.draw().ParsePageInfo(
      "<page key=\"0\" creator=\"9\" status=\"1\" type=\"4\" id=\"5\"><teacher_rule show=\"0\" x=\"0.25\" /></page>");
  r = board.page().PointerRect();
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 30);
}

TEST_F(PageDescription, AnAppliedTextIsHeardButNotPublishedBack) {
  Board& board = Presenter();
  board.handler.actions.clear();
  board.handler.changes.clear();
  board.draw().ParsePageInfo(
      "<page key=\"0\" creator=\"9\" status=\"1\" type=\"1\" id=\"5\"><content><grid show=\"1\" /></content></page>");
  Pump();
  EXPECT_TRUE(board.page().GridShown());
  EXPECT_EQ(board.handler.changes.size(), 1u);
  EXPECT_TRUE(board.handler.actions.empty());
}

}  // namespace
}  // namespace BoardTest
