#include "Tessel/kivoshare_ppt/AxContainer.h"

#include <cwchar>

#include "Platform/office/PowerPoint.h"
#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"

using namespace Platform::office;
using Platform::VariantOf;

namespace {

// The member `id` of `of` attached to `into`.
bool Member(COleDispatchDriver& of, DISPID id, COleDispatchDriver& into) {
  VARIANT result;
  VariantInit(&result);
  if (of.GetProperty(id, &result) != S_OK || result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return false;
  }
  into.AttachDispatch(result.pdispVal);
  return true;
}

// The number `id` of `of`, 0 when it cannot be read.
LONG Number(COleDispatchDriver& of, DISPID id) {
  VARIANT result;
  VariantInit(&result);
  const LONG number = of.GetProperty(id, &result) == S_OK && result.vt == VT_I4 ? result.lVal : 0;
  VariantClear(&result);
  return number;
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t found[64] = {};
  GetClassNameW(window, found, 64);
  return wcscasecmp(found, name) == 0;
}

}  // namespace

CAxContainer::~CAxContainer() {
  CloseDeck();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CAxContainer::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_SIZE:
      OnSize();
      result = 0;
      return TRUE;
    case WM_DESTROY:
      // The show's window is a child by now: the deck ends its show before the window goes.
      CloseDeck();
      return FALSE;
    default:
      return FALSE;
  }
}

bool CAxContainer::Open(const std::wstring& file) {
  if (!m_hWnd) return false;
  CloseDeck();
  host_ = std::make_unique<DocObjectHost>(m_hWnd);
  // May ask the user; read, deny write, transacted; ten seconds to bind.
  const BIND_OPTS options{sizeof(BIND_OPTS), BIND_MAYBOTHERUSER, STGM_READ | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED,
                          10000};
  IDispatch* document = nullptr;
  if (host_->Open(file.c_str(), options) != S_OK || host_->ActivateInPlace() != S_OK ||
      host_->GetDocumentDispatch(&document) != S_OK) {
    CloseDeck();
    return false;
  }
  presentation_.AttachDispatch(document);
  if (RunShow()) TakeInShow();
  return true;
}

bool CAxContainer::RunShow() {
  if (!Member(presentation_, kPresentationSlideShowSettings, settings_)) return false;
  settings_.SetProperty(kSettingsShowType, VariantOf(kShowTypeKiosk));
  settings_.SetProperty(kSettingsShowScrollbar, VariantOf(0));
  return settings_.InvokeHelper(kSettingsRun, DISPATCH_METHOD, nullptr) == S_OK;
}

void CAxContainer::TakeInShow() {
  const HWND show = FindWindowW(kSlideShowWindowClass, nullptr);
  if (!show) return;
  // The deck's own windows stay, whatever else was put into the container goes out of sight.
  EnumChildWindows(
      m_hWnd,
      [](HWND child, LPARAM) -> BOOL {
        ::ShowWindow(child, IsClass(child, kDocumentWindowClass) ? SW_SHOW : SW_HIDE);
        return TRUE;
      },
      0);
  SetParent(show, m_hWnd);
  show_ = show;
  OnSize();
  Repaint();
}

void CAxContainer::OnSize() {
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (host_) host_->OnResize(client);
  if (!show_ || !::IsWindow(show_)) return;
  CoverClientArea(m_hWnd, show_);
  ::ShowWindow(show_, SW_SHOW);
}

bool CAxContainer::View(COleDispatchDriver& view) {
  if (!HasDeck()) return false;
  COleDispatchDriver window;
  return Member(presentation_, kPresentationSlideShowWindow, window) && Member(window, kShowWindowView, view);
}

void CAxContainer::Invoke(DISPID step, std::vector<VARIANT> arguments) {
  COleDispatchDriver view;
  if (!View(view)) return;
  // A step the show refuses simply shows no other slide.
  view.InvokeHelper(step, DISPATCH_METHOD, nullptr, std::move(arguments));
  Repaint();
}

void CAxContainer::Repaint() {
  InvalidateRect(m_hWnd, nullptr, TRUE);
  UpdateWindow(m_hWnd);
}

void CAxContainer::First() { Invoke(kViewFirst); }

void CAxContainer::Last() { Invoke(kViewLast); }

void CAxContainer::Next() { Invoke(Position() < SlideCount() ? kViewNext : kViewFirst); }

void CAxContainer::Previous() { Invoke(Position() > 1 ? kViewPrevious : kViewLast); }

void CAxContainer::Goto(LONG slide) {
  if (slide < SlideCount()) {
    Invoke(kViewGotoSlide, {VariantOf(slide), VariantOf(1)});
  } else {
    Invoke(kViewLast);
  }
}

LONG CAxContainer::SlideCount() {
  COleDispatchDriver slides;
  return HasDeck() && Member(presentation_, kPresentationSlides, slides) ? Number(slides, kSlidesCount) : 0;
}

LONG CAxContainer::Position() {
  COleDispatchDriver view;
  return View(view) ? Number(view, kViewCurrentShowPosition) : 0;
}

void CAxContainer::CloseDeck() {
  settings_.ReleaseDispatch();
  presentation_.ReleaseDispatch();
  if (host_) host_->Close();
  host_.reset();
  show_ = nullptr;
}
