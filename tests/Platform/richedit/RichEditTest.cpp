#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/user/Clipboard.h"
#include "RichEditFixture.h"
#include "support/TestSupport.h"

using RichEditTest::Embedded;
using RichEditTest::Host;

namespace {

struct EditCase {
  const char* name;
  std::function<void(const Host&)> steps;
  std::wstring text;
  CHARRANGE selection;
  std::vector<Embedded> objects;
  bool canUndo;
};

void Replace(const Host& h, LONG from, LONG to, const wchar_t* text, bool undoable) {
  h.Select(from, to);
  SendMessageW(h.edit, EM_REPLACESEL, undoable ? TRUE : FALSE, reinterpret_cast<LPARAM>(text));
}

void Picture(const Host& h, DWORD user) {
  HBITMAP picture = RichEditTest::SolidBitmap(12, RGB(200, 0, 0));
  ASSERT_TRUE(RichEditTest::InsertPicture(h.edit, picture, user));
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
}

const wchar_t kObj = WCH_EMBEDDING;

TEST(RichEditControl, EditsLeaveTheTextSelectionAndObjectsTheyShould) {
  const std::vector<EditCase> cases = {
      {"typing", [](const Host& h) { h.Type(L"abc"); }, L"abc", {3, 3}, {}, true},
      {"a typed run undoes as one", [](const Host& h) { h.Type(L"abc"); h.Key('Z', true); }, L"", {0, 0}, {}, false},
      {"shift-selection replaced by typing",
       [](const Host& h) { h.Type(L"abcd"); h.Key(VK_LEFT, false, true); h.Key(VK_LEFT, false, true); h.Type(L"X"); },
       L"abX", {3, 3}, {}, true},
      {"replace with undo, then undo",
       [](const Host& h) { h.Type(L"abc"); Replace(h, 1, 2, L"XY", true); SendMessageW(h.edit, EM_UNDO, 0, 0); },
       L"abc", {1, 2}, {}, true},
      {"replace without undo forgets the history",
       [](const Host& h) { h.Type(L"abc"); Replace(h, 0, 1, L"Z", false); }, L"Zbc", {1, 1}, {}, false},
      {"backspace and delete",
       [](const Host& h) { h.Type(L"abcd"); h.Key(VK_HOME); h.Key(VK_DELETE); h.Key(VK_END); h.Type(L"\b"); },
       L"bc", {2, 2}, {}, true},
      {"Enter breaks the line", [](const Host& h) { h.Type(L"a\rb"); }, L"a\r\nb", {3, 3}, {}, true},
      {"an object takes one position",
       [](const Host& h) { h.Type(L"ac"); h.Select(1, 1); Picture(h, 7); },
       std::wstring(L"a") + kObj + L"c", {2, 2}, {{1, 7}}, false},
      {"a picture replaces the selection",
       [](const Host& h) { h.Type(L"a:|c"); h.Select(1, 3); Picture(h, 10); },
       std::wstring(L"a") + kObj + L"c", {2, 2}, {{1, 10}}, false},
      {"cut and paste moves text and object with its user value",
       [](const Host& h) {
         h.Type(L"ac"); h.Select(1, 1); Picture(h, 7); h.Select(0, 2);
         SendMessageW(h.edit, WM_CUT, 0, 0); h.Key(VK_END); SendMessageW(h.edit, WM_PASTE, 0, 0);
       },
       std::wstring(L"ca") + kObj, {3, 3}, {{2, 7}}, true},
      {"select all and clear", [](const Host& h) { h.Type(L"abc"); h.Key('A', true); SendMessageW(h.edit, WM_CLEAR, 0, 0); },
       L"", {0, 0}, {}, true},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Host h;
    c.steps(h);
    EXPECT_EQ(h.Text(), c.text);
    EXPECT_EQ(h.Selection().cpMin, c.selection.cpMin);
    EXPECT_EQ(h.Selection().cpMax, c.selection.cpMax);
    EXPECT_EQ(RichEditTest::Objects(h.edit), c.objects);
    EXPECT_EQ(SendMessageW(h.edit, EM_CANUNDO, 0, 0) != 0, c.canUndo);
  }
}

TEST(RichEditControl, FormatsApplyToTheDefaultTheSelectionAndTheWord) {
  Host h;
  CHARFORMATW big{};
  big.cbSize = sizeof big;
  big.dwMask = CFM_SIZE | CFM_FACE | CFM_COLOR;
  big.yHeight = 280;
  big.crTextColor = RGB(1, 2, 3);
  std::wcscpy(big.szFaceName, L"宋体");
  SendMessageW(h.edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&big));
  h.Type(L"one two");

