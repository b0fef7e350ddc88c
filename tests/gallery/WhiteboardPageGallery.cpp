// The whiteboard page as the meeting window holds it: the plug-in's page window in a host window,
// drawn on with the mouse as the presenter draws, and a viewer's copy fed the presenter's texts.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "GalleryCaption.h"
#include "LessonSheet.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/KivoShare_Draw.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace {

// The page below a caption bar of the client's theme.
const int kWidth = 800, kHeight = 560, kCaption = 30;
const ULONG kPresenter = 7, kViewer = 3;

// Publishes to a viewer's page, when there is one, as the meeting would carry the texts.
class Host : public KivoShare_Draw::Handler {
 public:
  void OnPageAction(const char* text, int) override {
    if (viewer) viewer->ParsePageInfo(text);
  }
  void OnPagesChanged(bool, int, int) override {}
  void OnPageClosing() override {}
  void OnToolReset() override {}
  KivoShare_Draw* viewer = nullptr;
};

// A host window owning its page object (and the presenter's, when it shows a viewer's copy).
struct Hosted {
  Host host;
  std::unique_ptr<KivoShare_Draw> draw;
  HWND page = nullptr;
  std::vector<uint32_t> caption;
};

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* hosted = reinterpret_cast<Hosted*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && hosted) {
    Gallery::PaintPixels(hosted->caption, kWidth, kCaption, 0, 0);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    delete reinterpret_cast<Hosted*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND HostWindow() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = HostProc;
  wc.lpszClassName = L"WhiteboardPageGalleryHost";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, wc.lpszClassName, L"Whiteboard", WS_POPUP, 0, 0, kWidth, kHeight + kCaption, nullptr,
                         nullptr, nullptr, nullptr);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

Hosted* OpenHosted(HWND window, ULONG user, const std::wstring& document, const wchar_t* title) {
  auto* hosted = new Hosted;
  hosted->caption = Gallery::CaptionPixels(kWidth, kCaption, title);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hosted));
  hosted->draw = std::make_unique<KivoShare_Draw>();
  hosted->draw->SetHandler(&hosted->host);
  hosted->draw->SetHost(kPresenter);
  LONG_PTR page = 0;
  hosted->draw->CreatePage(window, 5, 1, user, kPresenter, document.empty() ? nullptr : document.c_str(), nullptr,
                           &page);
  hosted->page = reinterpret_cast<HWND>(page);
  MoveWindow(hosted->page, 0, kCaption, kWidth, kHeight, TRUE);
  Pump();
  return hosted;
}

void Drag(HWND page, POINT from, POINT to) {
  SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 8; ++step) {
    const int x = from.x + (to.x - from.x) * step / 8, y = from.y + (to.y - from.y) * step / 8;
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

void Stroke(HWND page, POINT from, int length, int height) {
  SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int x = 0; x <= length; x += 6) {
    const int y = from.y + static_cast<int>(height * std::sin(x / 25.0));
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + x, y));
  }
  const int last = length / 6 * 6;
  const int y = from.y + static_cast<int>(height * std::sin(last / 25.0));
  SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(from.x + last, y));
}

void Shapes(KivoShare_Draw& draw, HWND page, int x, int y) {
  draw.SetPen(false, RGB(0x1f, 0x4e, 0x9c), 2);
  draw.Select(19);
  Drag(page, {x, y}, {x + 160, y + 100});
  draw.SetPen(false, RGB(0xc0, 0x39, 0x2b), 2);
  draw.Select(18);
  Drag(page, {x + 200, y + 10}, {x + 330, y + 110});
  draw.SetPen(false, RGB(0x27, 0xae, 0x60), 3);
  draw.Select(16);
  Drag(page, {x, y + 150}, {x + 330, y + 190});
  draw.SetPen(false, RGB(0x2c, 0x3e, 0x50), 2);
  draw.Select(1);
  Stroke(page, {x, y + 240}, 330, 25);
}

HWND BlankBoard() {
  HWND window = HostWindow();
  Hosted* hosted = OpenHosted(window, kPresenter, L"", L"Whiteboard: blank board with grid and axes");
  hosted->draw->SetGrid(true);
  hosted->draw->SetXAxis(true);
  hosted->draw->SetYAxis(true);
  Shapes(*hosted->draw, hosted->page, 60, 70);
  Pump();
  ShowWindow(window, SW_SHOW);
  return window;
}

std::wstring DocumentPicture() {
  const wchar_t* const lines[4] = {L"The angles of a triangle add up to 180 degrees.",
                                   L"An isosceles triangle has two sides of equal length.",
                                   L"The area is half the base times the height.",
                                   L"Exercise: find the missing angle in each figure below."};
  return Gallery::LessonSheet(L"Lesson 4: Triangles", lines, L"gallery-lesson.png");
}

