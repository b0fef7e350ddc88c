// The camera view on a window of the test's own: its camera list from two cameras of the test,
// the camera it opens, the picture size and the shutter.
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "ChatFixture.h"
#include "Common/ConfigMgr.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/chat/CameraView.h"

namespace ChatTest {
namespace {

using htmlayout::dom::element;

// A generated camera that counts how often it was opened.
class CountedCamera : public Platform::CameraSource {
 public:
  explicit CountedCamera(const std::wstring& name, bool fails = false)
      : fails_(fails), inner_(Platform::MakeGeneratedCamera(name, {{640, 480, 20}, {320, 240, 20}})) {}
  std::wstring Name() const override { return inner_->Name(); }
  std::vector<Platform::CameraFormat> Formats() const override { return inner_->Formats(); }
  std::unique_ptr<Platform::CameraStream> Open(const Platform::CameraFormat& format) override {
    ++opened;
    return fails_ ? nullptr : inner_->Open(format);
  }
  std::atomic<int> opened{0};

 private:
  const bool fails_;
  std::shared_ptr<Platform::CameraSource> inner_;
};

class Host : public ATL::CWindowImpl<Host, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"CameraViewTestHost", 0, COLOR_WINDOW + 1)
  BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

class CameraView : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    a_ = std::make_shared<CountedCamera>(L"Desk camera");
    b_ = std::make_shared<CountedCamera>(L"Document camera");
    Platform::SetCameraSources({a_, b_});
  }
  void TearDown() override {
    view_.reset();
    if (host_.IsWindow()) host_.DestroyWindow();
    Platform::SetCameraSources({});
    GetAppConfig()->SetString(L"media", L"camera", L"");
    ChatFixture::TearDown();
  }
  void Make() {
    host_.Create(nullptr, RECT{0, 0, 400, 420});
    view_ = std::make_unique<CCameraView>();
    ASSERT_TRUE(view_->Create(host_.m_hWnd, RECT{0, 0, 400, 420}));
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return !view_->ChosenCamera().empty(); }));
  }
  element Root() { return element::root_element(view_->m_hWnd); }
  std::vector<std::wstring> Listed() {
    std::vector<std::wstring> names;
    for (const element& option : Root().find_first("[id='CTRL_CAMERA']").find_all("option"))
      names.push_back(option.attribute("value"));
    return names;
  }
  void Choose(const char* selectId, const std::wstring& shown) {
    element select = Root().find_first((std::string("[id='") + selectId + "']").c_str());
    select.find_first("caption").set_text(shown);
    view_->OnSelectSelectionChanged(select, select.find_first("caption"));
  }

  std::shared_ptr<CountedCamera> a_, b_;
  Host host_;
  std::unique_ptr<CCameraView> view_;
};

TEST_F(CameraView, WithNoCameraConfiguredEachIsOpenedInTurnAndTheLastStays) {
  Make();
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Desk camera", L"Document camera"}));
  EXPECT_EQ(view_->ChosenCamera(), L"Document camera");
  EXPECT_TRUE(view_->CameraOpen());
  EXPECT_EQ(a_->opened, 1);
  EXPECT_EQ(b_->opened, 1);
}

// The configured camera is chosen at first; a camera picked in the list is the one that opens.
TEST_F(CameraView, TheCameraChosenInTheListIsTheOneOpened) {
  GetAppConfig()->SetString(L"media", L"camera", L"Desk camera");
  Make();
  EXPECT_EQ(view_->ChosenCamera(), L"Desk camera");
  EXPECT_EQ(a_->opened, 1);
  EXPECT_EQ(b_->opened, 0);
  Choose("CTRL_CAMERA", L"Document camera");
  EXPECT_EQ(b_->opened, 1);
  EXPECT_EQ(a_->opened, 1);
}

TEST_F(CameraView, APictureSizeThatIsNoNumberOpensAt640) {
  Make();
  Choose("CTRL_PIX", L"320 x 240");
  EXPECT_EQ(view_->OpenedSize(), 320);
  Choose("CTRL_PIX", L"x");
  EXPECT_EQ(view_->OpenedSize(), 640);
}

// A camera that gives no picture leaves nothing to save: the view stays open.
TEST_F(CameraView, AnEmptySnapshotKeepsTheViewOpen) {
  Platform::SetCameraSources({std::make_shared<CountedCamera>(L"Broken camera", true)});
  Make();
  HtmlCommandRecord record{};
  record.window = view_->m_hWnd;
  record.code = HTMLCMD_BUTTON_CLICK;
  const wchar_t id[] = L"BTN_SHUTTER";
  std::copy(id, id + sizeof(id) / sizeof(id[0]), record.id);
  SendMessageW(view_->m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
  CoreTest::Pump();
  EXPECT_FALSE(view_->CameraOpen());
  EXPECT_TRUE(view_->IsWindow());
  EXPECT_TRUE(host_.IsWindow());
}

}  // namespace
}  // namespace ChatTest
