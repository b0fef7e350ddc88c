#include "Tessel/ui/framework/NVWaveGraphCtrl.h"

#include <algorithm>

#include "Platform/user/WindowState.h"

namespace {

const int kLabelMargin = 6;

// A solid one-pixel pen selected for as long as the object lives.
class ScopedPen {
 public:
  ScopedPen(HDC dc, COLORREF color) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, color)) {
    old_ = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen_));
  }
  ~ScopedPen() {
    SelectObject(dc_, old_);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen_));
  }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

BYTE Lighter(BYTE c) { return c == 0 ? 0 : c < 216 ? static_cast<BYTE>(c + 40) : 255; }
BYTE Darker(BYTE c) { return c >= 40 ? static_cast<BYTE>(c - 40) : 0; }

}  // namespace

BOOL NVWaveGraphCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD) {
  return ProcessDoubleBufferMessage(window, message, wParam, lParam, result);
}

bool NVWaveGraphCtrl::AddLine(int id, COLORREF color) {
  auto line = std::make_shared<stWaveLine>();
  line->id = id;
  line->color = color;
  lines_.push_back(line);
  return true;
}

std::shared_ptr<stWaveLine> NVWaveGraphCtrl::FindLine(int id) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if ((*it)->id == id) return *it;
  }
  return nullptr;
}

void NVWaveGraphCtrl::ShowLine(int id, bool bars) {
  if (auto line = FindLine(id)) line->bars = bars;
}

bool NVWaveGraphCtrl::AddValue(int value, int id) {
  auto line = FindLine(id);
  if (!line) return false;
  line->values.push_back(std::clamp(value, minimum_, maximum_) + offset_ - minimum_);
  return true;
}

void NVWaveGraphCtrl::RemoveLine(int id) {
  auto it = std::find_if(lines_.begin(), lines_.end(), [id](const auto& line) { return line->id == id; });
  if (it != lines_.end()) lines_.erase(it);
}

bool NVWaveGraphCtrl::SetRange(int minimum, int maximum) {
  // Every level is divided by the range's height.
  if (maximum <= minimum) return false;
  minimum_ = minimum;
  maximum_ = maximum;
  offset_ = minimum < 0 ? -minimum : 0;
  return true;
}

void NVWaveGraphCtrl::SetGridSize(WORD size) { gridSize_ = size < 3 ? 3 : size; }

bool NVWaveGraphCtrl::SetStep(WORD step) {
  // The plot's width is divided by the step.
  if (step == 0) return false;
  step_ = step;
  columns_ = -1;
  return true;
}

COLORREF NVWaveGraphCtrl::GetLineColor(int id) const {
  auto line = FindLine(id);
  return line ? line->color : CLR_INVALID;
}

void NVWaveGraphCtrl::SetLineColor(int id, COLORREF color) {
  if (auto line = FindLine(id)) line->color = color;
}

std::vector<int> NVWaveGraphCtrl::GetValues(int id) const {
  auto line = FindLine(id);
  return line ? line->values : std::vector<int>();
}

COLORREF NVWaveGraphCtrl::LightColor(COLORREF color) {
  return RGB(Lighter(GetRValue(color)), Lighter(GetGValue(color)), Lighter(GetBValue(color)));
}

COLORREF NVWaveGraphCtrl::DarkColor(COLORREF color) {
  return RGB(Darker(GetRValue(color)), Darker(GetGValue(color)), Darker(GetBValue(color)));
}

void NVWaveGraphCtrl::DoPaint(HDC dc) {
  RECT plot{};
  GetClientRect(m_hWnd, &plot);
  plot.top = 0;
  IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
  Fill(dc, plot, bkColor_);
  SetBkMode(dc, TRANSPARENT);
  if (showLabels_) DrawLabels(dc, plot);
  if (showGrid_) DrawGrid(dc, plot);
  DrawLines(dc, plot);
}

