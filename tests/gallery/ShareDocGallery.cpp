// The host control of a shared page as the class sees it: the presenter's document with drawings
// on it, a member's download at 40 %, a failed download with its retry button, and the whiteboard
// page for the chairman (all drawing tools) and for a member (only the view). The gallery reaches
// no file server: the transfers' stages and results are given to the control as its workers give
// them.
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "LessonSheet.h"
#include "MeetingUser.h"
#include "Platform/user/User.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace {

const ULONG kTeacher = 7;
const int kWidth = 900, kHeight = 600;
// An address the download worker does not fetch: the control waits for the result the gallery
// gives it.
const wchar_t kLesson[] = L"file:///uploaddatadir/circles.png";

// A share page's container without a meeting: nothing it sends goes anywhere.
class Container : public CMeetShareContainer {
 public:
  HWND GetHostWindow() override { return nullptr; }
  CMeetShareBaseCtrl* AddPage(ULONG, int, ULONG, const std::wstring&, const std::wstring&,
                              const std::string&) override {
    return nullptr;
  }
  void RemovePage(ULONG) override {}
};

Container& Shared() {
  static Container* container = new Container;
  return *container;
}

std::wstring Circles() {
  const wchar_t* const lines[4] = {L"The radius is half the diameter.", L"The circumference is two pi times the radius.",
                                   L"The area is pi times the radius squared.",
                                   L"Exercise: find the area of each circle below."};
  return Gallery::LessonSheet(L"Lesson 5: Circles", lines, L"gallery-circles.png");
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
  params.container = &Shared();
  auto* control = dynamic_cast<CMeetShareDocCtrl*>(Shared().CreatePageCtrl(params));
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
  Deliver(*control, 0, Circles());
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
    control->SelectLine(CMeetShareDocCtrl::kCircle);
    Drag(page, {460, 130}, {640, 310});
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
