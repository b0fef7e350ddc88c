#include "Updrift/MainFrame.h"

#include <cwchar>

#include "Common/WindowEdges.h"
#include "Platform/gdi/Regions.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowShape.h"
#include "Updrift/TrayIconWnd.h"

namespace Updrift {

namespace {

using htmlayout::dom::element;

const wchar_t kPage[] = L"res:main.htm";
const int kEdge = 10;  // the strips along the edges that size the window

// The elements the page keeps the mouse for.
const char* const kClientElements[] = {"window_close", "update_state", "progress_total", "progress_current"};

bool Inside(const RECT& box, int x, int y) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }

}  // namespace

bool FindOwnResource(const std::wstring& address, const BYTE*& bytes, DWORD& size) {
  if (address.compare(0, 4, L"res:") != 0) return false;
  std::wstring name = address.substr(4);
  std::wstring type;
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) {
    type = name.substr(dot + 1);
    name.erase(dot);
  }
  const bool html = type.empty() || type == L"htm" || type == L"html";
  HRSRC found = FindResourceW(nullptr, name.c_str(), html ? RT_HTML : type.c_str());
  if (!found) return false;
  bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  size = SizeofResource(nullptr, found);
  return bytes != nullptr;
}

CMainFrame::CMainFrame(const CLanguageTable& texts, const UpdateOrder* order, const UpdateSettings& settings)
    : htmlayout::event_handler(HANDLE_ALL), texts_(texts), order_(order ? new UpdateOrder(*order) : nullptr),
      settings_(settings) {}

CMainFrame::~CMainFrame() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HWND CMainFrame::Create() { return ATL::CWindowImpl<CMainFrame, ATL::CWindow, MainFrameTraits>::Create(nullptr, RECT{0, 0, kWidth, kHeight}); }

LRESULT CALLBACK CMainFrame::HostCallback(UINT message, WPARAM, LPARAM lParam, LPVOID) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message != WM_NOTIFY || !header || header->code != HLN_LOAD_DATA) return 0;
  auto* request = reinterpret_cast<LPNMHL_LOAD_DATA>(header);
  const BYTE* bytes = nullptr;
  DWORD size = 0;
  if (request->uri && FindOwnResource(request->uri, bytes, size))
    HTMLayoutDataReady(header->hwndFrom, request->uri, const_cast<LPBYTE>(bytes), size);
  return LOAD_OK;  // what is no resource of ours the engine reads as a file
}

BOOL CMainFrame::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  if (OnOwnMessage(message, wParam, lParam, result)) return TRUE;
  BOOL handled = FALSE;
  result = HTMLayoutProcND(window, message, wParam, lParam, &handled);
  if (handled) return TRUE;
  result = 0;
  return OnLeftByEngine(message, wParam, lParam, result);
}

// What the engine never sees: the update's messages, the size, the commands and the timer.
BOOL CMainFrame::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
  switch (message) {
    case kMsgTotalProgress:
      OnTotalProgress(wParam, lParam);
      return TRUE;
    case kMsgFileProgress:
      OnFileProgress(static_cast<int>(wParam), reinterpret_cast<const FileProgress*>(lParam));
      return TRUE;
    case kMsgDownloaded:
      PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      return TRUE;
    case kMsgApplied:
      SetStatus(Text(L"IDT_TITLE_UPDATECOMPLETE"));
      PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      return TRUE;
    case kMsgFailed:
      OnFailure(static_cast<int>(wParam));
      return TRUE;
    case WM_SIZE: {
      // Rounded corners over the client area.
      HTMLayoutProcND(m_hWnd, message, wParam, lParam, nullptr);
      RECT client{};
      GetClientRect(m_hWnd, &client);
      SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, 2, 2), TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == TrayIconWnd::kCmdExit) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
      return TRUE;
    case WM_TIMER:
      if (wParam != kStatusTimer) return FALSE;
      OnStatusTimer();
      return TRUE;
  }
  return FALSE;
}

BOOL CMainFrame::OnLeftByEngine(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      limits->ptMinTrackSize = POINT{kWidth, kHeight};
      limits->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
      limits->ptMaxPosition = POINT{0, 0};
      return TRUE;
    }
    case WM_NCHITTEST:
      if (IsZoomed(m_hWnd)) return FALSE;
      result = OnHitTest(lParam);
      return TRUE;
  }
  return FALSE;
}

