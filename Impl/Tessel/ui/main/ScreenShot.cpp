#include "Tessel/ui/main/ScreenShot.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Common/BitmapFiles.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/kernel/Files.h"
#include "Platform/user/Display.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/framework/HTMLSkin.h"

namespace {

const COLORREF kPanelBorder = RGB(51, 153, 204);
const COLORREF kPanelFill = RGB(35, 70, 111);
const COLORREF kSelection = RGB(87, 133, 52);
const int kSquare = 3;  // half the side of a handle's grip
const int kJpegQuality = 80;

struct Line {
  int state;
  const wchar_t* key;
  int y;
};
const Line kTipLines[] = {
    {CScreenShot::kNone, L"SCREENSHOT_TEXT_NORMAL_LINE1", 50},
    {CScreenShot::kNone, L"SCREENSHOT_TEXT_NORMAL_LINE2", 70},
    {CScreenShot::kSelecting, L"SCREENSHOT_TEXT_DOWN_LINE1", 50},
    {CScreenShot::kSelecting, L"SCREENSHOT_TEXT_DOWN_LINE2", 70},
    {CScreenShot::kSelected, L"SCREENSHOT_TEXT_UP_LINE1", 50},
    {CScreenShot::kSelected, L"SCREENSHOT_TEXT_UP_LINE2", 70},
    {CScreenShot::kSelected, L"SCREENSHOT_TEXT_UP_LINE3", 90},
};

bool InSquare(int x, int y, int px, int py) {
  return x >= px - kSquare && x < px + kSquare && y >= py - kSquare && y < py + kSquare;
}

bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// A name of its own for the picture, both its .bmp and its .jpg created here and now so that no
// earlier picture is written over: "<base>" in the user's own screenshot folder, empty when none
// can be made.
bool CreateNew(const std::wstring& path) {
  FILE* file = _wfopen(path.c_str(), L"wbx");
  if (!file) return false;
  fclose(file);
  return true;
}

std::wstring NewPictureBase() {
  std::wstring base = MakeTempFilePath(L"screenshots");
  if (base.size() <= 4) return std::wstring();
  CreateFolderPath(base.substr(0, base.find_last_of(L"/\\") + 1).c_str());
  base.resize(base.size() - 4);  // ".tmp"
  for (int n = 0; n < 100; ++n) {
    const std::wstring candidate = base + (n ? L"-" + std::to_wstring(n) : L"");
    if (!CreateNew(candidate + L".jpg")) continue;
    if (CreateNew(candidate + L".bmp")) return candidate;
    DeleteFileW((candidate + L".jpg").c_str());
  }
  return std::wstring();
}

}  // namespace

CScreenShot::~CScreenShot() {
  if (font_) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
  if (sizing_) DestroyCursor(sizing_);
  if (panelPicture_) DeleteObject(reinterpret_cast<HGDIOBJ>(panelPicture_));
  if (snapshotDc_) {
    SelectObject(snapshotDc_, previousBitmap_);
    DeleteDC(snapshotDc_);
  }
  if (snapshot_) DeleteObject(reinterpret_cast<HGDIOBJ>(snapshot_));
}

HWND CScreenShot::Create(HWND frame) {
  frame_ = frame;
  // The frozen picture must not show the frame that asked: it is taken once the X server has
  // taken the frame off the screen, not after a guess of how long that takes.
  if (::IsWindow(frame)) {
    SendMessageW(frame, htmlayout::WM_FRAME_HIDE, 0, 0);
    Platform::user::WaitUntilOffScreen(frame);
  }
  return CWindowImpl<CScreenShot>::Create(nullptr, RECT{0, 0, 1, 1}, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
}

RECT CScreenShot::GetSelectRect() const {
  return RECT{std::min(x1_, x2_), std::min(y1_, y2_), std::max(x1_, x2_), std::max(y1_, y2_)};
}

int CScreenShot::HitTest(int x, int y) const {
  const RECT s = GetSelectRect();
  const int mx = (s.left + s.right) / 2, my = (s.top + s.bottom) / 2;
  const struct {
    int px, py, zone;
  } handles[] = {{s.left, s.top, 1},  {s.right, s.top, 3}, {s.right, s.bottom, 8}, {s.left, s.bottom, 6},
                 {s.left, my, 4},     {s.right, my, 5},    {mx, s.top, 2},         {mx, s.bottom, 7}};
  for (const auto& h : handles) {
    if (InSquare(x, y, h.px, h.py)) return h.zone;
  }
  if (!Inside(x, y, s.left - kSquare, s.top - kSquare, s.right + kSquare, s.bottom + kSquare)) return kNothing;
  // A thin selection has no inner area: anywhere on it moves it.
  if (s.right - s.left <= 2 * kSquare || s.bottom - s.top <= 2 * kSquare) return kMove;
  if (Inside(x, y, s.left + kSquare, s.top + kSquare, s.right - kSquare, s.bottom - kSquare)) return kNothing;
  return kMove;
}

BOOL CScreenShot::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return FALSE;
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  result = 0;
  switch (message) {
    case WM_CREATE:
      CaptureScreen();
      return TRUE;
    case WM_DESTROY:
      if (::IsWindow(frame_)) SendMessageW(frame_, htmlayout::WM_FRAME_TOFRONT, 0, 0);
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    case WM_SETCURSOR:
      // Over the picture the sizing cursor; elsewhere the cursor is left as it is.
      if (LOWORD(lParam) != HTCLIENT) {
        result = FALSE;
        return TRUE;
      }
      SetCursor(sizing_);
      result = TRUE;
      return TRUE;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) OnCancel();
      return TRUE;
    case WM_RBUTTONDOWN:
      OnCancel();
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLButtonDown(x, y);
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp(x, y);
      return TRUE;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(x, y);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(x, y);
      return TRUE;
  }
  (void)window;
  return FALSE;
}

