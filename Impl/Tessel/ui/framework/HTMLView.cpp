#include "Tessel/ui/framework/HTMLView.h"

#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Common/TimeDump.h"
#include "Platform/htmlayout/Behavior.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/PageData.h"

namespace htmlayout {

namespace {

const ATL::CWndClassInfo& PageClass() {
  static const ATL::CWndClassInfo info{L"HTML_PAGE", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1,
                                       HTMLayoutClassNameW()};
  return info;
}

std::wstring FirstOf(const dom::element& el, const std::wstring& fallback) {
  std::wstring text = el.attribute("id");
  if (text.empty()) text = el.attribute("name");
  return text.empty() ? fallback : text;
}

}  // namespace

std::wstring GetElementName(HELEMENT he) {
  dom::element el(he);
  if (!el.is_valid()) return L"(no element)";
  const char* tag = el.get_element_type();
  std::wstring tagText;
  for (const char* c = tag ? tag : ""; *c; ++c) tagText += static_cast<wchar_t>(*c);
  return FirstOf(el, tagText);
}

std::wstring GetElementLabel(HELEMENT he) {
  dom::element el(he);
  return FirstOf(el, L"{" + el.text() + L"}");
}

CHTMLViewBase::CHTMLViewBase() : event_handler(HANDLE_ALL) {}

// An owner that drops the object before its window takes the window with it, so that no message
// reaches an object that is gone.
CHTMLViewBase::~CHTMLViewBase() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HWND CHTMLViewBase::Create(HWND parent, const RECT& rect, LPCWSTR title, DWORD style, DWORD exStyle, UINT controlId) {
  return CreateOfClass(PageClass(), parent, rect, title, style, exStyle,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr);
}

BOOL CHTMLViewBase::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      OnCreate(window, wParam, lParam);
      return FALSE;
    case WM_DESTROY:
      detach_window(window);
      result = SendMessageW(window, WM_HTML_PAGE_DESTROYED, 0, 0);
      return FALSE;
    case WM_SIZE:
      if (wParam == 0 && lParam == 0) FitToPage();
      return FALSE;
    case WM_NCHITTEST: {
      const int code = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (!code) return FALSE;
      PostMessageW(GetParent(window), WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), lParam);
      result = 0;
      return TRUE;
    }
    case WM_HTMLCOMMAND:
      return OnHtmlCommand(wParam, reinterpret_cast<const HtmlCommandRecord*>(lParam), result);
    case WM_HTML_PAGE_CREATED:
      result = OnCreatePage();
      return TRUE;
    case WM_HTML_PAGE_DESTROYED:
      result = OnDestoryPage();
      return TRUE;
  }
  return FALSE;
}

void CHTMLViewBase::OnCreate(HWND window, WPARAM wParam, LPARAM lParam) {
  // The engine gets the creation first, so that it is ready for the callback and the page.
  CallWindowProcW(superProc_, window, WM_CREATE, wParam, lParam);
  HTMLayoutSetCallback(window, &NotifyCallback, this);
  attach_window(window);
  LoadPage();
  PostMessageW(window, WM_HTML_PAGE_CREATED, 0, 0);
}

void CHTMLViewBase::LoadPage() {
  const std::wstring file = GetHtmlFile();
  CLibResource* library = GetLibResource();
  if (!library || file.empty()) return;
  const CLibResource::Data page = library->LoadFileResource(file.c_str());
  if (!page) return;
  CTimeDump dump(L"LoadHtml()", L"file:%ls", file.c_str());
  WTL::LoadPageHtml(m_hWnd, static_cast<const BYTE*>(page.bytes), page.size, nullptr);
}

LRESULT CALLBACK CHTMLViewBase::NotifyCallback(UINT message, WPARAM, LPARAM lParam, LPVOID param) {
  if (message != WM_NOTIFY || !lParam) return 0;
  return static_cast<CHTMLViewBase*>(param)->OnHtmlNotify(reinterpret_cast<NMHDR*>(lParam));
}

LRESULT CHTMLViewBase::OnHtmlNotify(NMHDR* header) {
  switch (header->code) {
    case HLN_CREATE_CONTROL:
      return OnCreateControl(reinterpret_cast<LPNMHL_CREATE_CONTROL>(header));
    case HLN_LOAD_DATA:
      return OnLoadData(reinterpret_cast<LPNMHL_LOAD_DATA>(header));
    case HLN_CONTROL_CREATED:
      return OnControlCreated(reinterpret_cast<LPNMHL_CREATE_CONTROL>(header));
    case HLN_DATA_LOADED:
      return OnDataLoaded(reinterpret_cast<LPNMHL_DATA_LOADED>(header));
    case HLN_DOCUMENT_COMPLETE:
      return OnDocumentComplete();
    case HLN_DESTROY_CONTROL:
      return OnDestroyControl(reinterpret_cast<LPNMHL_DESTROY_CONTROL>(header));
    case HLN_ATTACH_BEHAVIOR:
      return OnAttachBehavior(reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(header));
    case HLN_UPDATE_UI:
    case HLN_BEHAVIOR_CHANGED:
    case HLN_DIALOG_CREATED:
    case HLN_DOCUMENT_LOADED:
      return 0;
  }
  return OnUnhandledNotify(header);
}