HWND DocumentPage() {
  HWND window = HostWindow();
  Hosted* hosted = OpenHosted(window, kPresenter, DocumentPicture(), L"Whiteboard: document page");
  hosted->draw->SelfAdapt(2);
  hosted->draw->SetPen(false, RGB(0xc0, 0x39, 0x2b), 2);
  hosted->draw->Select(18);
  Drag(hosted->page, {248, 102}, {520, 140});
  hosted->draw->Select(16);
  Drag(hosted->page, {260, 190}, {500, 190});
  hosted->draw->Select(1);
  Stroke(hosted->page, {260, 300}, 200, 12);
  Pump();
  ShowWindow(window, SW_SHOW);
  return window;
}

HWND SelectionBox() {
  HWND window = HostWindow();
  Hosted* hosted = OpenHosted(window, kPresenter, L"", L"Whiteboard: two shapes selected");
  hosted->draw->SetPen(false, RGB(0x1f, 0x4e, 0x9c), 2);
  hosted->draw->Select(19);
  Drag(hosted->page, {180, 160}, {340, 280});
  hosted->draw->Select(18);
  Drag(hosted->page, {400, 200}, {580, 360});
  hosted->draw->Select(36);
  Drag(hosted->page, {160, 140}, {600, 380});
  Pump();
  ShowWindow(window, SW_SHOW);
  return window;
}

HWND MathFigures() {
  HWND window = HostWindow();
  Hosted* hosted = OpenHosted(window, kPresenter, L"", L"Whiteboard: math figures");
  hosted->draw->SetPen(false, RGB(0x2c, 0x3e, 0x50), 1);
  const struct {
    ULONG kind;
    POINT from, to;
  } figures[] = {{1, {40, 40}, {260, 230}}, {8, {300, 40}, {520, 230}}, {9, {560, 40}, {760, 230}},
                 {4, {40, 300}, {260, 520}}, {16, {300, 300}, {520, 520}}, {12, {560, 300}, {760, 520}}};
  for (const auto& f : figures) {
    hosted->draw->AppendMathShape(f.kind);
    Drag(hosted->page, f.from, f.to);
  }
  Pump();
  ShowWindow(window, SW_SHOW);
  return window;
}

// A mask over part of a lesson: the presenter sees its frame, a viewer a covered area.
void MaskedLesson(KivoShare_Draw& draw, HWND page) {
  draw.SelfAdapt(2);
  draw.SetPen(false, RGB(0xc0, 0x39, 0x2b), 2);
  draw.Select(18);
  Drag(page, {248, 102}, {520, 140});
  draw.Select(33);
  Drag(page, {255, 120}, {560, 170});
}

HWND Mask(bool viewer) {
  const std::wstring lesson = DocumentPicture();
  HWND window = HostWindow();
  if (!viewer) {
    Hosted* hosted = OpenHosted(window, kPresenter, lesson, L"Whiteboard: a mask as the presenter sees it");
    MaskedLesson(*hosted->draw, hosted->page);
    Pump();
    ShowWindow(window, SW_SHOW);
    return window;
  }
  Hosted* hosted = OpenHosted(window, kViewer, lesson, L"Whiteboard: the mask as a viewer sees it");
  hosted->draw->SelfAdapt(2);
  HWND other = HostWindow();
  Hosted* presenter = OpenHosted(other, kPresenter, lesson, L"");
  presenter->host.viewer = hosted->draw.get();
  MaskedLesson(*presenter->draw, presenter->page);
  Pump();
  presenter->host.viewer = nullptr;
  DestroyWindow(other);
  ShowWindow(window, SW_SHOW);
  return window;
}

// The teacher's pointer as a viewer sees it: the presenter clicked in pointer mode just before the
// first line of the lesson.
HWND Pointer() {
  const std::wstring lesson = DocumentPicture();
  HWND window = HostWindow();
  Hosted* hosted = OpenHosted(window, kViewer, lesson, L"Whiteboard: the teacher's pointer as a viewer sees it");
  hosted->draw->SelfAdapt(2);
  HWND other = HostWindow();
  Hosted* presenter = OpenHosted(other, kPresenter, lesson, L"");
  presenter->draw->SelfAdapt(2);
  presenter->host.viewer = hosted->draw.get();
  presenter->draw->Select(35);
  SendMessageW(presenter->page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(214, 92));
  SendMessageW(presenter->page, WM_LBUTTONUP, 0, MAKELPARAM(214, 92));
  Pump();
  presenter->host.viewer = nullptr;
  DestroyWindow(other);
  ShowWindow(window, SW_SHOW);
  return window;
}

const bool registered = Gallery::Register(
    {"whiteboard-page",
     {Gallery::Shown("blank-board", BlankBoard), Gallery::Shown("document", DocumentPage),
      Gallery::Shown("selection-box", SelectionBox), Gallery::Shown("math-figures", MathFigures),
      Gallery::Shown("mask-presenter", [] { return Mask(false); }),
      Gallery::Shown("mask-viewer", [] { return Mask(true); }), Gallery::Shown("pointer", Pointer)}});

}  // namespace
