// The host control of a shared page as the class sees it: the presenter's document with drawings
// on it, a member's download at 40 %, a failed download with its retry button, and the whiteboard
// page for the chairman (all drawing tools) and for a member (only the view). The gallery reaches
// no file server: the transfers' stages and results are given to the control as its workers give
// them.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "ShareGallery.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace {

const ULONG kTeacher = 7;
const int kWidth = 900, kHeight = 600;
// An address the download worker does not fetch: the control waits for the result the gallery
// gives it.
const wchar_t kLesson[] = L"file:///uploaddatadir/circles.png";

// A lesson sheet of the gallery's own, as the presenter's document.
std::wstring LessonSheet() {
  Gdiplus::Bitmap sheet(700, 900);
  {
    Gdiplus::Graphics g(&sheet);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const Gdiplus::Font heading(L"Noto Serif", 26, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    const Gdiplus::Font body(L"Noto Serif", 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    const Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0x22, 0x22, 0x22));
    g.DrawString(L"Lesson 5: Circles", -1, &heading, Gdiplus::RectF(60, 60, 580, 40), nullptr, &ink);
    const wchar_t* lines[] = {L"The radius is half the diameter.", L"The circumference is two pi times the radius.",
                              L"The area is pi times the radius squared.",
                              L"Exercise: find the area of each circle below."};
    for (int i = 0; i < 4; ++i) {
      g.DrawString(lines[i], -1, &body, Gdiplus::RectF(60, 130.0f + i * 34, 580, 30), nullptr, &ink);
    }
  }
  const char* temp = std::getenv("TMPDIR");
  const std::wstring path = Platform::Utf8ToWide(temp ? temp : "/tmp") + L"/gallery-circles.png";
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  Gdiplus::GetImageEncoders(count, size, encoders.data());
  sheet.Save(path.c_str(), &encoders[0].Clsid);
  return path;
}

void Drag(HWND page, POINT from, POINT to) {
  SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 8; ++step) {
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
  }
  SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// A control of that share type, its window made as the share page makes it; the page id rises so
// each state has a page of its own.
CMeetShareDocCtrl* Open(int type, bool presenter, const std::wstring& url = std::wstring()) {
  Gallery::ActAsMember42();
  static ULONG nextPage = 100;
  ShareCtrlParams params;
  params.pageId = ++nextPage;
  params.shareType = type;
  params.creator = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.hostId = presenter ? Gallery::kMeetingSelf : 0;
  params.fileUrl = url;
  params.container = &Gallery::SharedContainer();
  auto* control = dynamic_cast<CMeetShareDocCtrl*>(Gallery::SharedContainer().CreatePageCtrl(params));
  if (!control) return nullptr;
  if (!control->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE)) return nullptr;
  Gallery::Settle();
  return control;
}

void Deliver(CMeetShareDocCtrl& control, int code, const std::wstring& path) {
  UI::SharePageT<UI::UiData> result;
  result.value1 = static_cast<int>(control.PageId());
  result.code = code;
  result.path = path;
  SendMessageW(control.m_hWnd, result.kType, reinterpret_cast<WPARAM>(static_cast<SmartData::IData*>(&result)), 0);
  Gallery::Settle();
}

HWND DrawnDocument() {
  CMeetShareDocCtrl* control = Open(CMeetShareBaseCtrl::kDocument, true, kLesson);
  if (!control) return nullptr;
  Deliver(*control, 0, LessonSheet());
  HWND page = control->PageWindow();
  if (page && control->Plugin()) {
    control->Plugin()->SelfAdapt(1);
    control->SelectColor(RGB(0xc0, 0x39, 0x2b), false);
    control->SelectLine(CMeetShareDocCtrl::kCircle);
    Drag(page, {330, 250}, {520, 340});
    control->SelectColor(RGB(0x1f, 0x4e, 0x9c), false);
    control->SelectLine(CMeetShareDocCtrl::kSolidLine);
    Drag(page, {110, 210}, {470, 210});
    control->SelectLine(CMeetShareDocCtrl::kRect);
  }
  Gallery::Settle();
  return control->m_hWnd;
}

HWND Downloading() {
  CMeetShareDocCtrl* control = Open(CMeetShareBaseCtrl::kDocument, false, kLesson);
  if (!control) return nullptr;
  SendMessageW(control->m_hWnd, CMeetShareBaseCtrl::kMsgTaskProgress, 4104, 40);
  Gallery::Settle();
  return control->m_hWnd;
}

HWND DownloadFailed() {
  CMeetShareDocCtrl* control = Open(CMeetShareBaseCtrl::kDocument, false, kLesson);
  if (!control) return nullptr;
  Deliver(*control, 4105, std::wstring());
  return control->m_hWnd;
}

HWND Whiteboard(bool chairman) {
  CMeetShareDocCtrl* control = Open(CMeetShareBaseCtrl::kBoard, chairman);
  if (!control) return nullptr;
  HWND page = control->PageWindow();
  if (page && control->Plugin()) {
    control->OnProfileChanged(L"grid", L"true");
    control->SelectColor(RGB(0x27, 0xae, 0x60), false);
    control->SelectLine(CMeetShareDocCtrl::kRect);
    Drag(page, {120, 110}, {360, 280});
    control->SelectLine(CMeetShareDocCtrl::kEllipse);
    Drag(page, {440, 140}, {700, 300});
    control->SelectLine(CMeetShareDocCtrl::kPen);
  }
  Gallery::Settle();
  return control->m_hWnd;
}

const bool registered = Gallery::Register({"share-doc", {
    Gallery::Shown("drawn-document", DrawnDocument),
    Gallery::Shown("download-40", Downloading),
    Gallery::Shown("download-failed", DownloadFailed),
    Gallery::Shown("whiteboard-chairman", [] { return Whiteboard(true); }),
    Gallery::Shown("whiteboard-member", [] { return Whiteboard(false); }),
}});

}  // namespace
