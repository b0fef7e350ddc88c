#include "Tessel/kivoshare_draw/TextShape.h"

#include <tinyxml.h>

#include <algorithm>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/Edit.h"
#include "Platform/user/InputState.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"

namespace DRAW_SHAPE {
namespace {

Gdiplus::ARGB OpaqueArgb(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

COLORREF ColorOfArgb(Gdiplus::ARGB argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

CTextShape::CTextShape(HWND page_window, IInfoDelegate* info, int create_param)
    : CShapeBase(page_window, info, create_param) {}

// The editor window goes first; its font goes with it.
CTextShape::~CTextShape() {
  if (editor_window_ && IsWindow(editor_window_)) DestroyWindow(editor_window_);
  if (editor_font_) DeleteObject(reinterpret_cast<HGDIOBJ>(editor_font_));
}

void CTextShape::mouse_up(POINT point, int dx, int dy) {
  if (finished_) return;
  finished_ = true;
  ClipCursor(nullptr);
  if (point.x == 0 && point.y == 0) return;
  mouse_move(point, dx, dy);
  const RECT r = box();
  if (r.right - r.left >= 5 && r.bottom - r.top >= 5) return;
  set_start(r.left, r.top);
  set_end(r.left + 200, r.top + 25);
  prev_end_ = end_;
}

Gdiplus::RectF CTextShape::measure(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const RECT& r) {
  const Gdiplus::RectF layout(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left), 0);
  Gdiplus::RectF measured;
  graphics.MeasureString(text_.c_str(), -1, &font, layout, nullptr, &measured);
  if (!text_.empty() && text_.back() == L'\n') {
    Gdiplus::RectF sample;
    graphics.MeasureString(L"000", -1, &font, layout, nullptr, &sample);
    measured.Height += sample.Height;
  }
  return measured;
}

void CTextShape::draw(HDC dc, int dx, int dy) {
  if (!valid_) return;
  if (editor_window_ && IsWindowVisible(editor_window_)) take_editor_text(&text_);
  const RECT page = box();
  const RECT r{page.left - dx, page.top - dy, page.right - dx, page.bottom - dy};
  ShapeGraphics g(dc);
  g.graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  const Gdiplus::Font font(font_name_.c_str(), font_size_, font_style_, Gdiplus::UnitPoint);
  const Gdiplus::SolidBrush brush{Gdiplus::Color(font_color_)};
  Gdiplus::RectF measured = measure(g.graphics, font, r);
  const int height = static_cast<int>(measured.Height);
  if (height != page.bottom - page.top && height > 0) {
    set_start(page.left, page.top);
    set_end(page.right, page.top + height);
    prev_end_ = end_;
  }
  bool paint_text = true;
  if (selected_) {
    show_editor(dx, dy);
    paint_text = committed_;
  } else if (editor_window_) {
    ShowWindow(editor_window_, SW_HIDE);
    committed_ = true;
  }
  if (!paint_text) return;
  if (filled_ && !text_.empty()) {
    Gdiplus::SolidBrush background{Gdiplus::Color(OpaqueArgb(fill_color_))};
    g.graphics.FillRectangle(&background, Gdiplus::RectF(measured.X, measured.Y, static_cast<float>(r.right - r.left),
                                                         measured.Height));
  }
  g.graphics.DrawString(text_.c_str(), -1, &font, measured, nullptr, &brush);
}

void CTextShape::draw_to(Gdiplus::Graphics& graphics, int left, int top, int right, int bottom) {
  if (!valid_ || !inside_area(left, top, right, bottom)) return;
  const RECT page = box();
  const RECT r{page.left - left, page.top - top, page.right - left, page.bottom - top};
  const Gdiplus::Font font(font_name_.c_str(), font_size_, font_style_, Gdiplus::UnitPoint);
  const Gdiplus::SolidBrush brush{Gdiplus::Color(font_color_)};
  Gdiplus::RectF measured = measure(graphics, font, r);
  const float free_width = (r.right - r.left) - measured.Width;
  const float free_height = (r.bottom - r.top) - measured.Height;
  if (h_align_ == 1) measured.X += free_width / 2;
  if (h_align_ == 2) measured.X += free_width;
  if (v_align_ == 1) measured.Y += free_height / 2;
  if (v_align_ == 2) measured.Y += free_height;
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics.DrawString(text_.c_str(), -1, &font, measured, nullptr, &brush);
}

bool CTextShape::hit_test(POINT point, int dx, int dy) {
  const Gdiplus::Rect s = spanned_box(dx, dy);
  const LONG left = std::min(s.X, s.X + s.Width), right = std::max(s.X, s.X + s.Width);
  const LONG top = std::min(s.Y, s.Y + s.Height), bottom = std::max(s.Y, s.Y + s.Height);
  selected_ = point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  return selected_;
}

int CTextShape::hit_handle(POINT p, int* cursor, int* handle, ULONG*) {
  if (handle) *handle = 0;
  RECT r{};
  get_rect(&r);
  const bool rows = p.y >= r.top && p.y <= r.bottom;
  if (std::abs(p.x - r.left) <= 2 && rows) {
    if (handle) *handle = 8;
    if (cursor) *cursor = kCursorSizeWE;
    return 2;
  }
  if (std::abs(p.x - r.right) <= 2 && rows) {
    if (handle) *handle = 4;
    if (cursor) *cursor = kCursorSizeWE;
    return 2;
  }
  if (p.x >= r.left - 5 && p.x <= r.right && p.y >= r.top - 5 && p.y <= r.bottom) {
    if (cursor) *cursor = kCursorSizeAll;
    return 1;
  }
  return 0;
}

void CTextShape::place_at(int x, int y) {
  const int w = anchor_width_, h = anchor_height_;
  RECT r{0, 0, 0, 0};
  switch (anchor_corner_) {
    case 1: r = RECT{x, y, x + w, y + h}; break;
    case 2: r = RECT{x - w, y, x, y + h}; break;
    case 3: r = RECT{x - w, y - h, x, y}; break;
    case 4: r = RECT{x, y - h, x + w, y}; break;
    default: break;
  }
  finished_ = true;
  valid_ = true;
  set_start(r.left, r.top);
  set_end(r.right, r.bottom);
  prev_end_ = end_;
}

bool CTextShape::get_text(RECT* rect, std::wstring* text, ULONG) {
  if (editor_window_ && IsWindowVisible(editor_window_)) take_editor_text(&text_);
  if (text) *text = text_;
  get_rect(rect);
  return true;
}

bool CTextShape::create_editor() {
  editor_window_ = editor_.Create(page_window_, 10, 10, 0, 0,
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
  if (!editor_window_) return false;
  committed_ = false;
  editor_font_ = CreateFontW(-15, 0, 0, 45, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                             DRAFT_QUALITY, VARIABLE_PITCH, L"宋体");
  SendMessageW(editor_window_, WM_SETFONT, reinterpret_cast<WPARAM>(editor_font_), TRUE);
  return true;
}

void CTextShape::show_editor(int dx, int dy) {
  if (!editor_window_ && !create_editor()) return;
  ShowWindow(editor_window_, SW_SHOW);
  RECT r{};
  get_rect(&r);
  MoveWindow(editor_window_, r.left - dx, r.top - dy, r.right - r.left, r.bottom - r.top, TRUE);
  const WPARAM length = static_cast<WPARAM>(GetWindowTextLengthW(editor_window_));
  SendMessageW(editor_window_, EM_SETSEL, length, static_cast<LPARAM>(length));
  SendMessageW(editor_window_, EM_SCROLLCARET, 0, 0);
  SetFocus(editor_window_);
}

bool CTextShape::take_editor_text(std::wstring* text) {
  text->clear();
  if (!editor_window_) return false;
  std::wstring read(static_cast<size_t>(GetWindowTextLengthW(editor_window_)) + 1, L'\0');
  read.resize(static_cast<size_t>(GetWindowTextW(editor_window_, &read[0], static_cast<int>(read.size()))));
  if (read.empty()) return false;
  *text = read;
  return true;
}

TiXmlElement* CTextShape::to_xml() {
  TiXmlElement* element = CShapeBase::to_xml();
  element->SetAttribute("fontname", Platform::WideToUtf8(font_name_).c_str());
  element->SetAttribute("fontsize", xml_real(font_size_).c_str());
  element->SetAttribute("fontstyle", font_style_);
  element->SetAttribute("fontcolor", xml_color(ColorOfArgb(font_color_)).c_str());
  element->SetAttribute("h_align", h_align_);
  element->SetAttribute("v_align", v_align_);
  if (filled_) element->SetAttribute("bkcolor", xml_color(fill_color_).c_str());
  const std::string utf8 = Platform::WideToUtf8(text_);
  if (!utf8.empty()) {
    auto* node = new TiXmlText(utf8.c_str());
    node->SetCDATA(true);
    element->LinkEndChild(node);
  }
  return element;
}

void CTextShape::from_xml(const TiXmlElement* element) {
  CShapeBase::from_xml(element);
  const char* content = element->GetText();
  set_text(content ? Platform::Utf8ToWide(content) : std::wstring());
  if (const char* name = element->Attribute("fontname")) font_name_ = Platform::Utf8ToWide(name);
  if (const char* size = element->Attribute("fontsize")) font_size_ = static_cast<float>(read_real(size));
  read_int(element, "fontstyle", &font_style_);
  if (const char* color = element->Attribute("fontcolor")) font_color_ = OpaqueArgb(read_color(color));
  read_int(element, "h_align", &h_align_);
  read_int(element, "v_align", &v_align_);
  filled_ = false;
  if (const char* background = element->Attribute("bkcolor")) {
    filled_ = true;
    fill_color_ = read_color(background);
  }
}

}  // namespace DRAW_SHAPE
