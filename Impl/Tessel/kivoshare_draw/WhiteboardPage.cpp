#include "Tessel/kivoshare_draw/WhiteboardPage.h"

#include <tinyxml.h>

#include <algorithm>

#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/Tif2Bmp.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The picture's size, or an empty rectangle when it cannot be read.
RECT ImageRect(const std::wstring& path) {
  if (path.empty()) return RECT{0, 0, 0, 0};
  Gdiplus::Image image(path.c_str());
  return RECT{0, 0, static_cast<LONG>(image.GetWidth()), static_cast<LONG>(image.GetHeight())};
}

}  // namespace

CWhiteboardPage::CWhiteboardPage() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

// A host that deletes the page before its window would leave the window calling a freed object.
CWhiteboardPage::~CWhiteboardPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  if (label_font_) DeleteObject(reinterpret_cast<HGDIOBJ>(label_font_));
}

BOOL CWhiteboardPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result, DWORD) {
  result = 0;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return ProcessDoubleBufferMessage(window, message, wParam, lParam, result);
    default:
      break;
  }
  if (ProcessScrollMessage(window, message, wParam, lParam, result)) return TRUE;
  switch (message) {
    case WM_PAGE_PEN_EVENTS:
      result = PumpPenEvents();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_CREATE:
      OnCreate();
      return TRUE;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(point);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wParam, point);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, point);
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp(wParam, point);
      return TRUE;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return TRUE;
    case WM_SETFOCUS:
      RefreshPen();
      return TRUE;
    case WM_PAGE_CHANGED:
      result = OnPageChanged(wParam, lParam);
      return TRUE;
    case WM_PAGE_CLOSING:
      OnPageClosing(wParam);
      return TRUE;
    case WM_PAGE_RELOAD:
      result = OnReload();
      return TRUE;
    default:
      return FALSE;
  }
}

void CWhiteboardPage::OnCreate() {
  band_active_ = false;
  drawing_ = false;
  ClearBox();
  dragging_origin_ = dragging_x_axis_ = dragging_y_axis_ = false;
  std::fill(std::begin(handle_drag_), std::end(handle_drag_), false);
  x_axis_shown_ = y_axis_shown_ = grid_shown_ = false;
  origin_x_ = origin_y_ = 0.5;
  color_ = 0;
  background_ = 0xFFFFFF;
  LoadPointer();
  // The client's resource library, which this process has loaded.
  pen_cursor_ = GetLibResource() ? LoadCursorW(GetLibResource()->GetModule(), L"PEN") : nullptr;
  ClosePen();
  drawing_mode_ = kDrawingOff;
  input_source_ = kSourceMouse;
  ReleaseCapture();
  pen_size_ = 1;
  ArmTool(kToolPen);
  PostMessageW(m_hWnd, WM_PAGE_RELOAD, 0, 0);
}

void CWhiteboardPage::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SetClientSize(width, height);
  Relayout();
  for (const ShapePtr& shape : Shapes()) shape->update_layout();
  Repaint();
}

void CWhiteboardPage::OnDestroy() {
  if (label_editor_) ::DestroyWindow(label_editor_);
  label_editor_ = nullptr;
  ClosePen();
  FreePointer();
}

// The shape is looked up by id: a posted message may come after the shape was removed, and then
// there is nothing left to tell.
LRESULT CWhiteboardPage::OnPageChanged(WPARAM publish, LPARAM shape_id) {
  if (!handler_) return 0;
  ShapePtr shape;
  if (shape_id != 0) {
    shape = FindShape(static_cast<ULONG>(shape_id));
    if (!shape) return 0;
  }
  handler_->OnPagesChanged(shape_id == 0, current_page_, shape ? static_cast<int>(shape->id()) : 0);
  if (publish) PublishPageInfo(shape_id == 0, shape.get());
  return 0;
}

void CWhiteboardPage::OnPageClosing(WPARAM publish) {
  if (!handler_) return;
  handler_->OnPageClosing();
  if (publish) PublishPageInfo(true, nullptr);
}

LRESULT CWhiteboardPage::OnReload() {
  if (!reload_pending_) return 0;
  SetFile(Platform::Utf8ToWide(GetDocumentPath()));
  FlushPageInfo();
  if (handler_) {
    handler_->OnPagesChanged(true, current_page_, 0);
    if (IsPresenter()) PublishPageInfo(true, nullptr);
  }
  reload_pending_ = false;
  return 0;
}

bool CWhiteboardPage::IsReady() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return false;
  return !EmptyRect(ClientRect());
}