  CHARFORMAT2W got{};
  got.cbSize = sizeof got;
  h.Select(0, -1);
  SendMessageW(h.edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.yHeight, 280);
  EXPECT_EQ(got.crTextColor, RGB(1, 2, 3));
  EXPECT_STREQ(got.szFaceName, L"宋体");
  EXPECT_TRUE(got.dwMask & CFM_BOLD);

  // A caret inside "two" with SCF_WORD makes the whole word bold, and only it.
  CHARFORMATW bold{};
  bold.cbSize = sizeof bold;
  bold.dwMask = CFM_BOLD;
  bold.dwEffects = CFE_BOLD;
  h.Select(5, 5);
  SendMessageW(h.edit, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&bold));
  h.Select(4, 7);
  SendMessageW(h.edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  EXPECT_TRUE(got.dwEffects & CFE_BOLD);
  h.Select(0, -1);
  SendMessageW(h.edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  EXPECT_FALSE(got.dwMask & CFM_BOLD) << "a mixed range does not claim one boldness";

  // A face name of more than 31 characters is cut to the record's room.
  CHARFORMATW longFace{};
  longFace.cbSize = sizeof longFace;
  longFace.dwMask = CFM_FACE;
  for (int i = 0; i < 31; ++i) longFace.szFaceName[i] = L'F';
  longFace.szFaceName[31] = L'G';  // no terminator inside the record
  SendMessageW(h.edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&longFace));
  SendMessageW(h.edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(std::wcslen(got.szFaceName), 31u);
}

TEST(RichEditControl, DetectsAddressesAndReportsAClickOnOne) {
  Host h;
  SendMessageW(h.edit, EM_SETEVENTMASK, 0, ENM_LINK);
  SendMessageW(h.edit, EM_AUTOURLDETECT, TRUE, 0);
  const std::wstring text = L"See http://a.b/c, or mailto:x@y.z. and file:///etc/passwd";
  SetWindowTextW(h.edit, text.c_str());

  // A click on each address, found by the caret position the control reports for it.
  for (const wchar_t* address : {L"http://a.b/c", L"mailto:x@y.z", L"file:///etc/passwd"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(address)));
    const LONG at = static_cast<LONG>(text.find(address));
    // Walk the box for a point whose hit is inside the address.
    LPARAM point = 0;
    for (int x = 0; x < 300 && !point; x += 2) {
      for (int y = 0; y < 120 && !point; y += 4) {
        SendMessageW(h.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(h.edit, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        if (!h.links.empty() && h.links.back().chrg.cpMin == at) point = MAKELPARAM(x, y);
        h.links.clear();
      }
    }
    ASSERT_NE(point, 0);
    h.linkAnswer = 1;
    h.Select(0, 0);
    SendMessageW(h.edit, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ASSERT_FALSE(h.links.empty());
    const ENLINK& link = h.links.front();
    EXPECT_EQ(link.nmhdr.code, EN_LINK);
    EXPECT_EQ(link.nmhdr.hwndFrom, h.edit);
    EXPECT_EQ(link.msg, WM_LBUTTONDOWN);
    EXPECT_EQ(link.chrg.cpMin, at);
    EXPECT_EQ(link.chrg.cpMax, at + static_cast<LONG>(std::wcslen(address)));
    EXPECT_EQ(h.Selection().cpMin, 0) << "a parent that takes the click keeps the caret where it was";
    h.links.clear();
    h.linkAnswer = 0;
  }
}

TEST(RichEditControl, MouseSetsTheCaretDragSelectsAndDoubleClickTakesAWord) {
  Host h;
  h.Type(L"alpha beta");
  SendMessageW(h.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 8));
  EXPECT_EQ(GetFocus(), h.edit);
  EXPECT_EQ(h.Selection().cpMin, 0);
  SendMessageW(h.edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(290, 8));
  SendMessageW(h.edit, WM_LBUTTONUP, 0, MAKELPARAM(290, 8));
  EXPECT_EQ(h.Selection().cpMin, 0);
  EXPECT_EQ(h.Selection().cpMax, 10);
  EXPECT_EQ(SendMessageW(h.edit, EM_SELECTIONTYPE, 0, 0), SEL_TEXT | SEL_MULTICHAR);
  SendMessageW(h.edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(290, 8));
  EXPECT_EQ(h.Selection().cpMin, 6);
  EXPECT_EQ(h.Selection().cpMax, 10);
}

TEST(RichEditControl, TheWheelScrollsThreeLinesANotch) {
  Host h;
  std::wstring lines;
  for (int i = 0; i < 30; ++i) lines += L"line\r";
  h.Type(lines);
  h.Key(VK_HOME, true);
  auto topLeft = [&] {
    SendMessageW(h.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 6));
    SendMessageW(h.edit, WM_LBUTTONUP, 0, MAKELPARAM(4, 6));
    return h.Selection().cpMin;
  };
  EXPECT_EQ(topLeft(), 0);
  SendMessageW(h.edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(topLeft(), 15) << "the fourth line, after three of five characters each";
  SendMessageW(h.edit, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(topLeft(), 10);
  SendMessageW(h.edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 4), 0);
  EXPECT_EQ(topLeft(), 0) << "not above the top";
}

TEST(RichEditControl, APictureAndTextPasteFromOneControlIntoAnother) {
  Host from;
  Host to;
  from.Type(L"hi ");
  Picture(from, 42);
  from.Type(L"!");
  from.Key('A', true);
  from.Key('C', true);

  // Other programs see the text and the picture.
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, L"hi !");
  BITMAP shape{};
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(GetClipboardData(CF_BITMAP)), sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmWidth, 12);
  CloseClipboard();

  to.Type(L">");
  to.Key('V', true);
  EXPECT_EQ(to.Text(), std::wstring(L">hi ") + kObj + L"!");
  EXPECT_EQ(RichEditTest::Objects(to.edit), (std::vector<Embedded>{{4, 42}}));

  // Text another program put there comes in as text.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::wstring outside = L"from\r\nelsewhere";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (outside.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(block), outside.c_str(), (outside.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  Host third;
  EXPECT_TRUE(SendMessageW(third.edit, EM_CANPASTE, 0, 0));
  SendMessageW(third.edit, WM_PASTE, 0, 0);
  EXPECT_EQ(third.Text(), outside);
  EXPECT_TRUE(RichEditTest::Objects(third.edit).empty());
}

