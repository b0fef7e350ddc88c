// The slide-cast page by itself, on a meeting client of the gallery's own: the chairman's and a
// member's page before a show; the chairman presenting, his slide show inside the page; a member
// watching the cast in the canvas; and the question before a running presentation application is
// stopped.
#include <cairo.h>

#include <memory>
#include <new>

#include "Common/LanguageTable.h"
#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/ui/meeting/MeetPage_PPTCastShare.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "Tessel/ui/meeting/ShareCtrlFactory.h"

namespace {

using Gallery::kMeetingSelf;
const int kAnn = 7;
const int kMeeting = 5121;
const int kWidth = 720, kHeight = 460;

class CastClient : public MEET::CMeetClient {
 public:
  HWND GetNotifyWindow() override { return page ? page->m_hWnd : nullptr; }
  CMeetPage_PPTCastShare* page = nullptr;
};

void Text(cairo_t* cr, double size, bool bold, double x, double y, const char* text, double r, double g, double b) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}

// A slide of the lesson, drawn to the window's size: a title band, three points and a triangle.
LRESULT CALLBACK SlideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  cairo_t* cr = Platform::PaintContext();
  if (!cr) return 0;
  RECT client{};
  GetClientRect(window, &client);
  const double w = client.right, h = client.bottom, u = h / 100.0;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.12, 0.31, 0.61);
  cairo_rectangle(cr, 0, 0, w, 18 * u);
  cairo_fill(cr);
  Text(cr, 8 * u, true, 6 * u, 12 * u, "Angles of a triangle", 1, 1, 1);
  const char* points[] = {"The three angles add up to 180\xC2\xB0", "An exterior angle equals the two far angles",
                          "A right triangle has one angle of 90\xC2\xB0"};
  for (int i = 0; i < 3; ++i) {
    cairo_set_source_rgb(cr, 0.12, 0.31, 0.61);
    cairo_arc(cr, 8 * u, (34 + i * 14) * u - 1.6 * u, 1.2 * u, 0, 6.2832);
    cairo_fill(cr);
    Text(cr, 4.6 * u, false, 12 * u, (34 + i * 14) * u, points[i], 0.12, 0.16, 0.2);
  }
  cairo_move_to(cr, w - 50 * u, 86 * u);
  cairo_line_to(cr, w - 8 * u, 86 * u);
  cairo_line_to(cr, w - 22 * u, 36 * u);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.85, 0.92, 0.99);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.12, 0.31, 0.61);
  cairo_set_line_width(cr, 0.8 * u);
  cairo_stroke(cr);
  return 0;
}