// The picture is taken once: the person cuts from this frozen copy.
void CScreenShot::CaptureScreen() {
  HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  width_ = GetDeviceCaps(display, HORZRES);
  height_ = GetDeviceCaps(display, VERTRES);
  snapshotDc_ = CreateCompatibleDC(display);
  snapshot_ = CreateCompatibleBitmap(display, width_, height_);
  previousBitmap_ = SelectObject(snapshotDc_, reinterpret_cast<HGDIOBJ>(snapshot_));
  BitBlt(snapshotDc_, 0, 0, width_, height_, display, 0, 0, SRCCOPY);
  DeleteDC(display);
  panelA_ = RECT{5, 5, 5 + kPanelWidth, kPanelBottom};
  panelB_ = RECT{width_ - 5 - kPanelWidth, 5, width_ - 5, kPanelBottom};
  panel_ = panelA_;
  MoveWindow(m_hWnd, 0, 0, width_, height_, FALSE);
  state_ = kNone;
  font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 2, 0, 0x22, L"宋体");
  CLibResource* library = GetLibResource();
  // A null module is the program's own.
  HMODULE resources = library ? library->GetModule() : nullptr;
  sizing_ = static_cast<HCURSOR>(LoadImageW(resources, L"SIZING", IMAGE_CURSOR, 0, 0, 0));
  panelPicture_ = static_cast<HBITMAP>(LoadImageW(resources, L"BK_SCREENCAPTURE", IMAGE_BITMAP, 0, 0, 0));
}

void CScreenShot::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width_, height_);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  BitBlt(memory, 0, 0, width_, height_, snapshotDc_, 0, 0, SRCCOPY);
  DrawPanel(memory);
  DrawTipText(memory);
  DrawSelection(memory);
  BitBlt(dc, 0, 0, width_, height_, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  EndPaint(m_hWnd, &paint);
}

// The panel's picture tiles from its top left; without the picture a plain fill of its colour.
void CScreenShot::DrawPanel(HDC dc) const {
  HBRUSH fill = panelPicture_ ? CreatePatternBrush(panelPicture_) : CreateSolidBrush(kPanelFill);
  HPEN pen = CreatePen(PS_SOLID, 1, kPanelBorder);
  HGDIOBJ previousBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(fill));
  HGDIOBJ previousPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
  POINT origin{};
  SetBrushOrgEx(dc, panel_.left, panel_.top, &origin);
  Rectangle(dc, panel_.left, panel_.top, panel_.right, panel_.bottom);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  DeleteObject(reinterpret_cast<HGDIOBJ>(fill));
}

void CScreenShot::DrawTipText(HDC dc) const {
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(font_));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  for (const Line& line : kTipLines) {
    if (line.state != state_) continue;
    const std::wstring text = GetLanguageTable().GetText(line.key);
    TextOutW(dc, panel_.left + 10, panel_.top + line.y, text.c_str(), static_cast<int>(text.size()));
  }
  SelectObject(dc, previous);
}

