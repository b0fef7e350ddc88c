// The notification pop-up, made by its own class: alone with and without caption and link, and
// three stacked at the bottom right of the work area.
#include <vector>

#include "Gallery.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

HWND Notify(const wchar_t* content, const wchar_t* caption, const wchar_t* link) {
  return (new CNotifyWnd)->Create(content, caption, link, 0);
}

HWND Stacked() {
  const std::vector<HWND> three = {Notify(L"Ann is online.", L"Friend online", nullptr),
                                   Notify(L"Bob sent you a file: slides.pdf", L"File", nullptr),
                                   Notify(L"The class \"Physics 2\" starts in ten minutes.", L"Class reminder",
                                          L"http://127.0.0.1/timetable")};
  Gallery::Settle();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT corner{work.right - CNotifyWnd::kWidth - 2 * CNotifyWnd::kRightMargin,
                    work.bottom - 3 * CNotifyWnd::kSlotStep - CNotifyWnd::kRightMargin, work.right, work.bottom};
  HWND area = Gallery::OpenScreenArea(corner, three);
  for (HWND window : three) DestroyWindow(window);
  return area;
}

const bool registered = Gallery::Register({"notify", {
    Gallery::Shown("short", [] { return Notify(L"Ann is online.", L"Friend online", nullptr); }),
    Gallery::Shown("long", [] {
       return Notify(L"The class \"Physics 2\" starts in ten minutes. Join from the meeting list, or open the "
                     L"timetable to see the slides the teacher shared for today and the homework that is due "
                     L"before the next lesson.", L"Class reminder", nullptr);
     }),
    Gallery::Shown("link", [] { return Notify(L"A new version is ready to install.", L"Update", L"http://127.0.0.1/update"); }),
    Gallery::Shown("plain", [] { return Notify(L"The network connection was lost.", nullptr, nullptr); }),
    Gallery::Shown("stacked", Stacked),
    Gallery::Shown("cjk", [] { return Notify(L"李明 已上线。会議は十時に始まります。", L"好友上线", nullptr); }),
}});

}  // namespace
