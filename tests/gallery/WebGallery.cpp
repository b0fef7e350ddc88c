// The web window in its frame, driven by what its browser reports: loading, with a loaded page's
// title, with a status text, and with its command bar. The gallery has no screen, so the browser
// shows no page of its own: the area stays the page's background.
#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/WebView.h"

namespace {

HWND Web(int commandBar, LONG progress, const wchar_t* title, const wchar_t* status) {
  HWND frame = CWebFrame::OpenFrame(nullptr, 0, commandBar, L"http://127.0.0.1/course.htm", SW_SHOW);
  if (!frame) return nullptr;
  HWND view = GetWindow(frame, GW_CHILD);
  SendMessageW(view, NVWebCtrl::kMsgProgress, static_cast<WPARAM>(progress), 100);
  if (progress >= 100) SendMessageW(view, NVWebCtrl::kMsgNavigateComplete, 0, 0);
  if (title) SendMessageW(view, NVWebCtrl::kMsgTitle, reinterpret_cast<WPARAM>(title), 0);
  if (status) SendMessageW(view, NVWebCtrl::kMsgStatusText, reinterpret_cast<WPARAM>(status), 0);
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"web", {
    Gallery::Shown("loading", [] { return Web(0, 30, nullptr, L"Connecting to 127.0.0.1…"); }),
    Gallery::Shown("page", [] { return Web(0, 100, L"Course catalogue", nullptr); }),
    Gallery::Shown("status", [] { return Web(0, 100, L"Course catalogue", L"Done"); }),
    Gallery::Shown("cmdbar", [] { return Web(1, 100, L"Course catalogue", nullptr); }),
}});

}  // namespace
