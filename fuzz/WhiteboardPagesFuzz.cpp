// Whiteboard page descriptions as a viewer's page reads them: the input is the page-info text a
// member sent, applied to a fresh viewer's page, whose description is applied to another fresh
// page (which settles what the sender left to the page's own, such as the pointer's size), and
// that one's to a third. Promise: a description a page wrote reads back into the same page, so the
// third page writes it again byte for byte (the page's keys, its view, the pointer and every shape
// of the page on show, with the parts of the math figures). The same text also goes through the
// formula editor's reader, whose typed formula turns into markup that reads back as typed.
#include <cwctype>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/ole/MathFormulaControl.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/KivoShare_Draw.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace {

const int kWidth = 800, kHeight = 600;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// One member's page (page 5 of creator 9, a plain board) in a parent window of its own.
class Board {
 public:
  Board(ULONG host, ULONG user) {
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = L"WhiteboardFuzzParent";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    parent_ = CreateWindowExW(0, L"WhiteboardFuzzParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, nullptr, nullptr);
    draw_.SetHost(host);
    LONG_PTR handle = 0;
    draw_.CreatePage(parent_, 5, 1, user, 9, nullptr, nullptr, &handle);
    window_ = reinterpret_cast<HWND>(handle);
    MoveWindow(window_, 0, 0, kWidth, kHeight, TRUE);
    Pump();
  }
  ~Board() { DestroyWindow(parent_); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  KivoShare_Draw& draw() { return draw_; }
  HWND window() const { return window_; }
  std::string Apply(const std::string& text) {
    draw_.ParsePageInfo(text.c_str());
    Pump();
    return Whole();
  }
  std::string Whole() {
    char* text = nullptr;
    const UINT size = draw_.AllocPageInfo(&text, true, 0, 0);
    const std::string copy = size ? std::string(text, size - 1) : std::string();
    draw_.FreePageInfo(text);
    return copy;
  }

 private:
  HWND parent_ = nullptr;
  HWND window_ = nullptr;
  KivoShare_Draw draw_;
};

void CheckFormula(const std::wstring& text) {
  Platform::FormulaText(text);
  std::wstring typed;
  for (wchar_t c : text) {
    if (!std::iswspace(c)) typed += c;
  }
  FUZZ_CHECK(Platform::FormulaText(Platform::FormulaMarkup(text)) == typed);
}

// A presenter's drag from one point to another with the tool armed.
void Drag(Board& board, POINT from, POINT to) {
  SendMessageW(board.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 4; ++step) {
    const POINT p{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4};
    SendMessageW(board.window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  SendMessageW(board.window(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Pump();
}

}  // namespace

TESSEL_FUZZ_TARGET(WhiteboardPages) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  const std::string text = Fuzz::Bytes(data, size);
  CheckFormula(Platform::Utf8ToWide(text));
  const std::string settled = Board(7, 4).Apply(Board(7, 3).Apply(text));
  const std::string again = Board(7, 5).Apply(settled);
  FUZZ_CHECK(again == settled);
  return 0;
}

TESSEL_FUZZ_SEEDS(WhiteboardPages) {
  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  Board presenter(7, 7);
  presenter.draw().SetXAxis(true);
  presenter.draw().SetGrid(true);
  std::vector<std::string> seeds{presenter.Whole()};
  // Pen, lines, boxes and ellipses, then math figures of several kinds.
  int row = 0;
  for (const int tool : {1, 16, 17, 18, 19, 20, 21, 22}) {
    presenter.draw().Select(tool);
    Drag(presenter, {40 + 60 * (row % 8), 40 + 40 * (row / 8)}, {90 + 60 * (row % 8), 70 + 40 * (row / 8)});
    ++row;
  }
  seeds.push_back(presenter.Whole());
  for (const ULONG kind : {1, 2, 5, 9, 14, 20}) {
    presenter.draw().AppendMathShape(kind);
    Drag(presenter, {40 + 90 * (row % 7), 200 + 90 * (row / 7)}, {120 + 90 * (row % 7), 280 + 90 * (row / 7)});
    ++row;
  }
  seeds.push_back(presenter.Whole());
  seeds.push_back("<m:math><mrow><mi>x</mi><mo>^</mo><mn>2</mn><mo>&lt;</mo><mn>1.5</mn></mrow></m:math>");
  return seeds;
}
