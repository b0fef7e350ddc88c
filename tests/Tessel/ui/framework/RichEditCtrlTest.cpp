// The chat send box over the rich-edit control: its fonts in the settings, face pictures and the
// text read back for sending, Enter, dropped files, its context menu and the links it opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cwchar>
#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Clipboard.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/FontDialog.h"
#include "Platform/user/InputState.h"
#include "Platform/user/Menus.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/CImageDataObject.h"
#include "Tessel/ui/framework/NVRichEditCtrl.h"
#include "support/TestSupport.h"

namespace {

const wchar_t kHeaderStart[] = L"#S|-134217727|0|200|0|";

struct Received {
  UINT message;
  std::wstring path;
};

std::vector<Received>& Inbox() {
  static std::vector<Received> inbox;
  return inbox;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == NVRichEditCtrl::kMsgSend) Inbox().push_back({message, L""});
  if (message == NVRichEditCtrl::kMsgDropFile) Inbox().push_back({message, reinterpret_cast<const wchar_t*>(wParam)});
  if (message == WM_NOTIFY) {
    // The chat page reflects the box's link notices back to it.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return SendMessageW(header->hwndFrom, OCM_NOTIFY, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

std::string ConfigPath() { return TestEnv::Root() + "/config/Default.cfg"; }

class MessageInputBox : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool added = [] {
      TestEnv::WriteFile(ConfigPath(), "<Root><Section value=\"font\"/></Root>");
      return GetAppConfig()->AddFile(Platform::Utf8ToWide(ConfigPath()).c_str(), L"", 0) != 0;
    }();
    ASSERT_TRUE(added);
    GetAppConfig()->SetString(L"font", L"f_notify", L"");
    GetAppConfig()->SetString(L"font", L"f_message", L"");
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
    static const bool registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = &OwnerProc;
      windowClass.lpszClassName = L"SendBoxOwner";
      return RegisterClassExW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    Inbox().clear();
    owner_ = CreateWindowExW(0, L"SendBoxOwner", L"", WS_OVERLAPPED, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    box_.reset(new NVRichEditCtrl());
    ASSERT_NE(box_->Create(owner_, RECT{0, 0, 380, 120}, kStyle, 1202), nullptr);
  }

  void TearDown() override {
    box_->DestroyWindow();
    DestroyWindow(owner_);
    box_.reset();
    Pump();
    for (int key : {VK_SHIFT, VK_CONTROL}) Platform::SetKeyHeld(key, false);
    Platform::SetModuleFolder(L"");
  }

  void Type(const std::wstring& text) const {
    for (wchar_t c : text) SendMessageW(box_->m_hWnd, WM_CHAR, c, 0);
  }
  void Select(LONG from, LONG to) const { SendMessageW(box_->m_hWnd, EM_SETSEL, static_cast<WPARAM>(from), to); }
  std::wstring Text() const {
    std::wstring text(8192, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(box_->m_hWnd, &text[0], 8192)));
    return text;
  }
  std::wstring Read() const {
    std::wstring text;
    return box_->GetMessageText(text) ? text : L"<nothing>";
  }
  std::wstring Header() const { return NVRichEditCtrl::FormatFontString(box_->MessageFormat(), L""); }

  static constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  HWND owner_ = nullptr;
  std::unique_ptr<NVRichEditCtrl> box_;
};

TEST_F(MessageInputBox, AFirstStartWritesTheDefaultFonts) {
  EXPECT_EQ(GetAppConfig()->GetString(L"font", L"f_notify"), L"#S|-134217727|0|180|0|6710886|134|2|宋体|#E|");
  EXPECT_EQ(GetAppConfig()->GetString(L"font", L"f_message"), L"#S|-134217727|0|200|0|0|134|2|宋体|#E|");
  Type(L"hello");
  const std::wstring text = Read();
  EXPECT_EQ(text.rfind(kHeaderStart, 0), 0u) << text;
  EXPECT_EQ(text.substr(Header().size()), L"hello");
  // A stored font is kept as it is, even malformed.
  GetAppConfig()->SetString(L"font", L"f_message", L"#S|1|2|3");
  NVRichEditCtrl second;
  ASSERT_NE(second.Create(owner_, RECT{0, 0, 10, 10}, kStyle, 1203), nullptr);
  EXPECT_EQ(second.MessageFormat().dwMask, 1u);
  EXPECT_EQ(second.MessageFormat().dwEffects, 2u);
  EXPECT_EQ(second.MessageFormat().yHeight, 0) << "its field had no \"|\" behind it";
  EXPECT_EQ(GetAppConfig()->GetString(L"font", L"f_message"), L"#S|1|2|3");
  second.DestroyWindow();
}