RECT CWhiteboardPage::ClientRect() const {
  RECT client{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(m_hWnd, &client);
  return client;
}

void CWhiteboardPage::Relayout() {
  const RECT client = ClientRect();
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  int canvas_w = 0, canvas_h = 0;
  const bool document = GetPageType() == 2 || GetPageType() == 4;
  if (!document) {
    if (EmptyRect(natural_)) natural_ = RECT{0, 0, w, h};
    const int nw = natural_.right - natural_.left, nh = natural_.bottom - natural_.top;
    if (w == nw && h == nh) {
      canvas_w = nw;
      canvas_h = nh;
    } else if (static_cast<float>(h) / nh > static_cast<float>(w) / nw) {
      canvas_w = w;
      canvas_h = static_cast<int>(nh * (static_cast<float>(w) / nw));
    } else {
      canvas_w = static_cast<int>(nw * (static_cast<float>(h) / nh));
      canvas_h = h;
    }
  } else {
    if (EmptyRect(natural_)) {
      natural_ = ImageRect(image_on_show_);
      if (EmptyRect(natural_)) natural_ = RECT{0, 0, w, h};
    }
    const int nw = natural_.right - natural_.left, nh = natural_.bottom - natural_.top;
    if (fit_on_ && fit_mode_ == 1) {
      canvas_w = w;
      canvas_h = w * nh / nw;
    } else if (fit_on_ && fit_mode_ == 2) {
      canvas_w = h * nw / nh;
      canvas_h = h;
    } else {
      canvas_w = static_cast<int>(nw * zoom_);
      canvas_h = static_cast<int>(nh * zoom_);
    }
  }
  const int x = w >= canvas_w ? (w - canvas_w) / 2 : 0;
  const int y = h >= canvas_h ? (h - canvas_h) / 2 : 0;
  const RECT area{x, y, x + canvas_w, y + canvas_h};
  if (!SameRect(area, page_area_)) {
    page_area_ = area;
    SetPenMapping(area);
  }
  SetScrollSize(canvas_w, canvas_h, FALSE);
  SetScrollLine(canvas_w / 100, canvas_h / 100);
  SetScrollPage(canvas_w / 10, canvas_h / 10);
  Repaint();
}

void CWhiteboardPage::SetZoom(float factor) {
  if (factor < 0.25f || factor > 2.0f) return;
  zoom_ = factor;
  fit_on_ = false;
  Relayout();
}

void CWhiteboardPage::SetFitMode(BYTE mode) {
  if (GetPageType() == 1) return;
  fit_mode_ = mode;
  fit_on_ = true;
  Relayout();
}

void CWhiteboardPage::SetFile(const std::wstring& path) {
  std::wstring lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return static_cast<wchar_t>(towlower(c)); });
  if (path.empty()) {
    SetPageType(1);
    natural_ = ClientRect();
    Relayout();
  } else {
    const size_t tif = lower.find(L".tif", 1);
    SetPageType(tif != std::wstring::npos ? 2 : 4);
    // The ANSI code page of this platform is UTF-8.
    SetDocumentPath(Platform::WideToUtf8(path));
    CTif2Bmp::Instance()->SetPath(path);
    page_images_ = CTif2Bmp::Instance()->Convert();
    ShowDocumentPage(0);
  }
  Repaint();
}

bool CWhiteboardPage::ShowDocumentPage(int index) {
  if (index < 0 || index >= static_cast<int>(page_images_.size())) return false;
  current_page_ = index;
  image_on_show_ = page_images_[static_cast<size_t>(index)];
  const RECT size = ImageRect(image_on_show_);
  if (!SameRect(size, natural_)) natural_ = size;
  Relayout();
  return true;
}

void CWhiteboardPage::Goto(int index) {
  if (index < 0 || index >= static_cast<int>(page_images_.size()) || !ShowDocumentPage(index)) return;
  Repaint();
  Post(1, 0);
}

int CWhiteboardPage::GetPageCount() const {
  return GetPageType() == 1 ? 1 : static_cast<int>(page_images_.size());
}

CWhiteboardPage::ShapeList& CWhiteboardPage::CurrentList() {
  return shapes_[GetPageType() == 1 ? 0 : current_page_];
}

CWhiteboardPage::ShapeList CWhiteboardPage::Shapes(int page) const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (page < 0) page = GetPageType() == 1 ? 0 : current_page_;
  auto found = shapes_.find(page);
  return found == shapes_.end() ? ShapeList() : found->second;
}

CWhiteboardPage::ShapePtr CWhiteboardPage::FindShape(ULONG id, int page) const {
  for (const ShapePtr& shape : Shapes(page)) {
    if (shape->id() == id) return shape;
  }
  return nullptr;
}

int CWhiteboardPage::ShapePageCount() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return static_cast<int>(shapes_.size());
}

void CWhiteboardPage::DeleteSelected() {
  bool any = false;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ShapeList& list = CurrentList();
    ShapeList kept;
    for (const ShapePtr& shape : list) {
      if (!shape->is_selected()) {
        kept.push_back(shape);
        continue;
      }
      any = true;
      // A math figure removes its own selected parts and goes only when it says so.
      if (shape->get_type() == kToolMath && !shape->delete_selected()) kept.push_back(shape);
    }
    list.swap(kept);
  }
  if (!any) return;
  Post(1, 0);
  ClearBox();
  ShowFrames(true);
  Repaint();
}