LRESULT CHTMLViewBase::OnUnhandledNotify(NMHDR* header) {
  HWND parent = m_hWnd ? GetParent(m_hWnd) : nullptr;
  return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

LRESULT CHTMLViewBase::OnLoadData(LPNMHL_LOAD_DATA request) {
  return ServePageData(m_hWnd, request);
}

LRESULT CHTMLViewBase::OnAttachBehavior(LPNMHL_ATTACH_BEHAVIOR request) {
  behavior::handle(request);
  return 0;
}

LRESULT CHTMLViewBase::SendHtmlCommand(HELEMENT element, int code) { return SendHtmlCommandRecord(element, code); }

int CHTMLViewBase::AddNoDragElement(const char* id) {
  dom::element found = GetRootElement().find_first("[id='%s']", id ? id : "");
  if (found.is_valid()) noDrag_.push_back(found);
  return static_cast<int>(noDrag_.size());
}

void CHTMLViewBase::SetBodyAttribute(const char* name, const wchar_t* text) {
  dom::element root = GetRootElement();
  dom::element body = root.find_first("body");
  if (!body.is_valid()) return;
  body.set_attribute(name, text);
  body.update(true);
  root.update(true);
}

void CHTMLViewBase::SetBodyAttribute(const char* name, int value) {
  SetBodyAttribute(name, std::to_wstring(value).c_str());
}

dom::element CHTMLViewBase::GetRootElement() const { return dom::element::root_element(m_hWnd); }

BOOL CHTMLViewBase::PreTranslateMessage(MSG* msg) {
  if ((msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) || msg->wParam != VK_TAB) return FALSE;
  if (!m_hWnd || GetFocus() != m_hWnd) return FALSE;
  SendMessageW(m_hWnd, msg->message, VK_TAB, msg->lParam);
  return TRUE;
}

int CHTMLViewBase::HitTest(int screenX, int screenY) {
  if (noDrag_.empty()) return 0;
  POINT point{screenX, screenY};
  ScreenToClient(m_hWnd, &point);
  for (const dom::element& el : noDrag_) {
    const RECT box = el.get_location(ROOT_RELATIVE | BORDER_BOX);
    if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom) return 0;
  }
  return HTCAPTION;
}

std::wstring CHTMLViewBase::GetSelectValue(HELEMENT select) {
  dom::element el(select);
  dom::element caption = el.find_first("caption");
  if (!caption.is_valid()) return std::wstring();
  const std::wstring shown = caption.text();
  for (dom::element option = el.find_first("option"); option.is_valid(); option = option.next_sibling()) {
    if (option.text() == shown) return option.attribute("value");
  }
  return std::wstring();
}

// A view that has no frame above it has nothing to fit to.
void CHTMLViewBase::FitToPage() {
  HWND parent = GetParent(m_hWnd);
  if (!parent) return;
  RECT client{};
  GetClientRect(parent, &client);
  const int width = client.right - client.left;
  const int height = static_cast<int>(HTMLayoutGetMinHeight(m_hWnd, static_cast<UINT>(width)));
  SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CHTMLViewBase::OnHtmlCommand(WPARAM code, const HtmlCommandRecord* record, LRESULT& result) {
  if (!record) return FALSE;
  if (code == HTMLCMD_COMMAND) {
    dom::element el(record->element);
    RunLinkCommand(el.attribute("command"), el.attribute("url"));
    result = 0;
    return FALSE;  // the concrete view may still handle the id
  }
  if (code != HTMLCMD_BUTTON_CLICK) return FALSE;
  const std::wstring id = record->id;
  HWND parent = GetParent(m_hWnd);
  if (id == L"BTN_MAXIMIZE") {
    PostMessageW(parent, 4008, 0, 0);
  } else if (id == L"BTN_MINIMIZE") {
    PostMessageW(parent, 4007, 0, 0);
  } else if (id == L"BTN_CLOSE") {
    PostMessageW(parent, 4006, 0, 0);
  } else if (id == L"BTN_OPTIONS") {
    SendMessageW(m_hWnd, WM_HTML_OPTIONS, 0, 0);
  } else {
    return FALSE;
  }
  result = 0;
  return TRUE;
}

bool CHTMLViewBase::RunLinkCommand(const std::wstring& command, const std::wstring& url) {
  if (SameTextNoCase(command, L"openapp")) {
    OnOpenApp(url.c_str());
  } else if (SameTextNoCase(command, L"openlink")) {
    OnOpenLink(url.c_str());
  } else if (SameTextNoCase(command, L"popup")) {
    OnPopupLink(url.c_str());
  } else {
    return false;
  }
  return true;
}

}  // namespace htmlayout
