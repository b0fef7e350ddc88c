// The shared slide deck as the class sees it: the presenter on slide 3 of 12 with the slide
// selector open, a member following on the same slide, and the presenter's page before a deck is
// open. The gallery runs no office: the show's window is the office area's own, painting a slide
// picture of the gallery's, taken into the page as the plug-in takes the show in.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/office/SlideWindows.h"
#include "Platform/user/User.h"
#include "ShareGallery.h"
#include "Tessel/ui/meeting/MeetSharePPTCtrl.h"
#include "Platform/user/ChildOfClass.h"

namespace {

using htmlayout::dom::element;

const ULONG kTeacher = 7;
const int kWidth = 900, kHeight = 600;
const int kDeckSlides = 12, kShownSlide = 3;

// The control as it is once the deck shows: twelve slides, the third shown.
class ShowingDeck : public CMeetSharePPTCtrl {
 public:
  using CMeetSharePPTCtrl::CMeetSharePPTCtrl;
  int GetPageCount() override { return kDeckSlides; }
  int GetCurrentPosition() override { return kShownSlide; }
};

// A landscape slide of the gallery's own: a title band, three points and a lens bending two rays,
// written as a PNG file in the temporary folder.
std::wstring SlidePicture() {
  using namespace Gdiplus;
  Bitmap slide(1280, 720);
  {
    Graphics g(&slide);
    g.Clear(Color(255, 255, 255, 255));
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    const SolidBrush band(Color(255, 0x1f, 0x4e, 0x9c));
    g.FillRectangle(&band, 0, 0, 1280, 150);
    const Font title(L"Noto Sans", 54, FontStyleBold, UnitPixel);
    const Font body(L"Noto Sans", 32, FontStyleRegular, UnitPixel);
    const SolidBrush white(Color(255, 255, 255, 255));
    const SolidBrush ink(Color(255, 0x22, 0x2b, 0x36));
    g.DrawString(L"Refraction through a lens", -1, &title, RectF(70, 40, 1140, 80), nullptr, &white);
    const wchar_t* const points[3] = {L"\u2022 Light bends where it enters glass",
                                      L"\u2022 A convex lens gathers parallel rays",
                                      L"\u2022 They meet at the focal point F"};
    for (int i = 0; i < 3; ++i) g.DrawString(points[i], -1, &body, RectF(70, 220.0f + i * 70, 620, 50), nullptr, &ink);
    const SolidBrush glass(Color(255, 0xcf, 0xe4, 0xf7));
    g.FillEllipse(&glass, 930, 200, 70, 400);
    const Pen ray(Color(255, 0xd9, 0x4a, 0x1e), 5);
    g.DrawLine(&ray, 740, 300, 965, 300);
    g.DrawLine(&ray, 965, 300, 1190, 400);
    g.DrawLine(&ray, 740, 500, 965, 500);
    g.DrawLine(&ray, 965, 500, 1190, 400);
    g.DrawString(L"F", -1, &body, RectF(1180, 410, 60, 50), nullptr, &ink);
  }
  const char* temp = std::getenv("TMPDIR");
  const std::wstring path = Platform::Utf8ToWide(temp ? temp : "/tmp") + L"/gallery-slide-3.png";
  UINT count = 0, size = 0;
  GetImageEncodersSize(&count, &size);
  std::vector<ImageCodecInfo> encoders(count);
  GetImageEncoders(count, size, encoders.data());
  slide.Save(path.c_str(), &encoders[0].Clsid);
  return path;
}

// The slide show's window over the page's container, on the shown slide.
void ShowSlide(HWND page) {
  const HWND container = page ? Platform::ChildOfClass(page, L"PPT_AX_CONTAINER") : nullptr;
  if (!container) return;
  auto slides = std::make_shared<Platform::office::ShownSlides>();
  slides->pictures.assign(kDeckSlides, SlidePicture());
  slides->current = kShownSlide;
  const HWND show = Platform::office::CreateSlideShowWindow(slides, L"Optics");
  if (!show) return;
  SetParent(show, container);
  RECT client{};
  GetClientRect(container, &client);
  MoveWindow(show, 0, 0, client.right, client.bottom, TRUE);
  ShowWindow(show, SW_SHOW);
}

CMeetSharePPTCtrl* Open(bool presenter, bool deck) {
  Gallery::ActAsMember42();
  static ULONG nextPage = 500;
  ShareCtrlParams params;
  params.pageId = ++nextPage;
  params.shareType = CMeetShareBaseCtrl::kSlides;
  params.creator = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.hostId = presenter ? Gallery::kMeetingSelf : kTeacher;
  params.container = &Gallery::SharedContainer();
  CMeetSharePPTCtrl* control =
      deck ? new ShowingDeck(&Gallery::SharedContainer()) : new CMeetSharePPTCtrl(&Gallery::SharedContainer());
  // Kept for the gallery's life, as the shared container keeps the controls it makes itself.
  static auto* made = new std::vector<CMeetSharePPTCtrl*>;
  made->push_back(control);
  control->Configure(params);
  if (!control->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE)) return nullptr;
  Gallery::Settle();
  if (deck) {
    ShowSlide(control->PageWindow());
    control->OnPagesChanged();
  }
  Gallery::Settle();
  return control;
}

// The selector's list open under it, as a click opens it, with the page as the screen shows them.
HWND SelectorOpen() {
  CMeetSharePPTCtrl* control = Open(true, true);
  if (!control) return nullptr;
  element select = control->GetRootElement().find_first("[id='CTRL_PAGE_SELECT']");
  if (!select.is_valid()) return nullptr;
  Platform::HtmlDriver::Click(select);
  Gallery::Settle();
  RECT area{};
  GetWindowRect(control->m_hWnd, &area);
  std::vector<HWND> windows{control->m_hWnd};
  for (HWND popup : Platform::Html::EngineOf(control->m_hWnd)->PopupWindows()) {
    RECT rect{};
    GetWindowRect(popup, &rect);
    area = RECT{std::min(area.left, rect.left), std::min(area.top, rect.top), std::max(area.right, rect.right),
                std::max(area.bottom, rect.bottom)};
    windows.push_back(popup);
  }
  const HWND shot = windows.size() > 1 ? Gallery::OpenScreenArea(area, windows) : nullptr;
  // The picture holds what the windows showed: the control and its slide show go.
  DestroyWindow(control->m_hWnd);
  return shot;
}

HWND Shown(bool presenter, bool deck) {
  CMeetSharePPTCtrl* control = Open(presenter, deck);
  return control ? control->m_hWnd : nullptr;
}

const bool registered = Gallery::Register({"share-slides", {
    Gallery::Shown("slide-3-of-12-selector-open", SelectorOpen),
    Gallery::Shown("follower", [] { return Shown(false, true); }),
    Gallery::Shown("before-a-deck", [] { return Shown(true, false); }),
}});

}  // namespace
