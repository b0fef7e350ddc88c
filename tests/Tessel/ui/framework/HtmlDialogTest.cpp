// The client's modal HTML dialog on a page of the resource library: its frame, its preset and
// collected fields, what a cancelled or missing page leaves, and the links it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DialogActor.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const wchar_t kPage[] = L"dlgaddfriendsendreq.htm";
const wchar_t kTitle[] = L"Add a friend";

class HtmlDialog : public testing::Test {
 protected:
  void SetUp() override {
    // The pages come from the resource library in the program folder.
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.lpszClassName = L"HtmlDialogOwner";
    RegisterClassExW(&windowClass);
    owner_ = CreateWindowExW(0, L"HtmlDialogOwner", L"owner", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  void TearDown() override { DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(HtmlDialog, OkReturnsOneWithEveryNamedFieldOfThePage) {
  htmlayout::CHTMLDialog dialog(owner_);
  htmlayout::named_values values = {{L"invite_email", json::value(L"bob@example.com")}};
  LONG style = 0, exStyle = 0;
  bool ownerDisabled = false;
  std::wstring preset;
  DialogActor actor(kTitle, [&](HWND shown) {
    style = GetWindowLongW(shown, GWL_STYLE);
    exStyle = GetWindowLongW(shown, GWL_EXSTYLE);
    ownerDisabled = !IsWindowEnabled(owner_);
    element root = element::root_element(shown);
    preset = root.find_first("[name='invite_email']").get_value().to_string();
    Driver::TypeText(root.find_first("#INVITE_MESSAGE"), L"Hello");
    Driver::Click(root.find_first("#OK"));
  });
  EXPECT_EQ(dialog.DoModal(kPage, values), 1u);
  ASSERT_TRUE(actor.Acted());
  EXPECT_EQ(static_cast<UINT>(style) & 0x80C80000u, 0x80C80000u);
  EXPECT_EQ(static_cast<UINT>(exStyle) & 0x109u, 0x109u);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(preset, L"bob@example.com");
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(values[L"invite_email"].to_string(), L"bob@example.com");
  EXPECT_EQ(values[L"invite_message"].to_string(), L"Hello");
  EXPECT_TRUE(values.count(L"invite_accept"));
}

TEST_F(HtmlDialog, CancelAndTheCloseBoxReturnTwoAndKeepTheMap) {
  htmlayout::named_values values = {{L"invite_email", json::value(L"bob@example.com")}};
  {
    htmlayout::CHTMLDialog dialog(owner_);
    DialogActor actor(kTitle, [](HWND shown) {
      element root = element::root_element(shown);
      Driver::TypeText(root.find_first("#INVITE_MESSAGE"), L"typed");
      Driver::PressKey(shown, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(kPage, values), 2u);
  }
  {
    htmlayout::CHTMLDialog dialog(owner_);
    DialogActor actor(kTitle, [](HWND shown) { PostMessageW(shown, WM_CLOSE, 0, 0); });
    EXPECT_EQ(dialog.DoModal(kPage, values), 2u);
  }
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[L"invite_email"].to_string(), L"bob@example.com");
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(HtmlDialog, PageBytesOfTheCallerRunTheSameAndAMissingPageShowsNothing) {
  const BYTE* bytes = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(WTL::FindPageResource(kPage, bytes, size));
  htmlayout::CHTMLDialog dialog(owner_);
  std::wstring themed;
  DialogActor actor(kTitle, [&](HWND shown) {
    // The page's style sheet is the resource library's theme, which makes titles bold.
    themed = element::root_element(shown).find_first(".title-text").get_style_attribute("font-weight");
    Driver::PressKey(shown, VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(bytes, size), 1u);
  EXPECT_EQ(themed, L"bold");

  htmlayout::named_values values = {{L"cataname", json::value(L"kept")}};
  htmlayout::CHTMLDialog missing(owner_);
  EXPECT_EQ(missing.DoModal(L"no-such-page.htm", values), 0u);
  EXPECT_EQ(missing.hwnd, nullptr);
  EXPECT_EQ(values.size(), 1u);
}

// The test main's stand-in for the desktop's handler records each call in $HOME/xdg-open.log.
using ModalDialog = HtmlDialog;

TEST_F(ModalDialog, OnlyWebLinksReachTheBrowserAndNoLinkEndsTheDialog) {
  const std::string log = TestEnv::Root() + "/home/xdg-open.log";
  const std::string page =
      "<html><head><title>Links</title></head><body style='width:240px; height:90px'>"
      "<a id='FILE' href='file:///etc/passwd'>File</a> <a id='SCRIPT' href='javascript:alert(1)'>Script</a> "
      "<a id='PROGRAM' href='/usr/bin/xterm'>Program</a> <a id='WEB' href='HTTPS://example.com/help'>Help</a>"
      "<button name='OK' id='OK'>OK</button></body></html>";
  htmlayout::CHTMLDialog dialog(owner_);
  bool stayed = false;
  DialogActor actor(L"Links", [&](HWND shown) {
    element root = element::root_element(shown);
    for (const char* id : {"#FILE", "#SCRIPT", "#PROGRAM", "#WEB"}) Driver::Click(root.find_first(id));
    stayed = IsWindow(shown) && TestEnv::WaitFor([&] {
      const std::string written = TestEnv::FileExists(log) ? TestEnv::ReadFile(log) : std::string();
      return !written.empty() && written.back() == '\n';
    });
    Driver::Click(root.find_first("#OK"));
  });
  EXPECT_EQ(dialog.DoModal(reinterpret_cast<const BYTE*>(page.data()), page.size()), 1u);
  ASSERT_TRUE(actor.Acted());
  EXPECT_TRUE(stayed);
  const std::string opened = TestEnv::ReadFile(log);
  EXPECT_EQ(opened.rfind("[HTTPS://example.com/help?tid=", 0), 0u) << opened;
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << "the other links opened nothing: " << opened;
}

}  // namespace