void CMainFrame::OnCreate() {
  HTMLayoutSetCallback(m_hWnd, &HostCallback, this);
  attach_window(m_hWnd);
  if (auto* loop = WTL::CAppModule().GetMessageLoop()) {
    loop->AddMessageFilter(this);
    loop->AddIdleHandler(this);
  }
  const BYTE* page = nullptr;
  DWORD size = 0;
  // Without its page the window stays hidden and empty, and nothing is updated.
  if (!FindOwnResource(kPage, page, size) || !WTL::LoadPageHtml(m_hWnd, page, size, kPage)) return;
  const std::wstring caption = Text(L"IDT_TITLE_APP");
  if (element::root_element(m_hWnd).find_first("[id='window_caption']").is_valid() && !caption.empty())
    SetCaption(caption);
  for (const auto& label : {std::make_pair("label_total", L"IDT_TEXT_TOTAL"), std::make_pair("label_current", L"IDT_TEXT_CURRENT")}) {
    const std::wstring text = Text(label.second);
    if (text != label.second) SetElementText(label.first, text);
  }
  Centre();
  SetStatus(Text(L"IDT_TITLE_INITIAL"));
  SetTimer(m_hWnd, kStatusTimer, kStatusPeriodMs, nullptr);
  if (order_) StartUpdate();
  tray_ = std::make_shared<TrayIconWnd>(m_hWnd, texts_);
  tray_->SetTip(caption);
}

void CMainFrame::OnDestroy() {
  KillTimer(m_hWnd, kStatusTimer);
  if (auto* loop = WTL::CAppModule().GetMessageLoop()) {
    loop->RemoveMessageFilter(this);
    loop->RemoveIdleHandler(this);
  }
  detach_window(m_hWnd);
  // The servers stop waiting for their files; their owner joins them.
  for (const auto& server : servers_) server->RequestStop();
  tray_.reset();
  PostQuitMessage(1);
}

bool CMainFrame::StopServers(DWORD timeoutMs) {
  bool stopped = true;
  for (const auto& server : servers_) stopped = server->Thread::Stop(timeoutMs) && stopped;
  return stopped;
}

void CMainFrame::Centre() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT own{};
  GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  MoveWindow(m_hWnd, work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
             width, height, TRUE);
}

BOOL CMainFrame::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd != BUTTON_CLICK) return FALSE;
  return CallNative(element(params.heTarget).attribute("id")) ? TRUE : FALSE;
}

bool CMainFrame::CallNative(const std::wstring& name) {
  if (name == L"window_minimize") {
    ShowWindow(m_hWnd, SW_MINIMIZE);
  } else if (name == L"window_maximize") {
    ShowWindow(m_hWnd, IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE);
    InvalidateRect(m_hWnd, nullptr, TRUE);
  } else if (name == L"window_close") {
    ShowWindow(m_hWnd, SW_HIDE);
  } else if (name != L"DEBUG_TRACE") {
    return false;
  }
  return true;
}

bool CMainFrame::HitTestInClient(int x, int y) const {
  const element root = element::root_element(m_hWnd);
  for (const char* id : kClientElements) {
    const element part = root.find_first("[id='%s']", id);
    if (part.is_valid() && Inside(part.get_location(ROOT_RELATIVE | BORDER_BOX), x, y)) return true;
  }
  return false;
}

// Corners and edges size the window, the page's own elements take the mouse, the rest moves it.
LRESULT CMainFrame::OnHitTest(LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(m_hWnd, &at);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  const int edge = EdgeHitCode(client, at, kEdge);
  if (edge != HTCLIENT) return edge;
  return HitTestInClient(at.x - client.left, at.y - client.top) ? HTCLIENT : HTCAPTION;
}

std::wstring CMainFrame::ElementText(const char* id) const {
  return element::root_element(m_hWnd).find_first("[id='%s']", id).text();
}

std::wstring CMainFrame::ElementAttribute(const char* id, const char* name) const {
  return element::root_element(m_hWnd).find_first("[id='%s']", id).attribute(name);
}

void CMainFrame::SetElementText(const char* id, const std::wstring& text) {
  element part = element::root_element(m_hWnd).find_first("[id='%s']", id);
  if (!part.is_valid()) return;
  part.set_text(text);
  part.set_attribute("title", text.c_str());
  part.update();
}

void CMainFrame::SetStatus(const std::wstring& text) {
  status_ = text;
  SetElementText("update_state", text);
}

void CMainFrame::ShowFailureText(const std::wstring& text) {
  SetStatus(text);
  element status = element::root_element(m_hWnd).find_first("[id='update_state']");
  if (!status.is_valid()) return;
  status.set_attribute("class", L"error");
  status.update();
}

void CMainFrame::SetBar(const char* id, int percent) {
  element bar = element::root_element(m_hWnd).find_first("[id='%s']", id);
  if (!bar.is_valid()) return;
  const std::wstring value = std::to_wstring(percent);
  bar.set_attribute("value", value.c_str());
  element fill = bar.find_first(".fill");
  const std::wstring width = std::to_wstring(percent < 0 ? 0 : percent > 100 ? 100 : percent) + L"%";
  if (fill.is_valid()) fill.set_style_attribute("width", width.c_str());
  bar.update();
}

void CMainFrame::SetCaption(const std::wstring& caption) {
  SetWindowTextW(m_hWnd, caption.c_str());
  element title = element::root_element(m_hWnd).find_first("[id='window_caption']");
  if (title.is_valid()) {
    title.set_text(caption);
    title.update();
  }
  if (tray_) tray_->SetTip(caption);
}

}  // namespace Updrift
