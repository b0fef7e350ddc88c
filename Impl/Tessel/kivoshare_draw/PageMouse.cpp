// How the presenter draws on the page with the mouse (or the pen, which comes as mouse input with
// the Ctrl flag): the press, the moves and the release of a new shape, the teacher's pointer, the
// double click and the keys. Selection mode lives in PageSelection.cpp.
#include "Common/LogHelper.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/ShapeFactory.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

bool CWhiteboardPage::AcceptsMouse(WPARAM keys) const {
  if (!IsPresenter()) return false;
  if (!InDrawing()) return true;
  if (input_source_ == kSourcePen) return (keys & MK_CONTROL) != 0;
  return keys == MK_LBUTTON || keys == 0;
}

void CWhiteboardPage::OnLButtonDown(WPARAM keys, POINT point) {
  if (!AcceptsMouse(keys)) return;
  SetCapture(m_hWnd);
  DebugPrintf(L"OnLButtonDown\xFF08\xFF09 (%dx%d)\r\n", point.x, point.y);
  press_ = current_ = point;
  std::fill(std::begin(handle_drag_), std::end(handle_drag_), false);
  band_active_ = false;
  drawing_ = false;
  box_.moving = box_.resizing = box_.rotating = false;
  const POINT canvas{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
  if (selection_mode_) {
    SelectionPress(point, canvas);
  } else if (pointer_mode_) {
    if (PlacePointer(canvas)) Repaint();
  } else if (drawing_mode_ == kDrawingOn) {
    BeginShape(point);
  } else {
    UpdateWindow(m_hWnd);
  }
}

void CWhiteboardPage::OnMouseMove(WPARAM keys, POINT point) {
  if (!AcceptsMouse(keys)) return;
  current_ = point;
  const POINT canvas{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
  if (selection_mode_) {
    SelectionMove(point, canvas);
    return;
  }
  if (InDrawing() && drawing_ && drawing_shape_) {
    drawing_shape_->mouse_move(point, m_ptOffset.x, m_ptOffset.y);
    Repaint();
  }
}

void CWhiteboardPage::OnLButtonUp(WPARAM keys, POINT point) {
  if (!AcceptsMouse(keys)) return;
  DebugPrintf(L"OnLButtonUp\xFF08\xFF09 (%dx%d)\r\n", point.x, point.y);
  ReleaseCapture();
  current_ = point;
  if (selection_mode_) {
    SelectionRelease(point);
  } else if (pointer_mode_) {
    Post(1, 0);
  } else if (InDrawing() && drawing_ && drawing_shape_) {
    FinishShape(point);
  }
}

void CWhiteboardPage::BeginShape(POINT point) {
  if (FinishTextBoxes(true)) {
    Deselect();
    return;
  }
  Deselect();
  if (drawing_shape_) FinishShape(point);
  if (tool_ < 1 || tool_ > 37) return;
  ShapePtr shape(DRAW_SHAPE::create_shape(m_hWnd, this, tool_ == kToolMath ? math_kind_ : 0, tool_ - 1));
  if (!shape) return;
  shape->set_color(color_);
  shape->set_border(0);
  shape->set_pen_size(static_cast<float>(pen_size_));
  shape->set_creator(GetUser());
  if (tool_ == kToolDashed) shape->set_border(1);
  if (tool_ == kToolText && text_kind_ == 0) {
    shape->set_filled(true);
    shape->set_fill_color(0x00F2FF);
  }
  drawing_shape_ = shape;
  drawing_ = true;
  shape->mouse_down(point, m_ptOffset.x, m_ptOffset.y);
  ShowCursor(tool_ == kToolMath ? kCursorCross : kCursorPen);
  if (tool_ == kToolText) shape->set_selected(true);
}

void CWhiteboardPage::FinishShape(POINT point) {
  ShapePtr shape = drawing_shape_;
  drawing_ = false;
  shape->mouse_up(point, m_ptOffset.x, m_ptOffset.y);
  const bool line = tool_ == kToolLine || tool_ == kToolDashed;
  if (!(line && SnapLine(tool_ == kToolDashed, press_, point)) && shape->is_valid()) {
    {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      CurrentList().push_back(shape);
    }
    if (tool_ != kToolText) Send(1, static_cast<LPARAM>(shape->id()));
    if (tool_ == kToolMath) {
      if (handler_) handler_->OnToolReset();
      shape->set_selected(true);
    }
  }
  drawing_shape_.reset();
  ShowCursor(kCursorArrow);
  Repaint();
}

bool CWhiteboardPage::SnapLine(bool dashed, POINT p1, POINT p2) {
  for (const ShapePtr& shape : Shapes()) {
    if (shape->get_type() != kToolMath) continue;
    if (!shape->find_vertex_at(p1.x, p1.y, m_ptOffset.x, m_ptOffset.y) ||
        !shape->find_vertex_at(p2.x, p2.y, m_ptOffset.x, m_ptOffset.y)) {
      continue;
    }
    shape->add_segment(p1.x, p1.y, p2.x, p2.y, m_ptOffset.x, m_ptOffset.y, dashed);
    Send(1, static_cast<LPARAM>(shape->id()));
    return true;
  }
  return false;
}

bool CWhiteboardPage::FinishTextBoxes(bool suppress) {
  bool handled = false, removed = false;
  for (const ShapePtr& shape : Shapes()) {
    if (shape->get_type() != kToolText || !shape->is_selected()) continue;
    handled = true;
    std::wstring text;
    RECT rect{0, 0, 0, 0};
    shape->get_text(&rect, &text, 0);
    if (text.empty()) {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      ShapeList& list = CurrentList();
      list.erase(std::remove(list.begin(), list.end(), shape), list.end());
      removed = true;
    } else {
      Send(1, static_cast<LPARAM>(shape->id()));
    }
  }
  if (removed && !suppress) Post(1, 0);
  return handled;
}

// No presenter or key check: a viewer's double click on a mask it may open still tells the host.
void CWhiteboardPage::OnLButtonDblClk(POINT point) {
  const POINT canvas{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
  for (const ShapePtr& shape : Shapes()) {
    if ((selection_mode_ || shape->get_type() == kToolMask) && shape->hit_test_at(canvas)) {
      Post(1, static_cast<LPARAM>(shape->id()));
      break;
    }
  }
  Repaint();
}

void CWhiteboardPage::OnKeyDown(WPARAM key) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (key == VK_DELETE) {
    DeleteSelected();
  } else if (control && key == 'Z') {
    UndoLast();
  } else if (control && key == 'A') {
    SelectAll(true);
  }
}
