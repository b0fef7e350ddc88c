// The shared web page as the class sees it: the presenter's address bar with its tools, a
// follower's read-only bar, and the presenter's bar just after a snapshot went to the shared
// pages. The gallery has no screen, so the browser shows no page of its own: its place stays the
// page's background, as in the other web panels.
#include <string>

#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/user/User.h"
#include "ShareGallery.h"
#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

namespace {

const ULONG kTeacher = 7;
const int kWidth = 900, kHeight = 600;
const wchar_t kLesson[] = L"https://lessons.example.org/physics/optics.html";

CMeetShareWebCtrl* Open(bool presenter) {
  Gallery::ActAsMember42();
  static ULONG nextPage = 300;
  ShareCtrlParams params;
  params.pageId = ++nextPage;
  params.shareType = CMeetShareBaseCtrl::kWeb;
  params.creator = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.hostId = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.fileUrl = kLesson;
  params.container = &Gallery::SharedContainer();
  auto* control = dynamic_cast<CMeetShareWebCtrl*>(Gallery::SharedContainer().CreatePageCtrl(params));
  if (!control) return nullptr;
  if (!control->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE)) return nullptr;
  // What the browser reports once it has the page.
  control->OnUrlChanged(kLesson);
  Gallery::Settle();
  return control;
}

HWND Snapshot() {
  CMeetShareWebCtrl* control = Open(true);
  if (!control) return nullptr;
  control->OnSnapshot(L"/tmp/Quarne/42/Temp/cache/0F8E3B52-6C1D-4E0A-9B7F-2D4C6A8E1F30.jpg");
  Gallery::Settle();
  return control->m_hWnd;
}

HWND Shown(bool presenter) {
  CMeetShareWebCtrl* control = Open(presenter);
  return control ? control->m_hWnd : nullptr;
}

const bool registered = Gallery::Register({"share-web", {
    Gallery::Shown("presenter", [] { return Shown(true); }),
    Gallery::Shown("follower", [] { return Shown(false); }),
    Gallery::Shown("after-snapshot", Snapshot),
}});

}  // namespace
