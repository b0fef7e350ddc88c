#include <gtest/gtest.h>

#include <functional>

#include "HtmlTestHost.h"
#include "Platform/htmlayout/Dialog.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const UINT kAct = WM_APP + 1;

// A window whose message runs the test's steps from inside the dialog's modal loop.
class Actor {
 public:
  explicit Actor(std::function<void()> steps) : steps_(std::move(steps)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Proc;
    windowClass.lpszClassName = L"HtmlDialogActor";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, L"HtmlDialogActor", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
    PostMessageW(window_, kAct, 0, 0);
  }
  ~Actor() { DestroyWindow(window_); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    if (msg == kAct) reinterpret_cast<Actor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->steps_();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  std::function<void()> steps_;
  HWND window_;
};

class HtmlEngineDialog : public testing::Test {
 protected:
  void SetUp() override {
    page_ = HtmlTestHost::Resource(L"enginedialog", L"htm");
    ASSERT_FALSE(page_.empty());
    owner_ = host_.window;
  }
  unsigned Show(htmlayout::dialog& dialog, htmlayout::named_values* values) {
    return dialog.show(reinterpret_cast<const BYTE*>(page_.data()), page_.size(), values);
  }
  HtmlTestHost host_;
  HWND owner_ = nullptr;
  std::string page_;
};

TEST_F(HtmlEngineDialog, AModalPageReturnsItsEndCodeWithTheEditedValues) {
  htmlayout::dialog dialog(owner_);
  htmlayout::named_values values = {{L"nickname", json::value(L"Ann")}, {L"notify", json::value(false)}};
  bool ownerWasDisabled = false;
  std::wstring filled, title;
  HWND shown = nullptr;
  Actor actor([&] {
    shown = dialog.hwnd;
    ownerWasDisabled = !IsWindowEnabled(owner_);
    wchar_t text[64] = {};
    GetWindowTextW(dialog.hwnd, text, 64);
    title = text;
    element root = element::root_element(dialog.hwnd);
    filled = root.find_first("#NICK").get_value().to_string();
    Driver::TypeText(root.find_first("#NICK"), L"ie");
    Driver::Click(root.find_first("#NOTIFY"));
    Driver::Click(root.find_first("#OK"));
  });
  EXPECT_EQ(Show(dialog, &values), 1u);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(title, L"Dialog test");
  EXPECT_EQ(filled, L"Ann");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[L"nickname"].to_string(), L"Annie");
  EXPECT_EQ(values[L"notify"], json::value(true));
}

TEST_F(HtmlEngineDialog, EscapeAndTheCloseBoxCancelAndKeepTheValues) {
  htmlayout::named_values values = {{L"nickname", json::value(L"Ann")}};
  {
    htmlayout::dialog dialog(owner_);
    Actor actor([&] {
      Driver::TypeText(element::root_element(dialog.hwnd).find_first("#NICK"), L"x");
      Driver::PressKey(dialog.hwnd, VK_ESCAPE);
    });
    EXPECT_EQ(Show(dialog, &values), 2u);
  }
  {
    htmlayout::dialog dialog(owner_);
    Actor actor([&] { PostMessageW(dialog.hwnd, WM_CLOSE, 0, 0); });
    EXPECT_EQ(Show(dialog, &values), 2u);
  }
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values[L"nickname"].to_string(), L"Ann");
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(HtmlEngineDialog, EnterClicksTheDefaultButton) {
  htmlayout::dialog dialog(owner_);
  Actor actor([&] { Driver::PressKey(dialog.hwnd, VK_RETURN); });
  EXPECT_EQ(Show(dialog, nullptr), 1u);
}

// The test main's stand-in for the desktop's handler records each call in $HOME/xdg-open.log.
TEST_F(HtmlEngineDialog, AHyperlinkIsOpenedByTheShellAndTheDialogStays) {
  const std::string log = TestEnv::Root() + "/home/xdg-open.log";
  const std::string page =
      "<html><body style='width:200px; height:80px'>"
      "<a id='HELP' href='https://example.com/help?topic=a b&amp;x=\"1\"'>Help</a>"
      "<a id='EMPTY' href=''>Nothing</a>"
      "<button name='OK' id='OK'>OK</button></body></html>";
  htmlayout::dialog dialog(owner_);
  bool stayed = false;
  Actor actor([&] {
    element root = element::root_element(dialog.hwnd);
    Driver::Click(root.find_first("#EMPTY"));
    Driver::Click(root.find_first("#HELP"));
    stayed = IsWindow(dialog.hwnd) && TestEnv::WaitFor([&] {
      const std::string written = TestEnv::FileExists(log) ? TestEnv::ReadFile(log) : std::string();
      return !written.empty() && written.back() == '\n';
    });
    Driver::Click(root.find_first("#OK"));
  });
  EXPECT_EQ(dialog.show(reinterpret_cast<const BYTE*>(page.data()), page.size(), nullptr), 1u);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(TestEnv::ReadFile(log), "[https://example.com/help?topic=a b&x=\"1\"]\n");
}

}  // namespace