TEST(RichEditControl, RendersTextAndAnInlinePictureToPng) {
  Host h;
  h.Type(L"Hello ");
  Picture(h, 1);
  h.Type(L" 你好");
  const std::string path = TestEnv::Root() + "/richedit.png";
  ASSERT_TRUE(Platform::RenderWindowToPng(h.edit, Platform::Utf8ToWide(path)));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 300);
  int red = 0;
  int dark = 0;
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < cairo_image_surface_get_height(png); ++y) {
    for (int x = 0; x < 300; ++x) {
      const unsigned char* p = data + y * stride + x * 4;  // B G R A
      if (p[2] == 200 && p[1] == 0 && p[0] == 0) ++red;
      if (p[2] < 0x60 && p[1] < 0x60 && p[0] < 0x60) ++dark;
    }
  }
  cairo_surface_destroy(png);
  EXPECT_EQ(red, 144) << "the 12 x 12 picture, whole";
  EXPECT_GT(dark, 40) << "the text's glyphs";
}

// Dark pixels of the box as rendered now.
int DarkPixels(HWND edit) {
  const std::string path = TestEnv::Root() + "/caret.png";
  if (!Platform::RenderWindowToPng(edit, Platform::Utf8ToWide(path))) return -1;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  int dark = 0;
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < cairo_image_surface_get_height(png); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(png); ++x) dark += data[y * stride + x * 4 + 1] < 0x60 ? 1 : 0;
  cairo_surface_destroy(png);
  return dark;
}

TEST(RichEditControl, TheCaretBlinksWhileTheBoxHasTheFocus) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  Host h;
  EXPECT_EQ(DarkPixels(h.edit), 0) << "no caret without the focus";
  SetFocus(h.edit);
  const int shown = DarkPixels(h.edit);
  EXPECT_GT(shown, 0);
  clock.Advance(530);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(DarkPixels(h.edit), 0) << "half the beat later it is off";
  h.Type(L"x");
  EXPECT_GT(DarkPixels(h.edit), shown) << "typing shows it again, behind the character";
}

TEST(RichEditControl, HighContrastShowsEveryTextStrongOnBlack) {
  HIGHCONTRASTW on{sizeof(HIGHCONTRASTW), HCF_HIGHCONTRASTON, nullptr};
  SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0);
  Host h;
  CHARFORMATW black{};
  black.cbSize = sizeof black;
  black.dwMask = CFM_COLOR;
  SendMessageW(h.edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&black));
  h.Type(L"black text asked for");
  const std::string path = TestEnv::Root() + "/contrast.png";
  ASSERT_TRUE(Platform::RenderWindowToPng(h.edit, Platform::Utf8ToWide(path)));
  HIGHCONTRASTW off{sizeof(HIGHCONTRASTW), 0, nullptr};
  SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof off, &off, 0);
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  int light = 0;
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  EXPECT_EQ(data[0] | data[1] | data[2], 0) << "a black background";
  for (int y = 0; y < cairo_image_surface_get_height(png); ++y)
    for (int x = 0; x < 300; ++x) light += data[y * stride + x * 4 + 1] > 0xC0 ? 1 : 0;
  cairo_surface_destroy(png);
  EXPECT_GT(light, 40) << "the text in the contrast colour, not the black its format asks for";
}

}  // namespace
