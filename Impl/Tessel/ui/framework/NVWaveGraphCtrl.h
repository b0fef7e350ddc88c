// The wave graph: a double-buffered child window drawing one or more value series ("lines") as
// an amplitude strip. Each paint compresses a line's values collected since the previous paint
// into a fixed number of columns, draws each column's peak-to-peak amplitude as a bar or a
// polyline point, and then discards the values. User-interface thread only.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/DoubleBuffer.h"

struct stWaveLine {
  COLORREF color = 0;
  int id = 0;
  bool bars = false;  // false draws a polyline
  std::vector<int> values;
};

class NVWaveGraphCtrl : public WTL::CDoubleBufferWindowImpl<NVWaveGraphCtrl> {
 public:
  DECLARE_WND_CLASS_EX(L"NV_WAVE_CTRL", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  NVWaveGraphCtrl() = default;
  ~NVWaveGraphCtrl() override = default;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  bool AddLine(int id, COLORREF color);
  void ShowLine(int id, bool bars);
  // False when no line has the id; the value is kept clamped to the range. The host repaints.
  bool AddValue(int value, int id);
  // The oldest line with the id.
  void RemoveLine(int id);
  // Refused (nothing changes) unless the maximum lies above the minimum.
  bool SetRange(int minimum, int maximum);
  void SetGridSize(WORD size);
  // Refused for 0; any other step is kept and the columns are counted again at the next paint.
  bool SetStep(WORD step);

  COLORREF GetTextColor() const { return textColor_; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  COLORREF GetBkColor() const { return bkColor_; }
  void SetBkColor(COLORREF color) { bkColor_ = color; }
  COLORREF GetGridColor() const { return gridColor_; }
  void SetGridColor(COLORREF color) { gridColor_ = color; }
  const std::wstring& GetMaxLabel() const { return maxLabel_; }
  void SetMaxLabel(const std::wstring& text) { maxLabel_ = text; }
  const std::wstring& GetMinLabel() const { return minLabel_; }
  void SetMinLabel(const std::wstring& text) { minLabel_ = text; }
  int GetMax() const { return maximum_; }
  int GetMin() const { return minimum_; }
  // Each refused when it would leave the maximum not above the minimum.
  bool SetMax(int maximum) { return SetRange(minimum_, maximum); }
  bool SetMin(int minimum) { return SetRange(minimum, maximum_); }
  WORD GetGridSize() const { return gridSize_; }
  WORD GetStep() const { return step_; }
  // CLR_INVALID when no line has the id.
  COLORREF GetLineColor(int id) const;
  void SetLineColor(int id, COLORREF color);
  void ShowLabels(bool on) { showLabels_ = on; }
  void ShowGrid(bool on) { showGrid_ = on; }
  // -1 until the first paint after construction or SetStep.
  int GetColumnCount() const { return columns_; }
  // The stored values of the newest line with the id (empty when none).
  std::vector<int> GetValues(int id) const;

  void DoPaint(HDC dc);

  // The frame colours of a bar of the colour.
  static COLORREF LightColor(COLORREF color);
  static COLORREF DarkColor(COLORREF color);

 protected:
  virtual void DrawGrid(HDC dc, const RECT& plot);
  virtual void DrawLines(HDC dc, const RECT& plot);
  virtual void DrawBar(HDC dc, const RECT& bar, const stWaveLine& line);
  // Moves the plot's left edge to the right of the label column.
  virtual void DrawLabels(HDC dc, RECT& plot);

 private:
  std::shared_ptr<stWaveLine> FindLine(int id) const;
  void DrawLine(HDC dc, const RECT& plot, stWaveLine& line, size_t mostValues);

  COLORREF textColor_ = RGB(255, 255, 0);
  COLORREF bkColor_ = RGB(0, 0, 0);
  COLORREF gridColor_ = RGB(0, 150, 0);
  std::wstring maxLabel_ = L"100";
  std::wstring minLabel_ = L"-100";
  bool showLabels_ = true;
  bool showGrid_ = true;
  int columns_ = -1;
  int maximum_ = 100;
  int minimum_ = -10;
  WORD gridSize_ = 20;
  int offset_ = 10;
  WORD step_ = 2;
  std::list<std::shared_ptr<stWaveLine>> lines_;
};
