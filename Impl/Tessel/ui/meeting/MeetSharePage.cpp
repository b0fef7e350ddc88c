#include "Tessel/ui/meeting/MeetSharePage.h"

#include <cwchar>
#include <vector>

#include "Common/Compress.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Sync.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetSeats.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

using htmlayout::dom::element;

namespace {

// The leading digits of "page_id"; 0 without any.
ULONG PageIdOf(const element& e) {
  const std::wstring text = e.attribute("page_id");
  return text.empty() ? 0 : static_cast<ULONG>(std::wcstoul(text.c_str(), nullptr, 10));
}

// Pages whose address names a file that members fetch; a web page's address is the plug-in's.
bool IsFilePage(int type) { return type != CMeetShareBaseCtrl::kBoard && type != CMeetShareBaseCtrl::kWeb; }

}  // namespace

CMeetSharePage::CMeetSharePage(MEET::CMeetClient& client, int listKind, const wchar_t* cacheName)
    : CMeetPage(client), listKind_(listKind), cacheName_(cacheName) {
  Register();
}

CMeetSharePage::~CMeetSharePage() {
  Unregister();
  CloseAllPageCtrls();
}

BOOL CMeetSharePage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId) {
  if (CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || window != m_hWnd || message != WM_TIMER || wParam != kPageTimer) return FALSE;
  OnPageTimer();
  result = 0;
  return TRUE;
}

LRESULT CMeetSharePage::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const element widget(request->helement);
  if (widget.attribute("type") != L"control") return 0;
  CMeetShareBaseCtrl* control = FindPageCtrl(PageIdOf(widget));
  if (!control) return 0;
  if (!control->m_hWnd) control->Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, kViewStyle, 0);
  if (control->m_hWnd) request->outControlHwnd = control->m_hWnd;
  return 0;
}

LRESULT CMeetSharePage::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  ClosePageCtrl(notice->inoutControlHwnd);
  notice->inoutControlHwnd = nullptr;
  return 0;
}

LRESULT CMeetSharePage::OnDocumentComplete() {
  tabs_.BindStrip(GetRootElement());
  ShowRights();
  return CMeetPage::OnDocumentComplete();
}

LRESULT CMeetSharePage::OnDestoryPage() {
  ::KillTimer(m_hWnd, kPageTimer);
  CloseAllPageCtrls();
  return 0;
}

int CMeetSharePage::OnButtonClick(HELEMENT target) {
  const element clicked(target);
  const ULONG id = PageIdOf(clicked);
  if (clicked.attribute("name") == L"_close" && id != 0 && MayClosePages()) {
    const std::wstring text = GetLanguageTable().GetText(L"MSGBOX_MEET_CLOSEPAGE");
    if (CTools::MsgBox(m_hWnd, text.c_str(), nullptr, MB_OKCANCEL) == IDOK) RemovePage(id);
  }
  return CMeetPage::OnButtonClick(target);
}

int CMeetSharePage::OnElementExpanded(HELEMENT target, BOOL expanded) {
  const element tab(target);
  if (expanded && IsChairman(Self()) && tab.get_attribute("page_id")) {
    SetSelectionChanged(PageIdOf(tab) != static_cast<ULONG>(CurrentPage()));
  }
  return CMeetPage::OnElementExpanded(target, expanded);
}

int CMeetSharePage::SavePageState(std::string& out) {
  SavePages(SelectedPageId(), out, true);
  return static_cast<int>(out.size());
}

void CMeetSharePage::SendPages(ULONG targetUser, const std::string& text) {
  std::vector<BYTE> block;
  const int length = CompressBuffer(text.data(), static_cast<int>(text.size()), block);
  if (length <= 0) return;
  PageListRecord record;
  record.value = listKind_;
  record.data.assign(block.begin(), block.begin() + length);
  FillMeetHeader(Self(), static_cast<int>(targetUser), static_cast<int>(client_.GetConnectInfo().meetId), &record);
  client_.SendData(&record);
}

ULONG CMeetSharePage::NewPageId() {
  ULONG id = client_.GetMeetClock();
  while (id == 0 || FindPageCtrl(id)) ++id;
  return id;
}

void CMeetSharePage::SaveCache(const std::wstring& folder) {
  std::string text;
  SavePages(SelectedPageId(), text, true);
  if (!text.empty()) client_.WriteCacheFile(folder, cacheName_, text.data(), static_cast<int>(text.size()));
}

void CMeetSharePage::LoadCache(const std::wstring& folder) {
  const int size = client_.GetCacheFileSize(folder, cacheName_);
  if (size < 1) return;
  std::string text(static_cast<size_t>(size), '\0');
  const int read = client_.ReadCacheFile(folder, cacheName_, &text[0], size);
  if (read <= 0) return;
  text.resize(static_cast<size_t>(read));
  LoadPages(text);
  OnCacheLoaded(text);
}