void CWhiteboardPage::UndoLast() {
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ShapeList& list = CurrentList();
    if (list.empty()) return;
    list.pop_back();
  }
  Repaint();
  Post(1, 0);
}

void CWhiteboardPage::ClearPage() {
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    shapes_.erase(GetPageType() == 1 ? 0 : current_page_);
  }
  Post(1, 0);
  Repaint();
}

void CWhiteboardPage::SelectAll(bool selected) {
  for (const ShapePtr& shape : Shapes()) shape->set_selected(selected);
  Repaint();
}

void CWhiteboardPage::ShowFrames(bool show) {
  for (const ShapePtr& shape : Shapes()) {
    if (shape->is_selected()) shape->set_show_frame(show);
  }
}

POINT CWhiteboardPage::OriginPoint() const { return DRAW_SHAPE::to_pixel(page_area_, origin_x_, origin_y_); }

void CWhiteboardPage::SetOrigin(POINT point, bool notify) {
  const double w = page_area_.right - page_area_.left, h = page_area_.bottom - page_area_.top;
  const double fx = w < 1 ? 0 : (point.x - page_area_.left) / w;
  const double fy = h < 1 ? 0 : (point.y - page_area_.top) / h;
  if (fx != origin_x_ || fy != origin_y_) {
    origin_x_ = fx;
    origin_y_ = fy;
    if (notify) Post(1, 0);
  }
  Repaint();
}

void CWhiteboardPage::SetLook(bool* field, bool show) {
  if (*field == show) return;
  *field = show;
  Post(1, 0);
  Repaint();
}

void CWhiteboardPage::PublishPageInfo(bool whole, const DRAW_SHAPE::CShapeBase* shape) {
  // Only the presenter's page speaks for the page: a viewer's copy would echo what it was told.
  if (GetHost() == 0 || !IsPresenter()) return;
  std::unique_ptr<TiXmlDocument> document = BuildPageDocument(whole, shape);
  if (!document || !handler_) return;
  const std::string text = PrintDocument(*document);
  handler_->OnPageAction(text.c_str(), static_cast<int>(text.size()));
}

std::string CWhiteboardPage::PrintDocument(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  document.Accept(&printer);
  return printer.CStr();
}

TiXmlDocument* CWhiteboardPage::BuildPageInfo() { return BuildPageDocument(true, nullptr).release(); }

void CWhiteboardPage::ArmTool(int tool, int math_kind, int text_kind) {
  drawing_mode_ = kDrawingOn;
  tool_ = tool;
  math_kind_ = math_kind;
  text_kind_ = text_kind;
  pointer_mode_ = false;
  selection_mode_ = false;
  ClearBox();
  ShowFrames(true);
}

void CWhiteboardPage::SetSelectionMode() {
  selection_mode_ = true;
  drawing_mode_ = kDrawingOff;
  pointer_mode_ = false;
  ReleaseCapture();
  if (m_hWnd) SetFocus(m_hWnd);
}

void CWhiteboardPage::SetPointerMode() {
  pointer_mode_ = true;
  drawing_mode_ = kDrawingOff;
  selection_mode_ = false;
  ClearBox();
  ShowFrames(true);
  Deselect();
  ReleaseCapture();
  if (m_hWnd) SetFocus(m_hWnd);
}

void CWhiteboardPage::SetInputSource(int source) {
  input_source_ = source;
  if (source == kSourcePen) {
    OpenPen(m_hWnd);
  } else {
    ClosePen();
  }
  StopDrawing();
  selection_mode_ = false;
  pointer_mode_ = false;
}

void CWhiteboardPage::StopDrawing() {
  drawing_ = false;
  drawing_shape_.reset();
  ReleaseCapture();
}

void CWhiteboardPage::Post(WPARAM publish, LPARAM shape_id) {
  if (m_hWnd) PostMessageW(m_hWnd, WM_PAGE_CHANGED, publish, shape_id);
}

void CWhiteboardPage::Send(WPARAM publish, LPARAM shape_id) {
  if (m_hWnd) SendMessageW(m_hWnd, WM_PAGE_CHANGED, publish, shape_id);
}

void CWhiteboardPage::Repaint() {
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CWhiteboardPage::ScrollIntoView(const RECT& rect) {
  const RECT client = ClientRect();
  POINT offset = m_ptOffset;
  if (rect.left < offset.x || rect.right > offset.x + client.right) offset.x = rect.left;
  if (rect.top < offset.y || rect.bottom > offset.y + client.bottom) offset.y = rect.top;
  SetScrollOffset(offset.x, offset.y);
}

void CWhiteboardPage::ShowCursor(int cursor) {
  SetCursor(cursor == kCursorPen ? pen_cursor_ : LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor)));
}

void CWhiteboardPage::Deselect() {
  for (const ShapePtr& shape : Shapes()) shape->set_selected(false);
}