// The page and the container hand their size on to the one window inside them. The classes are the
// gallery's own: the slide-show plug-in registers the office's names in this process.
LRESULT CALLBACK FillProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    if (HWND inside = GetWindow(window, GW_CHILD)) MoveWindow(inside, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND SlideWindow(HWND parent, int width, int height) {
  static const bool registered = [] {
    WNDCLASSW page{}, container{}, show{};
    page.lpfnWndProc = container.lpfnWndProc = FillProc;
    page.lpszClassName = L"GallerySlidePage";
    container.lpszClassName = L"GallerySlideContainer";
    show.lpfnWndProc = SlideProc;
    show.lpszClassName = L"GallerySlideShow";
    return RegisterClassW(&page) && RegisterClassW(&container) && RegisterClassW(&show);
  }();
  if (!registered) return nullptr;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  return CreateWindowExW(0, L"GallerySlideShow", L"", style, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
}

// The slide-show page as the presentation application fills it: its show in a container, placed
// at a widget of the control's page.
class SlideShowCtrl : public CMeetShareBaseCtrl {
 public:
  explicit SlideShowCtrl(CMeetShareContainer* owner) : CMeetShareBaseCtrl(owner) {}
  std::wstring GetHtmlFile() const override { return L"skinempty.htm"; }
  LRESULT OnCreatePage() override {
    htmlayout::dom::element body = GetRootElement().find_first("body");
    htmlayout::dom::element widget = htmlayout::dom::element::create("widget");
    widget.set_attribute("id", L"GALLERY_SHOW");
    widget.set_attribute("style", L"position: absolute; left: 0; top: 0; right: 0; bottom: 0; display: block");
    body.append(widget);
    body.update();
    return 0;
  }
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override {
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    pageWindow_ = CreateWindowExW(0, L"GallerySlidePage", L"", child, 0, 0, 0, 0, request->inHwndParent, nullptr,
                                  nullptr, nullptr);
    HWND container = CreateWindowExW(0, L"GallerySlideContainer", L"", child, 0, 0, 0, 0, pageWindow_, nullptr, nullptr,
                                     nullptr);
    SlideWindow(container, 0, 0);
    request->outControlHwnd = pageWindow_;
    return 0;
  }
  int GetPageCount() override { return 1; }
  int GetCurrentPosition() override { return 1; }
};

CMeetShareBaseCtrl* MakeSlideShow(CMeetShareContainer* owner) { return new (std::nothrow) SlideShowCtrl(owner); }

enum State { kIdle, kPresenting, kWatching };

HWND CastPage(int chairman, State state) {
  Gallery::ActAsMember42();
  RegisterScreenTools();
  static CastClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.chairmanId = static_cast<uint32_t>(chairman);
  info.meetMode = 4;
  client.SetConnectInfo(info);
  static std::unique_ptr<CMeetPage_PPTCastShare> page;
  page.reset();
  page = std::make_unique<CMeetPage_PPTCastShare>(client);
  client.page = page.get();
  HWND window = page->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE);
  if (!window) return nullptr;
  Gallery::Settle();
  page->SetHost(chairman);
  if (state == kPresenting) {
    SetShareCtrlMaker(CMeetShareBaseCtrl::kSlides, &MakeSlideShow);
    page->AddPage(1798761600, CMeetShareBaseCtrl::kSlides, kMeetingSelf, L"/home/lin/Angles.pptx", L"", "");
    SetShareCtrlMaker(CMeetShareBaseCtrl::kSlides, nullptr);
  } else if (state == kWatching) {
    // What the cast library paints into the canvas: the chairman's slide, scaled to it.
    page->SetBodyAttribute("share", L"start");
    Gallery::Settle();
    HWND sample = SlideWindow(nullptr, 640, 360);
    if (!sample || !GetScreenTools().attachToCanvas(page->CanvasWindow(), sample)) return nullptr;
  }
  Gallery::Settle();
  return window;
}

// The question a native message box asks, drawn on the theme as the box shows it.
HWND StopQuestion() {
  const std::wstring caption = GetLanguageTable().GetText(L"MSGBOX_DEFAULTCAPTION");
  const std::wstring text = GetLanguageTable().GetText(L"MSGBOX_STOPPPT");
  const std::string html =
      "<html><head><link rel=\"stylesheet\" href=\"theme.css\"></head><body style=\"margin:0\">"
      "<div class=\"caption\" style=\"padding:8px 12px; font-weight:bold\" id=\"caption\"></div>"
      "<div style=\"width:360px; padding:14px 18px 18px 54px; white-space:normal; background-image:url(info.png);"
      " background-repeat:no-repeat; background-position:18px 14px; line-height:18px\" id=\"text\"></div>"
      "<div class=\"buttons\"><button role=\"default-button\">OK</button><button>Cancel</button></div>"
      "</body></html>";
  return Gallery::OpenHtml(html, 440, 0, [&](htmlayout::dom::element root) {
    root.find_first("#caption").set_text(caption.c_str());
    root.find_first("#text").set_text(text.c_str());
  });
}

const bool registered = Gallery::Register({"meeting-slidecast", {
    Gallery::Shown("chairman-idle", [] { return CastPage(kMeetingSelf, kIdle); }),
    Gallery::Shown("member-idle", [] { return CastPage(kAnn, kIdle); }),
    Gallery::Shown("presenting", [] { return CastPage(kMeetingSelf, kPresenting); }),
    Gallery::Shown("watching", [] { return CastPage(kAnn, kWatching); }),
    Gallery::Shown("stop-question", StopQuestion),
}});

}  // namespace
