// The notification pop-up, made by its own class.
#include "Gallery.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

HWND Notify(const wchar_t* content, const wchar_t* caption, const wchar_t* link) {
  return (new CNotifyWnd)->Create(content, caption, link, 0);
}

const bool registered = Gallery::Register({"notify", {
    Gallery::Shown("short", [] { return Notify(L"Ann is online.", L"Friend online", nullptr); }),
    Gallery::Shown("long", [] {
       return Notify(L"The class \"Physics 2\" starts in ten minutes. Join from the meeting list, or open the "
                     L"timetable to see the slides the teacher shared for today and the homework that is due "
                     L"before the next lesson.", L"Class reminder", nullptr);
     }),
    Gallery::Shown("link", [] { return Notify(L"A new version is ready to install.", L"Update", L"http://127.0.0.1/update"); }),
    Gallery::Shown("cjk", [] { return Notify(L"李明 已上线。会議は十時に始まります。", L"好友上线", nullptr); }),
}});

}  // namespace
