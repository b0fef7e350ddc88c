#include "Tessel/kivoshare_browser/BrowserPage.h"

#include <cwctype>
#include <vector>

#include "Common/PageValues.h"
#include "Platform/gdiplus/GdiPlus.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"

namespace {

const wchar_t kHostClass[] = L"Tessel.BrowserHost";

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* HostClass() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HostProc;
    windowClass.lpszClassName = kHostClass;
    return RegisterClassW(&windowClass) != 0;
  }();
  return registered ? kHostClass : nullptr;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// The encoder whose extensions ("*.JPG;*.JPEG") hold the path's own; false for none.
bool EncoderFor(const std::wstring& path, Gdiplus::CLSID* clsid) {
  const size_t dot = path.rfind(L'.');
  const size_t slash = path.find_last_of(L"/\\");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return false;
  const std::wstring wanted = L"*" + Upper(path.substr(dot));
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0) return false;
  std::vector<Gdiplus::ImageCodecInfo> encoders(count);
  if (Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok) return false;
  for (const Gdiplus::ImageCodecInfo& encoder : encoders) {
    const std::wstring list = Upper(encoder.FilenameExtension ? encoder.FilenameExtension : L"") + L";";
    if (list.find(wanted + L";") != std::wstring::npos) {
      *clsid = encoder.Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

CBrowserPage::~CBrowserPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  Release();
}

HWND CBrowserPage::CreatePageWindow(HWND parent) { return Create(parent, RECT{0, 0, 0, 0}, nullptr, kPageStyle); }

BOOL CBrowserPage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      // Without a browser there is no page: the window is not made.
      result = OnCreate() ? 0 : -1;
      return TRUE;
    case WM_SIZE:
      OnSize();
      result = 0;
      return TRUE;
    case WM_DESTROY:
      Release();
      return FALSE;
    default:
      break;
  }
  if (!OnPageMessage(message, wParam, lParam)) return FALSE;
  result = 0;
  return TRUE;
}

bool CBrowserPage::OnCreate() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  host_ = CreateWindowExW(0, HostClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, m_hWnd,
                          nullptr, nullptr, nullptr);
  if (host_) browser_ = Platform::WebBrowser::Create(host_);
  if (!browser_) {
    Release();
    return false;
  }
  controller_.Connect(browser_.get(), this);
  // Script errors and dialogs of a shared page stay out of the class's way.
  browser_->put_Silent(true);
  return true;
}

void CBrowserPage::OnSize() {
  if (!host_) return;
  if (::GetParent(host_) != m_hWnd) ::SetParent(host_, m_hWnd);
  CoverClientArea(m_hWnd, host_);
}

void CBrowserPage::Release() {
  controller_.Disconnect();
  browser_.reset();
  if (host_ && ::IsWindow(host_)) ::DestroyWindow(host_);
  host_ = nullptr;
}

void CBrowserPage::OnUrlChange(const wchar_t* url) {
  currentUrl_ = url ? url : L"";
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgContentChanged, 1, 0);
}

void CBrowserPage::OpenURL(const std::wstring& url) {
  currentUrl_ = url;
  if (browser_) browser_->Navigate(url);
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgContentChanged, 1, 0);
}

TiXmlDocument* CBrowserPage::BuildPageInfo() {
  std::unique_ptr<TiXmlDocument> document = NewPageInfo(*this, "itcs");
  if (GetStatus() > 0) {
    auto* content = new TiXmlElement("content");
    content->SetAttribute("url", Platform::WideToUtf8(currentUrl_).c_str());
    document->RootElement()->LinkEndChild(content);
  }
  return document.release();
}

void CBrowserPage::ApplyPageInfo(const std::string& text) {
  // The presenter's page is the one the others follow.
  if (GetHost() != 0 && IsPresenter()) return;
  PageInfoReading reading;
  if (!ReadPageInfo(text, &reading) || !reading.content) return;
  const char* url = reading.content->Attribute("url");
  if (!url) return;
  const std::wstring address = Platform::Utf8ToWide(url);
  // A member's page must not open files of this machine or run a script in it.
  if (!IsWebAddress(address)) return;
  OpenURL(address);
}

void CBrowserPage::Snapshot(const std::wstring& path) {
  if (!browser_) return;
  // The whole document is drawn at the page's width; the browser window keeps its size.
  const HBITMAP picture = browser_->SnapshotDocument();
  if (!picture) return;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromHBITMAP(picture, nullptr));
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
  Gdiplus::CLSID encoder{};
  // A picture that could not be written is still reported: the host finds no file.
  if (bitmap && EncoderFor(path, &encoder)) bitmap->Save(path.c_str(), &encoder);
  if (handler_) handler_->OnSnapshot(path.c_str());
}
