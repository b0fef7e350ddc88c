// The whiteboard's shapes: every kind drawn on one page, as a window showing that page's bitmap.

#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "GalleryCaption.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/TeachersPointer.h"
#include "Tessel/kivoshare_draw/TextShape.h"

namespace {

// The page below a caption bar of the client's theme.
const int kWidth = 960, kHeight = 600, kCell = 240, kRow = 200, kCaption = 30;

class Page : public DRAW_SHAPE::IMaskInfoDelegate {
 public:
  void get_page_rect(RECT* rect) override { *rect = RECT{0, 0, kWidth, kHeight}; }
  ULONG get_user_id() override { return 7; }
  bool is_page_owner() override { return true; }
};

// The page's pixels, painted once when the window is made.
struct Board {
  Page page;
  // The teacher's pointer placed with its tip at this point of the page, when set.
  bool pointer = false;
  POINT tip{0, 0};
  std::vector<uint32_t> caption;
  std::vector<uint32_t> pixels;
};

template <class Shape>
std::unique_ptr<Shape> Drawn(HWND window, Page& page, int param, POINT from, POINT to, COLORREF color, float size) {
  auto shape = std::make_unique<Shape>(window, &page, param);
  shape->set_color(color);
  shape->set_pen_size(size);
  shape->set_creator(7);
  shape->mouse_down(from, 0, 0);
  shape->mouse_move(to, 0, 0);
  shape->mouse_up(to, 0, 0);
  return shape;
}

POINT At(int cell, int x, int y) { return POINT{(cell % 4) * kCell + x, (cell / 4) * kRow + y}; }

void Caption(Gdiplus::Graphics& g, int cell, const wchar_t* text) {
  const Gdiplus::Font font(L"Arial", 9, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
  const Gdiplus::SolidBrush brush{Gdiplus::Color(255, 0x55, 0x5f, 0x6d)};
  const POINT p = At(cell, 10, 6);
  g.DrawString(text, -1, &font, Gdiplus::RectF(static_cast<float>(p.x), static_cast<float>(p.y), kCell - 20.0f, 20.0f),
               nullptr, &brush);
  Gdiplus::Pen grid{Gdiplus::Color(255, 0xdd, 0xe1, 0xe6), 1};
  const POINT corner = At(cell, 0, 0);
  g.DrawRectangle(&grid, static_cast<INT>(corner.x), static_cast<INT>(corner.y), kCell - 1, kRow - 1);
}

void PaintShapes(HWND window, Board& board, HDC dc) {
  Page& page = board.page;
  std::vector<std::unique_ptr<DRAW_SHAPE::CShapeBase>> shapes;
  auto stroke = std::make_unique<DRAW_SHAPE::CHandDraw>(window, &page);
  stroke->set_color(RGB(0x1f, 0x4e, 0x9c));
  stroke->set_pen_size(3);
  stroke->mouse_down(At(0, 20, 120), 0, 0);
  for (int x = 20; x <= 220; x += 10) {
    stroke->mouse_move(At(0, x, 110 + ((x / 10) % 4 < 2 ? -30 : 30) * (x % 20 == 0 ? 1 : 0)), 0, 0);
  }
  stroke->mouse_up(At(0, 220, 100), 0, 0);
  shapes.push_back(std::move(stroke));
  shapes.push_back(Drawn<DRAW_SHAPE::CLineShape>(window, page, 0, At(1, 20, 60), At(1, 220, 100), RGB(0x1f, 0x4e, 0x9c), 3));
  auto dashed = Drawn<DRAW_SHAPE::CLineShape>(window, page, 0, At(1, 20, 140), At(1, 220, 170), RGB(0xc0, 0x39, 0x2b), 2);
  dashed->set_border(1);
  shapes.push_back(std::move(dashed));
  shapes.push_back(Drawn<DRAW_SHAPE::CRectShape>(window, page, 0, At(2, 20, 40), At(2, 120, 180), RGB(0xc0, 0x39, 0x2b), 2));
  auto filled = Drawn<DRAW_SHAPE::CRectShape>(window, page, 0, At(2, 135, 60), At(2, 220, 160), 0, 1);
  filled->set_fill_color(RGB(0xa9, 0xcc, 0xe3));
  filled->set_filled(true);
  shapes.push_back(std::move(filled));
  shapes.push_back(Drawn<DRAW_SHAPE::CEllipseShape>(window, page, 0, At(3, 20, 40), At(3, 130, 120), RGB(0x27, 0xae, 0x60), 2));
  auto arc = Drawn<DRAW_SHAPE::CArcShape>(window, page, 0, At(3, 110, 90), At(3, 220, 185), RGB(0x8e, 0x44, 0xad), 3);
  arc->set_angles(0, 270);
  shapes.push_back(std::move(arc));
  auto sine = Drawn<DRAW_SHAPE::CCurveShape>(window, page, 1, At(4, 20, 40), At(4, 220, 110), RGB(0x1f, 0x4e, 0x9c), 2);
  sine->set_by_default(true);
  shapes.push_back(std::move(sine));
  auto parabola = Drawn<DRAW_SHAPE::CCurveShape>(window, page, 32, At(4, 40, 115), At(4, 200, 185), RGB(0xc0, 0x39, 0x2b), 2);
  parabola->set_by_default(true);
  shapes.push_back(std::move(parabola));
  shapes.push_back(Drawn<DRAW_SHAPE::CMaskShape>(window, page, 0, At(5, 20, 40), At(5, 115, 180), 0, 2));
  auto shown = Drawn<DRAW_SHAPE::CMaskShape>(window, page, 0, At(5, 130, 40), At(5, 220, 180), 0, 2);
  shown->hit_test_at(At(5, 170, 100));
  shapes.push_back(std::move(shown));
  auto text = Drawn<DRAW_SHAPE::CTextShape>(window, page, 0, At(6, 15, 40), At(6, 225, 60), 0, 1);
  text->set_text(L"Whiteboard text\n白板上的文字");
  shapes.push_back(std::move(text));
  auto tip = Drawn<DRAW_SHAPE::CTextShape>(window, page, 0, At(6, 15, 120), At(6, 225, 140), 0, 1);
  tip->set_text(L"A yellow tip note");
  tip->set_filled(true);
  tip->set_fill_color(RGB(0xff, 0xf3, 0x9a));
  tip->set_font_color(0xFF7A4A00u);
  shapes.push_back(std::move(tip));
  const struct {
    int cell, kind;
  } figures[] = {{7, 1}, {8, 8}, {9, 12}, {10, 9}, {11, 16}};
  for (const auto& f : figures) {
    // The selected one leaves room above for its rotation mark.
    const int top = f.cell == 11 ? 60 : 25;
    shapes.push_back(Drawn<DRAW_SHAPE::CMathShape>(window, page, f.kind, At(f.cell, 20, top), At(f.cell, 220, 195),
                                                   RGB(0x2c, 0x3e, 0x50), 1));
  }
  shapes.back()->set_selected(true);
  Gdiplus::Graphics g(dc);
  g.Clear(Gdiplus::Color(255, 255, 255, 255));
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  const wchar_t* captions[] = {L"Freehand stroke", L"Lines, solid and dashed", L"Rectangles", L"Ellipse and arc",
                               L"Function curves", L"Masks, hidden and shown", L"Text box and tip",
                               L"Rectangle ABCD",  L"Cuboid",                  L"Cylinder",
                               L"Sphere",          L"Pyramid, selected"};
  for (int cell = 0; cell < 12; ++cell) Caption(g, cell, captions[cell]);
  for (auto& shape : shapes) shape->draw(dc, 0, 0);
  if (!board.pointer) return;
  CTeachersPointer pointer;
  pointer.LoadImage();
  const RECT area{0, 0, kWidth, kHeight};
  pointer.Place(board.tip, POINT{0, 0}, area);
  pointer.Draw(dc, POINT{0, 0}, area);
}

void MakePixels(HWND window, Board& board) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
  PaintShapes(window, board, dc);
  board.caption = Gallery::CaptionPixels(
      kWidth, kCaption, board.pointer ? L"Whiteboard: the teacher's pointer" : L"Whiteboard: every shape kind");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  board.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  GetDIBits(dc, bitmap, 0, kHeight, board.pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

LRESULT CALLBACK BoardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* board = reinterpret_cast<Board*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && board) {
    if (board->pixels.empty()) MakePixels(window, *board);
    Gallery::PaintPixels(board->caption, kWidth, kCaption, 0, 0);
    Gallery::PaintPixels(board->pixels, kWidth, kHeight, 0, kCaption);
    return 0;
  }
  if (message == WM_NCDESTROY && board) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete board;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND OpenBoard(Board* board) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BoardProc;
  wc.lpszClassName = L"WhiteboardShapesGallery";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Whiteboard shapes", WS_POPUP, 0, 0, kWidth, kHeight + kCaption, nullptr,
                                nullptr, nullptr, nullptr);
  if (!window) {
    delete board;
    return nullptr;
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(board));
  ShowWindow(window, SW_SHOW);
  return window;
}

// The pointer's tip at the corner B of the rectangle ABCD.
HWND OpenPointer() {
  auto* board = new Board;
  board->pointer = true;
  board->tip = At(7, 190, 55);
  return OpenBoard(board);
}

const bool registered = Gallery::Register({"whiteboard", {Gallery::Shown("shapes", [] { return OpenBoard(new Board); }),
                                                          Gallery::Shown("pointer", OpenPointer)}});

}  // namespace
