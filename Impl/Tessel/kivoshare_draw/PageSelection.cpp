// Selection mode: selecting by click or rubber band, moving, resizing and rotating shapes singly
// or as a group in the selection box, dragging the coordinate axes, and the label editor of math
// figures.
#include <cmath>

#include "Platform/gdi/Fonts.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/user/Edit.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

namespace {

constexpr int kNear = 5;
constexpr int kHandle = 7;
constexpr int kSubVertex = 1, kSubLine = 2, kSubLabel = 4;

bool Inside(POINT p, const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The top-left corner of handle 1 to 8 of the box.
POINT HandleCorner(const RECT& box, int handle) {
  const LONG cx = (box.left + box.right - kHandle) / 2, cy = (box.top + box.bottom - kHandle) / 2;
  const LONG right = box.right - kHandle, bottom = box.bottom - kHandle;
  switch (handle) {
    case 1: return POINT{box.left, box.top};
    case 2: return POINT{cx, box.top};
    case 3: return POINT{right, box.top};
    case 4: return POINT{right, cy};
    case 5: return POINT{right, bottom};
    case 6: return POINT{cx, bottom};
    case 7: return POINT{box.left, bottom};
    default: return POINT{box.left, cy};
  }
}

RECT RotationHandle(const RECT& box) {
  const LONG cx = (box.left + box.right - kHandle) / 2;
  return RECT{cx - 7, box.top - 31, cx - 7 + 21, box.top - 31 + 21};
}

bool Within(int a, int from, int to) { return a >= from && a <= to; }

// Which column of the cursor table the box angle falls in: 0 A, 1 B, 2 C, 3 D; where two bands
// meet on one degree the later one wins.
int AngleBand(int a) {
  if (Within(a, 113, 157) || Within(a, 293, 337) || Within(a, -67, -23) || Within(a, -247, -203)) return 3;
  if (Within(a, 23, 68) || Within(a, 203, 248) || Within(a, -337, -292) || Within(a, -158, -113)) return 2;
  if (Within(std::abs(a), 68, 112) || Within(std::abs(a), 248, 292)) return 1;
  return 0;
}

int HandleCursor(int handle, int angle) {
  using namespace DRAW_SHAPE;
  static const int kTable[4][4] = {
      {kCursorSizeNWSE, kCursorSizeNESW, kCursorSizeNS, kCursorSizeWE},
      {kCursorSizeNESW, kCursorSizeNWSE, kCursorSizeWE, kCursorSizeNS},
      {kCursorSizeNS, kCursorSizeWE, kCursorSizeNESW, kCursorSizeNWSE},
      {kCursorSizeWE, kCursorSizeNS, kCursorSizeNWSE, kCursorSizeNESW},
  };
  const int group = handle == 1 || handle == 5 ? 0 : handle == 3 || handle == 7 ? 1 : handle == 2 || handle == 6 ? 2 : 3;
  return kTable[group][AngleBand(angle)];
}

int Degrees(POINT p, POINT c) {
  return static_cast<int>(std::atan2(static_cast<double>(p.y - c.y), static_cast<double>(p.x - c.x)) * 180.0 / M_PI);
}

}  // namespace

void CWhiteboardPage::ClearBox() {
  box_ = SelectionBoxState();
}

bool CWhiteboardPage::RecordsHoldLabel() const {
  return std::any_of(hits_.begin(), hits_.end(), [](const HitRecord& r) { return r.kind == 4 && r.sub_kind == kSubLabel; });
}

void CWhiteboardPage::SelectionPress(POINT point, POINT canvas) {
  const POINT origin = OriginPoint();
  const POINT origin_client{origin.x - m_ptOffset.x, origin.y - m_ptOffset.y};
  if (x_axis_shown_ && y_axis_shown_ && std::abs(canvas.x - origin.x) <= kNear && std::abs(canvas.y - origin.y) <= kNear) {
    dragging_origin_ = true;
    return;
  }
  if (x_axis_shown_ && std::abs(point.y - origin_client.y) <= kNear) {
    dragging_x_axis_ = true;
    return;
  }
  if (y_axis_shown_ && std::abs(point.x - origin_client.x) <= kNear) {
    dragging_y_axis_ = true;
    return;
  }
  if (label_editor_ && IsWindowVisible(label_editor_)) {
    const int length = GetWindowTextLengthW(label_editor_);
    if (length > 0) {
      std::wstring text(static_cast<size_t>(length) + 1, L'\0');
      GetWindowTextW(label_editor_, &text[0], length + 1);
      text.resize(static_cast<size_t>(length));
      label_text_ = text.substr(0, 259);
      ApplyLabelEdits(canvas);
      PublishSelected();
      Repaint();
    }
    ShowWindow(label_editor_, SW_HIDE);
    return;
  }
  FinishTextBoxes(false);
  if (box_.active) {
    int handle = 0;
    const int hit = HitSelectionBox(canvas, &handle);
    if (hit == 1) box_.moving = true;
    if (hit == 2) {
      box_.resizing = true;
      box_.handle = handle;
    }
    if (hit == 3) box_.rotating = true;
    if (hit != 0) return;
    if (!Inside(canvas, box_.rect)) {
      box_.active = false;
      for (const ShapePtr& shape : Shapes()) {
        if (!shape->is_selected()) continue;
        shape->clear_saved_rect();
        shape->set_show_frame(true);
      }
    }
  }
  const int kind = HitHandles(canvas);
  if (kind != 0) {
    handle_drag_[kind] = true;
    if (kind == 4 && RecordsHoldLabel()) {
      for (const HitRecord& record : hits_) {
        if (record.sub_kind != kSubLabel) continue;
        ShapePtr shape = FindShape(record.id);
        RECT label{0, 0, 0, 0};
        std::wstring text;
        if (shape && shape->get_text(&label, &text, record.part)) OpenLabelEditor(label, text);
        break;
      }
    }
    return;
  }
  Deselect();
  band_active_ = true;
  band_ = RECT{0, 0, 0, 0};
  Repaint();
}

int CWhiteboardPage::HitHandles(POINT canvas) {
  hits_.clear();
  int best = 0;
  for (const ShapePtr& shape : Shapes()) {
    if (!shape->is_selected()) continue;
    int cursor = 0, sub_kind = 0;
    ULONG part = 0;
    const int kind = shape->hit_handle(canvas, &cursor, &sub_kind, &part);
    if (kind == 0 || kind < best) continue;
    ShowCursor(cursor);
    hits_.push_back(HitRecord{shape->id(), kind, sub_kind, part});
    best = kind;
  }
  return best;
}

int CWhiteboardPage::HitSelectionBox(POINT canvas, int* handle) {
  const RECT& box = box_.rect;
  const POINT c = Centre(box);
  // The point as it lies in the unturned box.
  const POINT p = DRAW_SHAPE::rotate_point(canvas.x, canvas.y, c.x, c.y, -box_.angle);
  if (Inside(p, RotationHandle(box))) {
    ShowCursor(DRAW_SHAPE::kCursorHand);
    return 3;
  }
  for (int index = 1; index <= 8; ++index) {
    const POINT corner = HandleCorner(box, index);
    if (!Inside(p, RECT{corner.x, corner.y, corner.x + kHandle, corner.y + kHandle})) continue;
    *handle = index;
    ShowCursor(HandleCursor(index, box_.angle));
    return 2;
  }
  if (Inside(p, box)) {
    ShowCursor(DRAW_SHAPE::kCursorSizeAll);
    return 1;
  }
  return 0;
}

void CWhiteboardPage::SelectionMove(POINT point, POINT canvas) {
  if (dragging_origin_ || dragging_x_axis_ || dragging_y_axis_) {
    DragAxes(point, false);
  } else if (handle_drag_[1] || handle_drag_[2] || handle_drag_[3] || handle_drag_[4]) {
    DragHandles(point);
  } else if (box_.moving || box_.resizing || box_.rotating) {
    DragBox(point);
  } else if (band_active_) {
    BandMove(point);
  } else if (box_.active) {
    int handle = 0;
    HitSelectionBox(canvas, &handle);
  } else {
    HitHandles(canvas);
    Repaint();
  }
}

void CWhiteboardPage::SelectionRelease(POINT point) {
  if (dragging_origin_ || dragging_x_axis_ || dragging_y_axis_) {
    DragAxes(point, true);
    dragging_origin_ = dragging_x_axis_ = dragging_y_axis_ = false;
    return;
  }
  for (int kind = 1; kind <= 4; ++kind) {
    if (!handle_drag_[kind]) continue;
    if (kind == 4 && RecordsHoldLabel()) return;
    press_ = point;
    PublishSelected();
    handle_drag_[kind] = false;
    Repaint();
    return;
  }
  if (box_.moving || box_.resizing || box_.rotating) {
    if (box_.resizing) {
      for (const ShapePtr& shape : Shapes()) {
        if (shape->is_selected()) shape->scale_saved_rect(box_.reference, box_.rect);
      }
      box_.reference = box_.rect;
    }
    PublishSelected();
    box_.moving = box_.resizing = box_.rotating = false;
    Repaint();
    return;
  }
  if (band_active_) BandRelease(point);
}

void CWhiteboardPage::DragHandles(POINT point) {
  const int dx = point.x - press_.x, dy = point.y - press_.y;
  const POINT canvas{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
  const POINT pressed{press_.x + m_ptOffset.x, press_.y + m_ptOffset.y};
  auto record_of = [this](ULONG id, int kind) {
    return std::find_if(hits_.begin(), hits_.end(), [&](const HitRecord& r) { return r.id == id && r.kind == kind; });
  };
  for (const ShapePtr& shape : Shapes()) {
    if (!shape->is_selected()) continue;
    if (handle_drag_[1]) shape->move_by(dx, dy, m_ptOffset.x, m_ptOffset.y);
    if (handle_drag_[2]) {
      auto record = record_of(shape->id(), 2);
      if (record != hits_.end()) shape->resize(record->sub_kind, dx, dy, m_ptOffset.x, m_ptOffset.y);
    }
    if (handle_drag_[3] && record_of(shape->id(), 3) != hits_.end()) {
      shape->rotate_by(static_cast<int>(shape->angle_of_drag(pressed.x, pressed.y, canvas.x, canvas.y)));
    }
    if (handle_drag_[4] && !RecordsHoldLabel()) {
      for (const HitRecord& record : hits_) {
        if (record.id != shape->id() || record.kind != 4) continue;
        if (record.sub_kind == kSubVertex) shape->move_vertex(record.part, &canvas, m_ptOffset.x, m_ptOffset.y);
        if (record.sub_kind == kSubLine) shape->move_vertices(record.part, dx, dy, m_ptOffset.x, m_ptOffset.y);
      }
    }
  }
  press_ = point;
  Repaint();
}

void CWhiteboardPage::DragBox(POINT point) {
  const int dx = point.x - press_.x, dy = point.y - press_.y;
  if (box_.moving) {
    for (const ShapePtr& shape : Shapes()) {
      if (!shape->is_selected()) continue;
      shape->move_by(dx, dy, m_ptOffset.x, m_ptOffset.y);
      shape->offset_saved_rect(dx, dy);
    }
    for (RECT* r : {&box_.rect, &box_.reference}) *r = RECT{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy};
  } else if (box_.resizing) {
    const int h = box_.handle;
    if (h == 1 || h == 7 || h == 8) box_.rect.left += dx;
    if (h == 3 || h == 4 || h == 5) box_.rect.right += dx;
    if (h == 1 || h == 2 || h == 3) box_.rect.top += dy;
    if (h == 5 || h == 6 || h == 7) box_.rect.bottom += dy;
    for (const ShapePtr& shape : Shapes()) {
      shape->scale_if_selected(box_.reference, box_.rect, m_ptOffset.x, m_ptOffset.y);
    }
  } else if (box_.rotating) {
    const POINT c = Centre(box_.rect);
    const POINT now{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
    const POINT before{press_.x + m_ptOffset.x, press_.y + m_ptOffset.y};
    box_.angle = (box_.angle + Degrees(now, c) - Degrees(before, c)) % 360;
    for (const ShapePtr& shape : Shapes()) {
      if (shape->is_selected()) shape->rotate_about(box_.angle, c.x, c.y, m_ptOffset.x, m_ptOffset.y);
    }
  }
  press_ = point;
  Repaint();
}

void CWhiteboardPage::DragAxes(POINT point, bool notify) {
  POINT origin = OriginPoint();
  if (dragging_origin_ || dragging_y_axis_) origin.x += point.x - press_.x;
  if (dragging_origin_ || dragging_x_axis_) origin.y += point.y - press_.y;
  SetOrigin(origin, notify);
  press_ = point;
}

void CWhiteboardPage::BandMove(POINT point) {
  const RECT band{std::min(press_.x, point.x) - 1, std::min(press_.y, point.y) - 1, std::max(press_.x, point.x) + 1,
                  std::max(press_.y, point.y) + 1};
  HRGN before = CreateRectRgn(band_.left, band_.top, band_.right, band_.bottom);
  HRGN after = CreateRectRgn(band.left, band.top, band.right, band.bottom);
  CombineRgn(before, before, after, RGN_OR);
  InvalidateRgn(m_hWnd, before, FALSE);
  DeleteObject(reinterpret_cast<HGDIOBJ>(before));
  DeleteObject(reinterpret_cast<HGDIOBJ>(after));
  band_ = band;
}

void CWhiteboardPage::BandRelease(POINT point) {
  HRGN last = CreateRectRgn(band_.left, band_.top, band_.right, band_.bottom);
  InvalidateRgn(m_hWnd, last, FALSE);
  DeleteObject(reinterpret_cast<HGDIOBJ>(last));
  band_ = RECT{0, 0, 0, 0};
  band_active_ = false;
  ClearBox();
  ShowFrames(true);
  const POINT canvas{point.x + m_ptOffset.x, point.y + m_ptOffset.y};
  const POINT pressed{press_.x + m_ptOffset.x, press_.y + m_ptOffset.y};
  const ShapeList shapes = Shapes();
  bool selected = false;
  if (press_.x == point.x && press_.y == point.y) {
    bool hit = false;
    for (const ShapePtr& shape : shapes) hit = shape->hit_test(point, m_ptOffset.x, m_ptOffset.y) || hit;
    if (!hit) {
      for (const ShapePtr& shape : shapes) {
        RECT r{0, 0, 0, 0};
        shape->get_rect(&r);
        if (!Inside(canvas, r)) continue;
        shape->set_selected(true);
        break;
      }
    } else if (HitHandles(canvas) == 4 && RecordsHoldLabel()) {
      for (const HitRecord& record : hits_) {
        if (record.sub_kind != kSubLabel) continue;
        ShapePtr shape = FindShape(record.id);
        RECT label{0, 0, 0, 0};
        std::wstring text;
        if (shape && shape->get_text(&label, &text, record.part)) {
          handle_drag_[4] = true;
          OpenLabelEditor(label, text);
        }
        break;
      }
    }
    selected = std::any_of(shapes.begin(), shapes.end(), [](const ShapePtr& s) { return s->is_selected(); });
  } else {
    const RECT band{std::min(pressed.x, canvas.x), std::min(pressed.y, canvas.y), std::max(pressed.x, canvas.x),
                    std::max(pressed.y, canvas.y)};
    int count = 0, parts = 0;
    RECT all{0, 0, 0, 0};
    for (const ShapePtr& shape : shapes) {
      if (!shape->select_in_rect(band)) continue;
      RECT r{0, 0, 0, 0};
      shape->get_update_rect(&r);
      all = count == 0 ? r : Union(all, r);
      ++count;
      int part_count = 0;
      if (!shape->get_selected_part(&part_count)) parts += part_count;
    }
    selected = count > 0;
    if (count > 1 || (count == 1 && parts > 1)) {
      box_.active = true;
      box_.rect = RECT{all.left - 10, all.top - 10, all.right + 10, all.bottom + 10};
      box_.reference = all;
      box_.angle = 0;
      for (const ShapePtr& shape : shapes) {
        if (!shape->is_selected()) continue;
        shape->save_rect();
        shape->set_show_frame(false);
      }
    }
  }
  if (selected) Repaint();
  SetFocus(m_hWnd);
}

void CWhiteboardPage::PublishSelected() {
  hits_.clear();
  for (const ShapePtr& shape : Shapes()) {
    if (shape->is_selected()) Send(1, static_cast<LPARAM>(shape->id()));
  }
}

void CWhiteboardPage::ApplyLabelEdits(POINT) {
  for (const HitRecord& record : hits_) {
    if (record.kind != 4 || record.sub_kind != kSubLabel) continue;
    if (ShapePtr shape = FindShape(record.id)) shape->set_label_text(record.part, label_text_, m_ptOffset.x, m_ptOffset.y);
  }
}

void CWhiteboardPage::OpenLabelEditor(const RECT& label, const std::wstring& text) {
  if (!label_editor_) {
    label_editor_ = CreateWindowExW(0, L"edit", L"", 0x50800044u, 0, 0, 200, 200, m_hWnd, nullptr, nullptr, nullptr);
    if (!label_editor_) return;
    label_font_ = CreateFontW(-18, 0, 0, 45, 400, FALSE, FALSE, FALSE, 134, 3, 2, 1, 2, L"Times New Roman");
    SendMessageW(label_editor_, WM_SETFONT, reinterpret_cast<WPARAM>(label_font_), TRUE);
  }
  ShowWindow(label_editor_, SW_SHOW);
  MoveWindow(label_editor_, label.left - m_ptOffset.x, label.top - m_ptOffset.y, label.right - label.left + 10,
             label.bottom - label.top, TRUE);
  SetWindowTextW(label_editor_, text.c_str());
}

void CWhiteboardPage::PaintSelectionBox(HDC dc, POINT scroll) {
  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  const RECT& box = box_.rect;
  const POINT c = Centre(box);
  g.TranslateTransform(static_cast<float>(c.x - scroll.x), static_cast<float>(c.y - scroll.y));
  g.RotateTransform(static_cast<float>(box_.angle));
  g.TranslateTransform(static_cast<float>(-c.x), static_cast<float>(-c.y));
  Gdiplus::Pen outline(Gdiplus::Color(0xFFF4B842u), 2.0f);
  outline.SetDashStyle(Gdiplus::DashStyleDashDotDot);
  g.DrawRectangle(&outline, box.left + 3, box.top + 3, box.right - 4 - (box.left + 3), box.bottom - 4 - (box.top + 3));
  if (box_.angle == 0) {
    Gdiplus::SolidBrush handles(Gdiplus::Color(0xFFF24B1Cu));
    for (int index = 1; index <= 8; ++index) {
      const POINT corner = HandleCorner(box, index);
      g.FillRectangle(&handles, corner.x, corner.y, kHandle, kHandle);
    }
  }
  const RECT turn = RotationHandle(box);
  Gdiplus::Pen arc(Gdiplus::Color(0xFFF4B842u), 3.0f);
  arc.SetStartCap(Gdiplus::LineCapFlat);
  arc.SetEndCap(Gdiplus::LineCapArrowAnchor);
  g.DrawArc(&arc, turn.left, turn.top, 21, 21, 60.0f, 330.0f);
}