BOOL CMeetSharePage::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  if (type == PageListRecord::kType) {
    if (const auto* record = dynamic_cast<const PageListRecord*>(event)) OnPageList(*record, handled);
    result = 0;
    return handled && *handled;
  }
  if (type == UI::MeetChangedT<UI::UiData>::kType) {
    if (const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event)) {
      ShowRights();
      OnMeetChanged(*changed);
    }
  } else if (type == UI::SaveContextT<UI::UiData>::kType) {
    if (const auto* save = dynamic_cast<const UI::SaveContextT<UI::UiData>*>(event)) SaveCache(save->path);
  } else if (type == UI::ReloadContextT<UI::UiData>::kType) {
    if (const auto* reload = dynamic_cast<const UI::ReloadContextT<UI::UiData>*>(event)) LoadCache(reload->path);
  }
  return FALSE;
}

// Taken when it is of this page's kind and meant for this user; applied only when it comes from
// a member who may present here (the header's sender: a list names pages and files the class
// then fetches).
void CMeetSharePage::OnPageList(const PageListRecord& record, int* handled) {
  const int target = MEET::HeaderExtra(record);
  if (record.value != listKind_ || (target != 0 && target != Self())) return;
  if (handled) *handled = 1;
  if (record.data.empty() || !MaySendPages(MEET::HeaderSender(record))) return;
  std::vector<BYTE> text;
  const int length = UncompressBuffer(record.data.data(), static_cast<int>(record.data.size()), text, kMostListBytes);
  if (length > 0) LoadPages(std::string(text.begin(), text.begin() + length));
}

CMeetShareBaseCtrl* CMeetSharePage::ShowPage(const ShareCtrlParams& params, const std::string& pageInfo,
                                             const std::wstring& title) {
  CMeetShareBaseCtrl* control = CreatePageCtrl(params);
  if (!control) return nullptr;
  if (!pageInfo.empty()) {
    control->ParsePageInfo(pageInfo.c_str(), static_cast<int>(pageInfo.size()));
  } else {
    currentPage_ = static_cast<int>(params.pageId);
  }
  tabs_.AddTab(params.pageId, {std::wstring(), title}, false);
  if (params.pageId == static_cast<ULONG>(CurrentPage())) SelectPage(params.pageId);
  return control;
}

CMeetShareBaseCtrl* CMeetSharePage::UpdateListed(ULONG id, int type, int status, ULONG creator,
                                                 const std::wstring& fileUrl, const std::string& pageInfo,
                                                 bool returnNew) {
  if (CMeetShareBaseCtrl* control = FindPageCtrl(id)) {
    if (status >= 0) return control;
    RemovePage(id);
    return nullptr;
  }
  if (status < 0) {
    RemovePage(id);
    return nullptr;
  }
  if (IsFilePage(type) && !IsFileServerUrl(fileUrl)) return nullptr;
  CMeetShareBaseCtrl* made = AddPage(id, type, creator, std::wstring(), fileUrl, pageInfo);
  return returnNew ? made : nullptr;
}

std::wstring CMeetSharePage::FileServer() const {
  const std::wstring own = client_.GetConnectInfo().fileServer;
  return own.empty() ? GetAppConfig()->GetString(L"domain", L"file") : own;
}

bool CMeetSharePage::IsFileServerUrl(const std::wstring& url) const {
  std::wstring host, path, scheme, serverHost, serverPath, serverScheme;
  WORD port = 0, serverPort = 0;
  if (url.empty() || !SplitUrl(url.c_str(), host, path, port, scheme)) return false;
  if (!SameTextNoCase(scheme, L"http") && !SameTextNoCase(scheme, L"https") && !SameTextNoCase(scheme, L"ftp")) {
    return false;
  }
  const std::wstring server = FileServer();
  if (server.empty()) return false;
  const std::wstring address = server.find(L"://") == std::wstring::npos ? L"ftp://" + server + L"/" : server;
  if (!SplitUrl(address.c_str(), serverHost, serverPath, serverPort, serverScheme)) return false;
  return SameTextNoCase(host, serverHost);
}

int CMeetSharePage::Self() const { return MEET::SelfUserId(); }

bool CMeetSharePage::IsChairman(int userId) const { return userId != 0 && MeetSeats::IsChairman(client_, userId); }

bool CMeetSharePage::InMicQueue(int userId) const { return MeetSeats::PositionOf(client_, userId) > 0; }

bool CMeetSharePage::IsPrivateClass() const {
  return client_.GetConnectInfo().meetKind == static_cast<uint32_t>(MeetRoles::kPrivate);
}

bool CMeetSharePage::InDrawMode() const {
  return client_.GetConnectInfo().meetMode == static_cast<uint32_t>(MeetRoles::kDraw);
}

void CMeetSharePage::ShowRights() {
  SetBodyAttribute("chairman", IsChairman(Self()) ? L"true" : L"false");
  SetBodyAttribute("may-share", MayAddPages() ? L"true" : L"false");
}

void CMeetSharePage::SetSelectionChanged(bool changed) { InterlockedExchange(&selectionChanged_, changed ? 1 : 0); }
