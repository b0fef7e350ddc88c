// The whiteboard page: a scrolling, double-buffered child window of the host that keeps the shapes
// of every document page, paints them over a plain colour or the image of the document page on
// show, with an optional grid and coordinate axes, zooms and fits itself to the window, lets the
// presenter draw and edit, and tells the host through message 2024 and its handler what changed.
//
// The pen device's strokes come as Ctrl-flagged mouse input (CHCTPenImpl, its mapping kept equal
// to the page area by the layout); the teacher's pointer is a CTeachersPointer measured against
// the page area. The page's side of both is PagePen.cpp.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/gdi/Fonts.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/Cursor.h"
#include "Platform/user/DoubleBuffer.h"
#include "Platform/user/ScrollWindow.h"
#include "Tessel/kivoshare_draw/BasePage.h"
#include "Tessel/kivoshare_draw/KivoShare_Draw.h"
#include "Tessel/kivoshare_draw/PenInput.h"
#include "Tessel/kivoshare_draw/ShapeBase.h"
#include "Tessel/kivoshare_draw/TeachersPointer.h"

class TiXmlDocument;

// Page window messages.
enum : UINT {
  WM_PAGE_PEN_EVENTS = 1125,
  WM_PAGE_CHANGED = 2024,  // wParam 1 publishes; lParam the changed shape's id, 0 the whole page
  WM_PAGE_CLOSING = 2025,  // wParam 1 when the local member presents
  WM_PAGE_RELOAD = 2026,
};

