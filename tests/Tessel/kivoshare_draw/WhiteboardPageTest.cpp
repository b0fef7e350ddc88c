#include "BoardFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/ScrollBars.h"
#include "Platform/user/Window.h"
#include "support/TestSupport.h"

namespace BoardTest {
namespace {

class WhiteboardPage : public BoardTestBase {};

bool HasBar(HWND window, DWORD bar) { return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & bar) != 0; }

TEST_F(WhiteboardPage, AFreshPageIsABlankBoardFillingItsClientArea) {
  Board& board = Presenter();
  CWhiteboardPage& page = board.page();
  EXPECT_EQ(page.GetPageType(), 1);
  EXPECT_EQ(page.PageArea().left, 0);
  EXPECT_EQ(page.PageArea().top, 0);
  EXPECT_EQ(page.PageArea().right, 800);
  EXPECT_EQ(page.PageArea().bottom, 600);
  EXPECT_FALSE(HasBar(board.window(), WS_HSCROLL));
  EXPECT_FALSE(HasBar(board.window(), WS_VSCROLL));
  EXPECT_EQ(board.draw().GetPageCount(), 1);
  // The first reload tells the host once and the presenter publishes the whole page.
  ASSERT_EQ(board.handler.changes.size(), 1u);
  EXPECT_TRUE(board.handler.changes[0].whole);
  EXPECT_EQ(board.handler.actions.size(), 1u);
}

TEST_F(WhiteboardPage, TheDocumentsNameGivesThePageType) {
  const struct {
    const wchar_t* path;
    int type;
  } cases[] = {{L"C:\\a\\Doc.TIF", 2}, {L"C:\\a\\pic.png", 4}, {L"", 1}};
  Board& board = Presenter();
  for (const auto& c : cases) {
    board.draw().SetFile(c.path);
    EXPECT_EQ(board.page().GetPageType(), c.type) << std::wstring(c.path).size();
  }
}

TEST_F(WhiteboardPage, ZoomAndFitLayTheImageOutInTheClientArea) {
  const std::wstring image = WritePicture("page.png", 1000, 800, RGB(200, 220, 240));
  Board board(7, 7, 800, 600, image);
  Pump();
  CWhiteboardPage& page = board.page();
  ASSERT_EQ(page.GetPageType(), 4);
  ASSERT_EQ(page.GetPageCount(), 1);

  board.draw().Zoom(2.0f);
  EXPECT_EQ(page.CanvasSize().cx, 2000);
  EXPECT_EQ(page.CanvasSize().cy, 1600);
  EXPECT_EQ(page.PageArea().left, 0);
  EXPECT_EQ(page.PageArea().top, 0);
  EXPECT_TRUE(HasBar(board.window(), WS_HSCROLL));
  EXPECT_TRUE(HasBar(board.window(), WS_VSCROLL));

  board.draw().Zoom(0.5f);
  EXPECT_EQ(page.CanvasSize().cx, 500);
  EXPECT_EQ(page.CanvasSize().cy, 400);
  EXPECT_EQ(page.PageArea().left, 150);
  EXPECT_EQ(page.PageArea().top, 100);
  EXPECT_FALSE(HasBar(board.window(), WS_HSCROLL));

  board.draw().SelfAdapt(1);
  EXPECT_EQ(page.CanvasSize().cx, 800);
  EXPECT_EQ(page.CanvasSize().cy, 640);
  EXPECT_TRUE(HasBar(board.window(), WS_VSCROLL));
  EXPECT_FALSE(HasBar(board.window(), WS_HSCROLL));
}

TEST_F(WhiteboardPage, TheWheelAndTheScrollBarsMoveTheCanvas) {
  const std::wstring image = WritePicture("wheel.png", 1000, 800, RGB(255, 255, 255));
  Board board(7, 7, 800, 600, image);
  Pump();
  board.draw().Zoom(2.0f);
  // A line is a hundredth of the canvas: three lines a notch.
  SendMessageW(board.window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(board.page().ScrollPosition().y, 48);
  SendMessageW(board.window(), WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(board.page().ScrollPosition().x, 200);
  SendMessageW(board.window(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(board.page().ScrollPosition().y, 1000);
  EXPECT_EQ(GetScrollPos(board.window(), SB_VERT), 1000);
}

TEST_F(WhiteboardPage, GridLinesFallEveryThirtyPixelsThroughTheOrigin) {
  Board board(7, 7, 300, 300);
  Pump();
  board.draw().SetGrid(true);
  auto picture = Snapshot(board);
  ASSERT_EQ(picture->GetWidth(), 300u);
  auto grey_in_column = [&](int x) {
    int count = 0;
    for (int y = 0; y < 300; ++y) count += At(*picture, x, y) == RGB(128, 128, 128) ? 1 : 0;
    return count;
  };
  for (int x = 0; x < 300; x += 30) EXPECT_GT(grey_in_column(x), 60) << x;
  EXPECT_EQ(grey_in_column(15), 0);
  EXPECT_EQ(grey_in_column(151), 0);
}

TEST_F(WhiteboardPage, UndoAndDeleteOnAnEmptyPagePostNothing) {
  Board& board = Presenter();
  board.handler.changes.clear();
  board.draw().Undo();
  board.draw().Delete();
  Pump();
  EXPECT_TRUE(board.handler.changes.empty());
}

TEST_F(WhiteboardPage, AChangeWithoutPublishingReachesOnlyPagesChanged) {
  Board& board = Presenter();
  board.handler.changes.clear();
  board.handler.actions.clear();
  PostMessageW(board.window(), WM_PAGE_CHANGED, 0, 0);
  Pump();
  EXPECT_EQ(board.handler.changes.size(), 1u);
  EXPECT_TRUE(board.handler.actions.empty());
}

// Only the presenter's page publishes: with no presenter, or on a viewer's page, a change is
// heard but never sent.
TEST_F(WhiteboardPage, NothingIsPublishedWithoutAPresenterOrByAViewer) {
  const struct {
    ULONG host, user;
  } cases[] = {{0, 0}, {3, 7}};
  for (const auto& c : cases) {
    Board board(c.host, c.user);
    Pump();
    board.draw().SetGrid(true);
    board.draw().SetXAxis(true);
    Pump();
    EXPECT_EQ(board.handler.changes.size(), 3u) << c.host;
    EXPECT_TRUE(board.handler.actions.empty()) << c.host;
  }
}

TEST_F(WhiteboardPage, APostedChangeOfAShapeThatIsGoneTellsNothing) {
  Board& board = Presenter();
  board.draw().Select(19);
  Drag(board, {100, 100}, {200, 160});
  ASSERT_EQ(board.page().Shapes().size(), 1u);
  const ULONG id = board.page().Shapes()[0]->id();
  board.handler.changes.clear();
  board.handler.actions.clear();
  PostMessageW(board.window(), WM_PAGE_CHANGED, 1, static_cast<LPARAM>(id));
  board.draw().Undo();
  Pump();
  // Only the undo's whole-page change is heard and published.
  ASSERT_EQ(board.handler.changes.size(), 1u);
  EXPECT_TRUE(board.handler.changes[0].whole);
  EXPECT_EQ(board.handler.actions.size(), 1u);
}

TEST_F(WhiteboardPage, TheSnapshotIsAPngOfTheShapes) {
  Board board(7, 7, 400, 300);
  Pump();
  board.draw().Select(19);
  Drag(board, {100, 100}, {200, 160});
  const std::wstring folder = Platform::Utf8ToWide(TestEnv::Root());
  // A folder without a trailing separator is joined with one.
  board.draw().Snaphot(folder.c_str(), L"board.png");
  const std::string bytes = TestEnv::ReadFile(TestEnv::Root() + "/board.png");
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  Gdiplus::Bitmap picture((folder + L"/board.png").c_str());
  ASSERT_EQ(picture.GetWidth(), 400u);
  EXPECT_GT(DarkIn(picture, 98, 98, 103, 162), 20);
  EXPECT_GT(DarkIn(picture, 98, 158, 202, 163), 40);
  EXPECT_EQ(DarkIn(picture, 110, 110, 190, 150), 0);
  EXPECT_EQ(At(picture, 300, 250), RGB(255, 255, 255));
}

TEST_F(WhiteboardPage, ApplyingTextsQueuedBeforeTheWindowHadASize) {
  KivoShare_Draw draw;
  RecordingHandler handler;
  draw.SetHandler(&handler);
  draw.SetHost(3);
  draw.ParsePageInfo("");
  draw.ParsePageInfo(
      "<page key=\"0\" creator=\"3\" status=\"1\" type=\"1\" id=\"5\"><content url=\"\" current_document=\"0\" "
      "width=\"800\" height=\"600\"><x_line show=\"1\" x=\"0.500000\" /><y_line show=\"0\" y=\"0.500000\" />"
      "<grid show=\"1\" /></content></page>");
  EXPECT_FALSE(draw.Page()->GridShown());
  Board parent(3, 3);
  LONG_PTR handle = 0;
  draw.CreatePage(parent.window(), 5, 1, 7, 3, &handle);
  MoveWindow(reinterpret_cast<HWND>(handle), 0, 0, 800, 600, TRUE);
  Pump();
  EXPECT_TRUE(draw.Page()->GridShown());
  EXPECT_TRUE(draw.Page()->XAxisShown());
  DestroyWindow(reinterpret_cast<HWND>(handle));
}

}  // namespace
}  // namespace BoardTest