void CScreenShot::DrawSelection(HDC dc) const {
  if (state_ == kNone) return;
  const RECT s = GetSelectRect();
  HPEN pen = CreatePen(PS_SOLID, 1, kSelection);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
  MoveToEx(dc, s.left, s.top, nullptr);
  LineTo(dc, s.right, s.top);
  LineTo(dc, s.right, s.bottom);
  LineTo(dc, s.left, s.bottom);
  LineTo(dc, s.left, s.top);
  SelectObject(dc, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
  HBRUSH brush = CreateSolidBrush(kSelection);
  const int mx = (s.left + s.right) / 2, my = (s.top + s.bottom) / 2;
  const POINT handles[] = {{s.left, s.top}, {mx, s.top},       {s.right, s.top}, {s.left, my},
                           {s.right, my},   {s.left, s.bottom}, {mx, s.bottom},   {s.right, s.bottom}};
  for (const POINT& p : handles) {
    const RECT square{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    FillRect(dc, &square, brush);
  }
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void CScreenShot::OnMouseMove(int x, int y) {
  const int dx = x - lastX_, dy = y - lastY_;
  lastX_ = x;
  lastY_ = y;
  const POINT point{x, y};
  if (PtInRect(&panelA_, point)) {
    panel_ = panelB_;
  } else if (PtInRect(&panelB_, point)) {
    panel_ = panelA_;
  }
  if (buttonDown_) {
    if (state_ == kSelecting) {
      x2_ = x;
      y2_ = y;
    }
    if (zone_ == kMove) {
      x1_ += dx;
      x2_ += dx;
      y1_ += dy;
      y2_ += dy;
    } else {
      Resize(x, y);
    }
  } else {
    zone_ = state_ == kSelected ? HitTest(x, y) : kNothing;
  }
  InvalidateRect(m_hWnd, nullptr, FALSE);
}

// A handle moves its edges, never past the opposite ones.
void CScreenShot::Resize(int x, int y) {
  const bool left = zone_ == 1 || zone_ == 4 || zone_ == 6;
  const bool right = zone_ == 3 || zone_ == 5 || zone_ == 8;
  const bool top = zone_ == 1 || zone_ == 2 || zone_ == 3;
  const bool bottom = zone_ == 6 || zone_ == 7 || zone_ == 8;
  if (left && x < x2_) x1_ = x;
  if (right && x > x1_) x2_ = x;
  if (top && y < y2_) y1_ = y;
  if (bottom && y > y1_) y2_ = y;
}

void CScreenShot::OnLButtonDown(int x, int y) {
  lastX_ = x;
  lastY_ = y;
  buttonDown_ = true;
  if (state_ == kNone) {
    state_ = kSelecting;
    x1_ = x2_ = x;
    y1_ = y2_ = y;
    return;
  }
  if (state_ == kSelected) {
    const RECT s = GetSelectRect();
    x1_ = s.left;
    y1_ = s.top;
    x2_ = s.right;
    y2_ = s.bottom;
  }
  InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CScreenShot::OnLButtonUp(int x, int y) {
  buttonDown_ = false;
  if (state_ == kSelecting) {
    x2_ = x;
    y2_ = y;
    state_ = kSelected;
  }
  InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CScreenShot::OnLButtonDblClk(int x, int y) {
  const RECT s = GetSelectRect();
  const POINT point{x, y};
  if (!PtInRect(&s, point)) return;
  SaveSelection(s);
  ::DestroyWindow(m_hWnd);
}

void CScreenShot::OnCancel() {
  if (state_ == kNone) {
    ::DestroyWindow(m_hWnd);
    return;
  }
  state_ = kNone;
  InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The picture is written as a .bmp and made a JPEG from it; the .bmp stays only when the JPEG
// cannot be written, so no copy of the screen is left behind.
void CScreenShot::SaveSelection(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(snapshotDc_);
  HBITMAP bitmap = CreateCompatibleBitmap(snapshotDc_, width, height);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  BitBlt(memory, 0, 0, width, height, snapshotDc_, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  const std::wstring base = NewPictureBase();
  const std::wstring bmp = base + L".bmp";
  std::wstring path = base + L".jpg";
  const bool written = !base.empty() && FillBitmapInfoFromHandle(bitmap, header) &&
                       SaveBitmapToFile(bmp.c_str(), header, bitmap, memory);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  if (!written) {
    if (!base.empty()) {
      DeleteFileW(bmp.c_str());
      DeleteFileW(path.c_str());
    }
    return;
  }
  CxImage image(bmp.c_str(), CXIMAGE_FORMAT_BMP);
  if (image.IsValid() && !image.IsGrayScale()) image.IncreaseBpp(24);
  image.SetJpegQuality(kJpegQuality);
  if (image.IsValid() && image.Save(path.c_str(), CXIMAGE_FORMAT_JPG)) {
    DeleteFileW(bmp.c_str());
  } else {
    DeleteFileW(path.c_str());
    path = bmp;
  }
  auto event = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  event->path = path;
  event->name = path.substr(path.find_last_of(L"/\\") + 1);
  Tessel::Instance()->PostData(frame_, event);
}