class CWhiteboardPage : public ATL::CWindowImpl<CWhiteboardPage>,
                        public WTL::CScrollImpl<CWhiteboardPage>,
                        public WTL::CDoubleBufferImpl<CWhiteboardPage>,
                        public CHCTPenImpl,
                        public CBasePage,
                        public DRAW_SHAPE::IMaskInfoDelegate {
 public:
  using ShapePtr = std::shared_ptr<DRAW_SHAPE::CShapeBase>;
  using ShapeList = std::vector<ShapePtr>;

  // Tools and modes.
  enum : int { kDrawingOn = 100, kDrawingOff = -1 };
  enum : int { kSourceMouse = 1, kSourcePen = 8 };
  enum : int { kToolPen = 1, kToolLine = 16, kToolDashed = 17, kToolText = 23, kToolMask = 33, kToolMath = 37 };
  // A cursor id of the pen picture from the resource library, beside the system ids.
  enum : int { kCursorArrow = 32512, kCursorCross = 32515, kCursorPen = -1 };
  // What a page text may name: document pages below this index, and a natural page size up to
  // this many pixels a side (a board is laid out at it).
  static constexpr ULONG kMostDocumentPages = 2000;
  static constexpr int kLargestPageSide = 16384;

  DECLARE_WND_CLASS_EX(L"Tessel.WhiteboardPage", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  CWhiteboardPage();
  ~CWhiteboardPage() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  // Paints the client area (the double-buffer base hands the memory context).
  void DoPaint(HDC dc);

  // CBasePage.
  TiXmlDocument* BuildPageInfo() override;
  void ApplyPageInfo(const std::string& text) override;
  bool IsReady() override;

  // IMaskInfoDelegate.
  void get_page_rect(RECT* rect) override { *rect = page_area_; }
  ULONG get_user_id() override { return GetUser(); }
  bool is_page_owner() override { return IsPresenter(); }

  void SetHandler(KivoShare_Draw::Handler* handler) { handler_ = handler; }
  KivoShare_Draw::Handler* GetHandler() const { return handler_; }

  // Document pages.
  void SetFile(const std::wstring& path);
  bool ShowDocumentPage(int index);
  void Goto(int index);
  int GetPageCount() const;
  int GetCurrentPage() const { return current_page_; }
  const std::vector<std::wstring>& PageImages() const { return page_images_; }

  // Layout.
  void Relayout();
  void SetZoom(float factor);
  void SetFitMode(BYTE mode);
  float GetZoom() const { return zoom_; }
  bool IsFitOn() const { return fit_on_; }
  const RECT& PageArea() const { return page_area_; }
  const RECT& NaturalRect() const { return natural_; }
  POINT ScrollPosition() const { return m_ptOffset; }
  SIZE CanvasSize() const { return m_sizeAll; }

  // Look.
  void SetGrid(bool show) { SetLook(&grid_shown_, show); }
  void SetXAxis(bool show) { SetLook(&x_axis_shown_, show); }
  void SetYAxis(bool show) { SetLook(&y_axis_shown_, show); }
  bool GridShown() const { return grid_shown_; }
  bool XAxisShown() const { return x_axis_shown_; }
  bool YAxisShown() const { return y_axis_shown_; }
  void SetBackgroundColor(COLORREF colour) { background_ = colour; }
  double OriginX() const { return origin_x_; }
  double OriginY() const { return origin_y_; }
  // The origin in canvas pixels.
  POINT OriginPoint() const;
  void SetOrigin(POINT point, bool notify);

  // Shapes.
  void DeleteSelected();
  void UndoLast();
  void ClearPage();
  void SelectAll(bool selected);
  void ShowFrames(bool show);
  // A copy of a document page's list (the current one by default).
  ShapeList Shapes(int page = -1) const;
  ShapePtr FindShape(ULONG id, int page = -1) const;
  // How many document pages have a shape list.
  int ShapePageCount() const;

  // Publishing and the page description.
  void PublishPageInfo(bool whole, const DRAW_SHAPE::CShapeBase* shape);
  std::unique_ptr<TiXmlDocument> BuildPageDocument(bool key, const DRAW_SHAPE::CShapeBase* shape);
  static std::string PrintDocument(const TiXmlDocument& document);
  bool Snapshot(const std::wstring& path);

  // Tools, as the exports arm them.
  void ArmTool(int tool, int math_kind = 0, int text_kind = 1);
  void SetSelectionMode();
  void SetPointerMode();
  void SetInputSource(int source);
  void SetNewShapeColor(COLORREF colour) { color_ = colour; }
  void SetNewShapePenSize(BYTE size) { pen_size_ = size; }
  BYTE NewShapePenSize() const { return pen_size_; }
  COLORREF NewShapeColor() const { return color_; }
  int Tool() const { return tool_; }
  int DrawingMode() const { return drawing_mode_; }
  bool IsSelectionMode() const { return selection_mode_; }
  bool IsPointerMode() const { return pointer_mode_; }
  int InputSource() const { return input_source_; }
  // Stops a drawing in progress and gives the mouse back.
  void StopDrawing();

  // The teacher's pointer.
  RECT PointerRect() { return pointer_.Rect(page_area_); }
  double PointerFractionX() const { return pointer_.FractionX(); }
  double PointerFractionY() const { return pointer_.FractionY(); }

  // CHCTPenImpl: while the input source is the pen device, its strokes as mouse input.
  void OnPenData(const Platform::PenEvent& event) override;

  // Editing state tests and the gallery read.
  bool SelectionBoxActive() const { return box_.active; }
  const RECT& SelectionBox() const { return box_.rect; }
  int SelectionBoxAngle() const { return box_.angle; }
  HWND LabelEditor() const { return label_editor_; }

 private:
  struct SelectionBoxState {
    bool active = false;
    RECT rect{0, 0, 0, 0};
    RECT reference{0, 0, 0, 0};
    int angle = 0;
    bool moving = false;
    bool resizing = false;
    bool rotating = false;
    int handle = 0;
  };
  struct HitRecord {
    ULONG id;
    int kind;
    int sub_kind;
    ULONG part;
  };

  // Window messages.
  void OnCreate();
  void OnSize(int width, int height);
  void OnDestroy();
  LRESULT OnPageChanged(WPARAM publish, LPARAM shape_id);
  void OnPageClosing(WPARAM publish);
  LRESULT OnReload();
  void OnLButtonDown(WPARAM keys, POINT point);
  void OnMouseMove(WPARAM keys, POINT point);
  void OnLButtonUp(WPARAM keys, POINT point);
  void OnLButtonDblClk(POINT point);
  void OnKeyDown(WPARAM key);

  // Painting, in client pixels of an area whose canvas origin lies at -scroll.
  void PaintSequence(HDC dc, const RECT& client, POINT scroll, const RECT& area);
  void PaintGrid(HDC dc, POINT scroll, const RECT& area);
  void PaintAxes(HDC dc, POINT scroll, const RECT& area);
  void PaintSelectionBox(HDC dc, POINT scroll);
  void PaintRubberBand(HDC dc);

  // Editing.
  bool AcceptsMouse(WPARAM keys) const;
  bool InDrawing() const { return drawing_mode_ == kDrawingOn && !selection_mode_ && !pointer_mode_; }
  void BeginShape(POINT point);
  void FinishShape(POINT point);
  bool SnapLine(bool dashed, POINT p1, POINT p2);
  bool FinishTextBoxes(bool suppress);
  int HitHandles(POINT canvas);
  int HitSelectionBox(POINT canvas, int* handle);
  void PublishSelected();
  void SelectionPress(POINT point, POINT canvas);
  void SelectionMove(POINT point, POINT canvas);
  void SelectionRelease(POINT point);
  void DragHandles(POINT point);
  void DragBox(POINT point);
  void DragAxes(POINT point, bool notify);
  void BandMove(POINT point);
  void BandRelease(POINT point);
  void ClearBox();
  void OpenLabelEditor(const RECT& label, const std::wstring& text);
  void ApplyLabelEdits(POINT point);
  bool RecordsHoldLabel() const;
  void Deselect();
  // A system cursor by its number, or the pen picture.
  void ShowCursor(int cursor);

  // The teacher's pointer (PagePen.cpp): its picture loaded when the window is made and freed
  // with it, placed by a press in pointer mode at a canvas point (false when there is no picture
  // to place) and painted last.
  void LoadPointer();
  void FreePointer();
  bool PlacePointer(POINT canvas);
  void DrawPointer(HDC dc, POINT scroll);

  // The page description's reader, by part.
  void ApplyShapes(const class TiXmlElement* page);
  void ApplyContent(const class TiXmlElement* content);
  void ApplyPointer(const class TiXmlElement* rule);

  void SetLook(bool* field, bool show);
  void Post(WPARAM publish, LPARAM shape_id);
  void Send(WPARAM publish, LPARAM shape_id);
  void Repaint();
  void ScrollIntoView(const RECT& rect);
  ShapeList& CurrentList();
  RECT ClientRect() const;

  // Geometry.
  RECT page_area_{0, 0, 0, 0};
  RECT natural_{0, 0, 0, 0};
  float zoom_ = 1.0f;
  BYTE fit_mode_ = 1;
  bool fit_on_ = false;

  // Document.
  std::vector<std::wstring> page_images_;
  int current_page_ = 0;
  std::wstring image_on_show_;

  // Look.
  COLORREF background_ = 0xFFFFFF;
  bool x_axis_shown_ = false;
  bool y_axis_shown_ = false;
  bool grid_shown_ = false;
  double origin_x_ = 0.5;
  double origin_y_ = 0.5;

  // Shapes.
  std::map<int, ShapeList> shapes_;
  ShapePtr drawing_shape_;
  mutable std::recursive_mutex lock_;

  // Tools.
  int input_source_ = kSourceMouse;
  int drawing_mode_ = kDrawingOn;
  int tool_ = kToolPen;
  int math_kind_ = 0;
  int text_kind_ = 1;
  bool selection_mode_ = false;
  bool pointer_mode_ = false;
  COLORREF color_ = 0;
  BYTE pen_size_ = 2;

  // Editing.
  POINT press_{0, 0};
  POINT current_{0, 0};
  bool drawing_ = false;
  bool dragging_origin_ = false;
  bool dragging_x_axis_ = false;
  bool dragging_y_axis_ = false;
  bool handle_drag_[5] = {false, false, false, false, false};  // by kind 1 to 4
  std::vector<HitRecord> hits_;
  SelectionBoxState box_;
  bool band_active_ = false;
  RECT band_{0, 0, 0, 0};
  HWND label_editor_ = nullptr;
  HFONT label_font_ = nullptr;
  std::wstring label_text_;
  HCURSOR pen_cursor_ = nullptr;  // shared, from the resource library

  // The teacher's pointer.
  CTeachersPointer pointer_;

  // Host link.
  KivoShare_Draw::Handler* handler_ = nullptr;
  bool reload_pending_ = true;
};
