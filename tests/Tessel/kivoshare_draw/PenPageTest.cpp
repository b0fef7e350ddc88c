// The pen and the teacher's pointer on a whole whiteboard page, driven through the plug-in's class.
#include "BoardFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/pen/ScriptedPenDevice.h"
#include "support/TestSupport.h"

namespace BoardTest {
namespace {

class PenInputPage : public BoardTestBase {
 protected:
  // The pen library and the resource library come from the program folder.
  void SetUp() override {
    BoardTestBase::SetUp();
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  }
  void TearDown() override { Platform::SetModuleFolder(L""); }
  // The raw pen position whose mapped point is (x, y) of an 800 × 600 page area at (0, 0).
  static Platform::PenEvent At(int kind, int x, int y) {
    return Platform::MakePenEvent(kind, (x - 400) * 14, y * 14);
  }

  ScriptedPenDevice::Installed device_;
};

TEST_F(PenInputPage, APenStrokeIsDrawnAsAFreehandShapeAndPublished) {
  Board board(7, 7);
  Pump();
  board.draw().Select(16);
  board.draw().SetPen(true, 0, 2);
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"4", "3", "20", "42(7,1,0)", "42(7,18,0)", "42(7,16,1)",
                                                         "10", "11(0,256,0)", "31(7)"}));
  EXPECT_EQ(device_->Request().window, board.window());
  board.handler.actions.clear();
  ASSERT_TRUE(device_->Replay({At(1, 100, 100), At(2, 150, 120), At(2, 200, 160), At(3, 200, 160)}));
  Pump();
  const auto shapes = board.page().Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  // A pen-down arms the freehand pen, whatever tool was chosen.
  EXPECT_EQ(board.page().Tool(), CWhiteboardPage::kToolPen);
  RECT r{};
  shapes[0]->get_rect(&r);
  EXPECT_LE(r.left, 101);
  EXPECT_GE(r.right, 199);
  EXPECT_EQ(board.handler.actions.size(), 1u);
  // The mouse without the Ctrl flag draws nothing while the pen is the source.
  Drag(board, POINT{300, 300}, POINT{400, 400});
  EXPECT_EQ(board.page().Shapes().size(), 1u);
  device_->ClearCalls();
  board.draw().SetPen(false, 0, 2);
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"10", "21(7)"}));
}

TEST_F(PenInputPage, AClickInPointerModePutsThePointersTipThereAndPublishesIt) {
  Board board(7, 7);
  Pump();
  board.draw().Select(35);
  board.handler.actions.clear();
  Mouse(board, WM_LBUTTONDOWN, POINT{300, 200});
  Mouse(board, WM_LBUTTONUP, POINT{300, 200}, 0);
  const RECT r = board.page().PointerRect();
  EXPECT_EQ(r.left, 260);
  EXPECT_EQ(r.top, 185);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 215);
  Pump();
  ASSERT_EQ(board.handler.actions.size(), 1u);
  const std::string& text = board.handler.actions[0];
  EXPECT_NE(text.find("<teacher_rule show=\"1\" x=\"0.325000\" y=\"0.308333\" w=\"40\" h=\"30\""), std::string::npos)
      << text;
  const auto picture = Snapshot(board);
  EXPECT_EQ(BoardTestBase::At(*picture, 280, 200), RGB(255, 0, 0));
}

}  // namespace
}  // namespace BoardTest