TEST_F(MessageInputBox, FontStringsParseAsTheyWereFormatted) {
  CHARFORMATW format{};
  format.cbSize = sizeof format;
  format.dwMask = 0xF8000001u;
  format.dwEffects = 3;
  format.yHeight = 240;
  format.yOffset = -20;
  format.crTextColor = 0x123456;
  format.bCharSet = 134;
  format.bPitchAndFamily = 2;
  std::wcscpy(format.szFaceName, L"Noto Serif");
  const std::wstring written = NVRichEditCtrl::FormatFontString(format, L"a|b");
  EXPECT_EQ(written, L"#S|-134217727|3|240|-20|1193046|134|2|Noto Serif|#E|a|b");
  CHARFORMATW parsed{};
  std::wstring text = L"untouched";
  ASSERT_TRUE(NVRichEditCtrl::ParseFontString(written, parsed, text));
  EXPECT_EQ(text, L"a|b");
  EXPECT_EQ(NVRichEditCtrl::FormatFontString(parsed, text), written);

  struct Case {
    const wchar_t* value;
    bool parses;
    LONG height;
    const wchar_t* face;
  };
  const Case cases[] = {
      {L"#S|1|0|200|0|0|134|2|Face|#E", false, 200, L"Face"},  // the tenth "|" missing
      {L"#S|1|0|200", false, 0, L""},
      {L"#S|1|0|x|0|0|134|2|Face|#E|", true, 0, L"Face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
    text = L"untouched";
    EXPECT_EQ(NVRichEditCtrl::ParseFontString(c.value, parsed, text), c.parses);
    EXPECT_EQ(parsed.dwMask, 1u);
    EXPECT_EQ(parsed.yHeight, c.height);
    EXPECT_STREQ(parsed.szFaceName, c.face);
    EXPECT_EQ(text, c.parses ? L"" : L"untouched");
  }
  // A stored face name longer than the record holds is cut to 31 characters.
  ASSERT_TRUE(NVRichEditCtrl::ParseFontString(L"#S|0|0|0|0|0|0|0|" + std::wstring(40, L'F') + L"|#E|", parsed, text));
  EXPECT_EQ(std::wstring(parsed.szFaceName), std::wstring(31, L'F'));
}

TEST_F(MessageInputBox, FacesReadBackAsTheirCodes) {
  EXPECT_EQ(Read(), L"<nothing>") << "an empty box has nothing to send";
  box_->InsertFace(11);
  EXPECT_EQ(Text(), std::wstring(1, WCH_EMBEDDING)) << "the picture, not the code";
  EXPECT_EQ(Read(), Header() + L"\t\t\t\t\t\t:|") << "pictures only are not empty";
  EXPECT_EQ(Text(), L"\t\t\t\t\t\t:|") << "the box keeps the codes it sent";

  SetWindowTextW(box_->m_hWnd, L"");
  SetFocus(owner_);
  for (int face : {0, 44}) {
    box_->InsertFace(face);
    EXPECT_EQ(Text(), L"") << face;
    EXPECT_EQ(GetFocus(), box_->m_hWnd) << face;
  }

  // In front of a selection, which stays.
  Type(L"xabc");
  Select(1, 4);
  box_->InsertFace(1);
  EXPECT_EQ(Text(), std::wstring(L"x") + WCH_EMBEDDING + L"abc");
  CHARRANGE selection{};
  SendMessageW(box_->m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, 2);
  IRichEditOle* ole = nullptr;
  ASSERT_TRUE(SendMessageW(box_->m_hWnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
  REOBJECT object{};
  object.cbStruct = sizeof object;
  ASSERT_EQ(ole->GetObject(0, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
  EXPECT_EQ(object.cp, 1);
  EXPECT_EQ(object.dwUser, 0u);

  // A picture no face stands behind reads back as nothing.
  SendMessageW(box_->m_hWnd, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  std::vector<DWORD> pixels(16 * 16, 0xFF00FF00u);
  HBITMAP stranger = CreateBitmap(16, 16, 1, 32, pixels.data());
  CImageDataObject::InsertBitmap(ole, stranger, 99);
  ole->Release();
  BITMAP shape{};
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(stranger), sizeof shape, &shape), static_cast<int>(sizeof shape))
      << "the bitmap stays the caller's";
  DeleteObject(reinterpret_cast<HGDIOBJ>(stranger));
  EXPECT_EQ(Read(), Header() + L"x:)abc");
}

TEST_F(MessageInputBox, ALongMessageReadsBackWhole) {
  const std::wstring long_text(1500, L'w');
  Type(long_text);
  EXPECT_EQ(Read(), Header() + long_text);
}

TEST_F(MessageInputBox, EnterSendsAndShiftOrCtrlEnterBreakTheLine) {
  Type(L"a");
  for (int modifier : {VK_SHIFT, VK_CONTROL}) {
    Platform::SetKeyHeld(modifier, true);
    SendMessageW(box_->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(box_->m_hWnd, WM_CHAR, L'\r', 0);
    Platform::SetKeyHeld(modifier, false);
  }
  EXPECT_TRUE(Inbox().empty());
  EXPECT_EQ(Text(), L"a\r\n\r\n");
  SendMessageW(box_->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageW(box_->m_hWnd, WM_CHAR, L'\r', 0);  // the character the display types after the key
  ASSERT_EQ(Inbox().size(), 1u);
  EXPECT_EQ(Inbox()[0].message, NVRichEditCtrl::kMsgSend);
  EXPECT_EQ(Text(), L"a\r\n\r\n") << "plain Enter inserts nothing";
}

TEST_F(MessageInputBox, TheWheelAlsoScrollsByALine) {
  std::wstring lines;
  for (int i = 0; i < 30; ++i) lines += L"line\r";
  Type(lines);
  Platform::SetKeyHeld(VK_CONTROL, true);
  SendMessageW(box_->m_hWnd, WM_KEYDOWN, VK_HOME, 0);
  Platform::SetKeyHeld(VK_CONTROL, false);
  SendMessageW(box_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  SendMessageW(box_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 6));
  CHARRANGE at{};
  SendMessageW(box_->m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
  EXPECT_EQ(at.cpMin, 20) << "a line for its own scroll request and three of the control's, five characters each";
}

TEST_F(MessageInputBox, OnlyASingleDroppedFileGoesToTheOwner) {
  ASSERT_TRUE(Platform::DropFiles(box_->m_hWnd, {L"/tmp/one.txt", L"/tmp/two.txt"}, POINT{5, 5}));
  Pump();
  EXPECT_TRUE(Inbox().empty());
  ASSERT_TRUE(Platform::DropFiles(box_->m_hWnd, {L"/tmp/only.txt"}, POINT{5, 5}));
  Pump();
  ASSERT_EQ(Inbox().size(), 1u);
  EXPECT_EQ(Inbox()[0].message, NVRichEditCtrl::kMsgDropFile);
  EXPECT_EQ(Inbox()[0].path, L"/tmp/only.txt");
  box_->DestroyWindow();
  EXPECT_FALSE(Platform::DropFiles(owner_, {L"/tmp/late.txt"}, POINT{5, 5})) << "a destroyed box takes no more";
}

TEST_F(MessageInputBox, TheContextMenuGreysWhatCannotBeDone) {
  struct Case {
    const char* name;
    bool text;
    bool selection;
    bool clipboard;
    std::vector<UINT> grey;
  };
  const std::vector<Case> cases = {
      {"empty box, empty clipboard", false, false, false,
       {NVRichEditCtrl::kCmdUndo, NVRichEditCtrl::kCmdCut, NVRichEditCtrl::kCmdCopy, NVRichEditCtrl::kCmdClear,
        NVRichEditCtrl::kCmdPaste}},
      {"typed, nothing selected", true, false, true,
       {NVRichEditCtrl::kCmdCut, NVRichEditCtrl::kCmdCopy, NVRichEditCtrl::kCmdClear}},
      {"typed and selected", true, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextW(box_->m_hWnd, L"");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (c.clipboard) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
      std::wcscpy(static_cast<wchar_t*>(GlobalLock(block)), L"cb");
      GlobalUnlock(block);
      SetClipboardData(CF_UNICODETEXT, block);
    }
    CloseClipboard();
    if (c.text) Type(L"abc");
    if (c.selection) Select(0, 2);
    std::vector<Platform::MenuItem> items;
    Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
      items = Platform::MenuItems(request.menu);
      return NVRichEditCtrl::kCmdSelectAll;
    });
    SendMessageW(box_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    std::vector<UINT> ids, grey;
    for (const Platform::MenuItem& item : items) {
      if (item.state & MF_SEPARATOR) continue;
      ids.push_back(item.id);
      if (item.state & MF_GRAYED) grey.push_back(item.id);
    }
    EXPECT_EQ(ids, (std::vector<UINT>{32900, 32902, 32901, 32904, 32903, 32905, 32906}));
    EXPECT_EQ(grey, c.grey);
    EXPECT_EQ(items.size(), 10u) << "with its three separators";
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].text, GetLanguageTable().GetText(L"RICHEDIT_MENUITEM_UNDO"));
    Pump();  // the chosen command arrives
    CHARRANGE selection{};
    SendMessageW(box_->m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    EXPECT_EQ(selection.cpMin, 0);
    EXPECT_EQ(selection.cpMax, c.text ? 3 : 0);
  }
}

TEST_F(MessageInputBox, SetFontsReformatsTheWholeBoxAndSavesIt) {
  Type(L"before");
  {
    Platform::ScopedFontDialogHook cancel([](CHOOSEFONTW&) { return false; });
    box_->SetFonts();
  }
  EXPECT_EQ(GetAppConfig()->GetString(L"font", L"f_message"), L"#S|-134217727|0|200|0|0|134|2|宋体|#E|");
  Platform::ScopedFontDialogHook choose([](CHOOSEFONTW& dialog) {
    std::wcscpy(dialog.lpLogFont->lfFaceName, L"Noto Serif");
    dialog.lpLogFont->lfItalic = 1;
    dialog.iPointSize = 120;
    dialog.rgbColors = RGB(0, 0, 200);
    return true;
  });
  SendMessageW(box_->m_hWnd, WM_COMMAND, NVRichEditCtrl::kCmdFonts, 0);
  Select(0, -1);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(box_->m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_STREQ(format.szFaceName, L"Noto Serif") << "the text typed before takes the new font";
  EXPECT_EQ(format.yHeight, 240);
  EXPECT_TRUE(format.dwEffects & CFE_ITALIC);
  EXPECT_EQ(format.crTextColor, RGB(0, 0, 200));
  const std::wstring stored = GetAppConfig()->GetString(L"font", L"f_message");
  EXPECT_NE(stored.find(L"|240|0|13107200|134|2|Noto Serif|#E|"), std::wstring::npos) << stored;
  EXPECT_NE(TestEnv::ReadFile(ConfigPath()).find("Noto Serif"), std::string::npos) << "saved at once";
}

TEST_F(MessageInputBox, OnlyWebAndMailAddressesOpen) {
  const std::string log = TestEnv::Root() + "/home/xdg-open.log";
  unlink(log.c_str());
  std::string expected;
  // The file address goes first: had it been opened, its line would stand before the others.
  for (const wchar_t* address : {L"file:///etc/passwd", L"http://a.b/c", L"mailto:x@y.z"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(address)));
    SetWindowTextW(box_->m_hWnd, address);
    // A click on the start of the box's first line, where the address stands.
    SendMessageW(box_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
    SendMessageW(box_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
    if (std::wcsncmp(address, L"file:", 5) == 0) continue;
    expected += "[" + Platform::WideToUtf8(address) + "]\n";
    EXPECT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(log) && TestEnv::ReadFile(log) == expected; }))
        << (TestEnv::FileExists(log) ? TestEnv::ReadFile(log) : std::string("no log"));
  }
}

}  // namespace
