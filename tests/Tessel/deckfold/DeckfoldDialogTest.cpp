#include <gtest/gtest.h>

#include "../../Platform/office/ReceiverProbe.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "RecordingApplication.h"
#include "Tessel/deckfold/deckfold.h"
#include "Tessel/deckfold/deckfoldDlg.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::wstring TextOf(HWND item) {
  wchar_t text[4096] = L"";
  GetWindowTextW(item, text, 4096);
  return text;
}

// The dialogs find their icon in the resource library of the program folder.
class DeckfoldDialog : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetModuleFolder(W(TestEnv::BinDir() + "/")); }
  void TearDown() override { Platform::SetModuleFolder(L""); }
};

TEST_F(DeckfoldDialog, WithOneArgumentTheDialogShowsMinimizedAndConvertsNothing) {
  RecordingApplication application;
  std::vector<UINT> shown;
  bool minimized = false;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    shown.push_back(request.flags);
    minimized = IsIconic(request.dialog) && IsWindowVisible(request.dialog);
    return IDCANCEL;
  });
  EXPECT_EQ(CdeckfoldApp().InitInstance({L"deckfold", W(TestEnv::Root() + "/lesson.pptx")}), 0);
  EXPECT_EQ(shown, std::vector<UINT>{102});
  EXPECT_TRUE(minimized);
  EXPECT_TRUE(application.Calls().empty());
}

// "Broswer" fills in the deck; "2ppt" converts it to the chosen name with ".ppt" after it, even
// when the name has it already.
TEST_F(DeckfoldDialog, TheChosenTargetAlwaysGetsTheOlderFormatsExtension) {
  RecordingApplication application;
  ReceiverProbe receiver;
  const std::string source = TestEnv::Root() + "/decks/lesson.pptx";
  TestEnv::WriteFile(source, "PK");
  const std::string chosen = TestEnv::Root() + "/out/x.ppt";
  std::vector<Platform::FileDialogRequest> asked;
  Platform::ScopedFileDialogHook files([&](const Platform::FileDialogRequest& request, std::wstring& path) {
    asked.push_back(request);
    path = W(request.kind == L"GetOpenFileName" ? source : chosen);
    return true;
  });
  CdeckfoldDlg dialog;
  std::wstring edited;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    SendMessageW(GetDlgItem(request.dialog, 1001), BM_CLICK, 0, 0);
    edited = TextOf(GetDlgItem(request.dialog, 1000));
    SendMessageW(GetDlgItem(request.dialog, 1003), BM_CLICK, 0, 0);
    return IDCANCEL;
  });
  dialog.DoModal(nullptr);
  EXPECT_EQ(edited, W(source));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, L"GetOpenFileName");
  EXPECT_EQ(asked[0].filters, (std::vector<std::pair<std::wstring, std::wstring>>{{L"PPTX file(*.pptx)", L"*.pptx"}}));
  EXPECT_EQ(asked[1].kind, L"GetSaveFileName");
  EXPECT_EQ(asked[1].filters, (std::vector<std::pair<std::wstring, std::wstring>>{{L"PPTX file(*.ppt)", L"*.ppt"}}));
  ASSERT_NE(dialog.LastConversion(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(dialog.LastConversion(), 0) == WAIT_OBJECT_0; }));
  const std::string target = chosen + ".ppt";
  const std::vector<RecordedCall> calls = application.Calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[2].arguments.at(0), W(source));
  EXPECT_EQ(calls[4].arguments.at(0), W(target));
  EXPECT_TRUE(TestEnv::FileExists(target));
  ASSERT_EQ(receiver.Received().size(), 1u);
  EXPECT_EQ(receiver.Received()[0].bytes, target + '\0');
}

// The icon on the caption opens the system menu, whose added item opens the about box.
TEST_F(DeckfoldDialog, TheSystemMenuOpensTheAboutBox) {
  std::vector<std::wstring> asked;
  std::vector<Platform::MenuItem> items;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    asked.push_back(request.kind + L" " + std::to_wstring(request.flags) + L" " + request.caption);
    if (request.kind == L"TrackPopupMenu") {
      items = Platform::MenuItems(request.menu);
      return 16;
    }
    if (request.flags == 102) SendMessageW(request.dialog, WM_LBUTTONDOWN, 0, MAKELPARAM(12, 15));
    return request.flags == 102 ? IDCANCEL : IDOK;
  });
  CdeckfoldDlg dialog;
  dialog.DoModal(nullptr);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], L"Dialog 102 deckfold");
  EXPECT_EQ(asked[1].substr(0, 14), L"TrackPopupMenu");
  EXPECT_EQ(asked[2], L"Dialog 100 About deckfold");
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[items.size() - 2].state & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(items.back().id, 16u);
  EXPECT_EQ(items.back().text, L"&About deckfold...");
}

}  // namespace