void NVWaveGraphCtrl::DrawLabels(HDC dc, RECT& plot) {
  const LONG H = plot.bottom - plot.top;
  SIZE top{}, bottom{};
  GetTextExtentPoint32W(dc, maxLabel_.c_str(), static_cast<int>(maxLabel_.size()), &top);
  GetTextExtentPoint32W(dc, minLabel_.c_str(), static_cast<int>(minLabel_.size()), &bottom);
  const LONG w = std::max(top.cx, bottom.cx) + kLabelMargin;
  ::SetTextColor(dc, textColor_);
  TextOutW(dc, w / 2 - top.cx / 2, 2, maxLabel_.c_str(), static_cast<int>(maxLabel_.size()));
  TextOutW(dc, w / 2 - bottom.cx / 2, H - bottom.cy - 2, minLabel_.c_str(), static_cast<int>(minLabel_.size()));
  ScopedPen pen(dc, gridColor_);
  MoveToEx(dc, w + kLabelMargin, 0, nullptr);
  LineTo(dc, w + kLabelMargin, H);
  plot.left = w + kLabelMargin;
}

void NVWaveGraphCtrl::DrawGrid(HDC dc, const RECT& plot) {
  const LONG H = plot.bottom - plot.top;
  ScopedPen pen(dc, gridColor_);
  for (LONG y = H - 1; y >= 0; y -= gridSize_) {
    MoveToEx(dc, plot.left, y, nullptr);
    LineTo(dc, plot.right, y);
  }
  for (LONG x = plot.left; x < plot.right; x += gridSize_) {
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, H);
  }
}

void NVWaveGraphCtrl::DrawLines(HDC dc, const RECT& plot) {
  if (columns_ == -1) {
    const LONG w = plot.right - plot.left;
    columns_ = std::max<LONG>(1, w / step_ + (w % step_ ? 1 : 0) + 2);
  }
  size_t mostValues = 0;
  for (const auto& line : lines_) mostValues = std::max(mostValues, line->values.size());
  if (mostValues == 0) return;
  for (const auto& line : lines_) DrawLine(dc, plot, *line, mostValues);
}

void NVWaveGraphCtrl::DrawLine(HDC dc, const RECT& plot, stWaveLine& line, size_t mostValues) {
  const int64_t H = plot.bottom - plot.top;
  const int64_t range = static_cast<int64_t>(maximum_) - minimum_;
  const size_t count = static_cast<size_t>(columns_);
  if (line.values.size() < count) line.values.resize(count, minimum_);
  const size_t chunk = line.values.size() / count;
  ScopedPen pen(dc, line.color);
  const bool flat = line.bars || mostValues == 1;
  MoveToEx(dc, plot.left, static_cast<int>(flat ? H : H - H * line.values.front() / range), nullptr);
  for (size_t j = 0; j < count; ++j) {
    const auto first = line.values.begin() + static_cast<std::ptrdiff_t>(j * chunk);
    const auto span = std::minmax_element(first, first + static_cast<std::ptrdiff_t>(chunk));
    const int64_t level = H * (*span.second - *span.first) / range;
    const LONG x = plot.left + static_cast<LONG>(step_ * j);
    if (line.bars) {
      DrawBar(dc, RECT{x + 1, static_cast<LONG>(H - level), x + step_, static_cast<LONG>(H)}, line);
    } else {
      LineTo(dc, x, static_cast<int>(H - level));
    }
  }
  line.values.clear();
}

void NVWaveGraphCtrl::DrawBar(HDC dc, const RECT& bar, const stWaveLine& line) {
  Fill(dc, bar, line.color);
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  {
    ScopedPen light(dc, LightColor(line.color));
    MoveToEx(dc, bar.left, bar.bottom - 1, nullptr);
    LineTo(dc, bar.left, bar.top);
    LineTo(dc, bar.right - 1, bar.top);
  }
  ScopedPen dark(dc, DarkColor(line.color));
  MoveToEx(dc, bar.right - 1, bar.top, nullptr);
  LineTo(dc, bar.right - 1, bar.bottom - 1);
  LineTo(dc, bar.left - 1, bar.bottom - 1);
}
