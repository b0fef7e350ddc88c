#include "Tessel/ui/meeting/MeetPage_DocShare.h"

#include <vector>

#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/User.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

namespace {

const wchar_t kHomePageId[] = L"CTRL_HOMEPAGE";

bool IsOneOf(const std::wstring& extension, std::initializer_list<const wchar_t*> list) {
  for (const wchar_t* item : list) {
    if (SameTextNoCase(extension, item)) return true;
  }
  return false;
}

}  // namespace

CMeetPage_DocShare::CMeetPage_DocShare(MEET::CMeetClient& client)
    : CMeetSharePage(client, kListKind, L"share_doc"), startPage_(client, 0) {}

std::wstring CMeetPage_DocShare::GetHtmlFile() const {
  return IsPrivateClass() ? L"meetshare_doc_private.htm" : L"meetshare_doc.htm";
}

bool CMeetPage_DocShare::MayOperate() const {
  const int self = Self();
  return IsChairman(self) || (IsPrivateClass() && InMicQueue(self));
}

bool CMeetPage_DocShare::MayShare() const { return IsPrivateClass() || IsChairman(Self()); }

bool CMeetPage_DocShare::MaySendPages(int userId) const {
  return IsChairman(userId) || (IsPrivateClass() && InMicQueue(userId));
}

int CMeetPage_DocShare::TypeOfFile(const std::wstring& path) {
  const std::wstring extension = GetFileExtension(path.c_str());
  if (IsOneOf(extension, {L"ppt", L"pptx", L"doc", L"docx"})) return CMeetShareBaseCtrl::kDocument;
  if (IsOneOf(extension, {L"mp3", L"wav", L"wma", L"wmv", L"avi", L"mp4"})) return CMeetShareBaseCtrl::kMedia;
  return CMeetShareBaseCtrl::kImage;
}

// The files that other programs hand the client keep reaching the tasks that wait for them: the
// page takes no receiver of its own, since pictures come to it through the meeting window.
LRESULT CMeetPage_DocShare::OnCreatePage() {
  DragAcceptFiles(m_hWnd, TRUE);
  ::SetTimer(m_hWnd, kPageTimer, kPageTimerMs, nullptr);
  if (IsPrivateClass()) {
    htmlayout::dom::element web = GetRootElement().find_first("[id='BTN_SHARE_WEB']");
    if (web.is_valid()) web.set_style_attribute("display", L"none");
    GetRootElement().update(true);
  }
  return 0;
}

LRESULT CMeetPage_DocShare::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const htmlayout::dom::element widget(request->helement);
  if (widget.attribute("type") != L"control" || widget.attribute("id") != kHomePageId) {
    return CMeetSharePage::OnCreateControl(request);
  }
  if (!startPage_.m_hWnd) startPage_.Create(request->inHwndParent, RECT{0, 0, 0, 0}, nullptr, kViewStyle, 0);
  request->outControlHwnd = startPage_.m_hWnd;
  return 0;
}

LRESULT CMeetPage_DocShare::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != startPage_.m_hWnd) {
    return CMeetSharePage::OnDestroyControl(notice);
  }
  startPage_.DestroyWindow();
  notice->inoutControlHwnd = nullptr;
  return 0;
}

BOOL CMeetPage_DocShare::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId) {
  if (CMeetSharePage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || window != m_hWnd) return FALSE;
  if (message == WM_DROPFILES) {
    OnDropFiles(reinterpret_cast<HDROP>(wParam));
    result = 0;
    return TRUE;
  }
  if (message != WM_HTMLCOMMAND || wParam != HTMLCMD_BUTTON_CLICK || !lParam) return FALSE;
  if (!OnShareCommand(reinterpret_cast<const HtmlCommandRecord*>(lParam)->id)) return FALSE;
  result = 0;
  return TRUE;
}

bool CMeetPage_DocShare::OnShareCommand(const std::wstring& id) {
  const ULONG self = static_cast<ULONG>(Self());
  if (id == L"BTN_SHARE_PAGE") {
    if (MayShare()) AddPage(NewPageId(), CMeetShareBaseCtrl::kBoard, self, std::wstring(), std::wstring(), std::string());
  } else if (id == L"BTN_SHARE_FILE") {
    if (MayShare()) ShareChosenFile(kFilterFiles, 0);
  } else if (id == L"BTN_SHARE_PPT") {
    if (IsChairman(Self())) ShareChosenFile(kFilterSlides, CMeetShareBaseCtrl::kSlides);
  } else if (id == L"BTN_SHARE_MEDIA") {
    if (IsChairman(Self())) ShareChosenFile(kFilterMedia, CMeetShareBaseCtrl::kMedia);
  } else if (id == L"BTN_SHARE_WEB") {
    if (MayShare()) ShareWebPage();
  } else if (id == L"BTN_SHARE_SNAPSHOT") {
    if (MayShare()) ShareSnapshot();
  } else {
    return false;
  }
  return true;
}

// `type` 0: by the file's extension, under its short path.
void CMeetPage_DocShare::ShareChosenFile(DWORD filter, int type) {
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, filter) || path.empty()) return;
  if (type == 0) {
    type = TypeOfFile(path);
    path = GetShortPath(path.c_str());
  }
  AddPage(NewPageId(), type, static_cast<ULONG>(Self()), path, std::wstring(), std::string());
}

void CMeetPage_DocShare::ShareWebPage() {
  htmlayout::named_values values;
  htmlayout::CHTMLDialog dialog(m_hWnd);
  if (dialog.DoModal(L"dlgurl.htm", values) != IDOK) return;
  const auto url = values.find(L"url");
  const std::wstring address = url == values.end() ? std::wstring() : url->second.get(L"");
  if (address.find_first_not_of(L" \t") == std::wstring::npos) return;
  AddPage(NewPageId(), CMeetShareBaseCtrl::kWeb, static_cast<ULONG>(Self()), std::wstring(), address, std::string());
}

// The cutter hides the meeting frame while the screen is frozen; its picture comes back to the
// meeting window, and from there to this page, as an image file.
void CMeetPage_DocShare::ShareSnapshot() {
  const ScreenTools& tools = GetScreenTools();
  HWND frame = MEET::QueryFrame(MEET::CMeetClient::kMeetingFrameKind, static_cast<int>(client_.GetConnectInfo().meetId));
  if (tools.shoot && frame && ::IsWindow(frame)) tools.shoot(frame);
}

bool CMeetPage_DocShare::Confirmed(const wchar_t* key, const std::wstring& path) {
  const std::wstring text =
      Replaced(GetLanguageTable().GetText(key), L"%NAME%", GetFileNameFromPath(path.c_str()));
  return CTools::MsgBox(m_hWnd, text.c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

// One file at a time, shared as a document page.
void CMeetPage_DocShare::OnDropFiles(HDROP drop) {
  if (!drop) return;
  std::wstring path;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DragQueryFileW(drop, 0, buffer.data(), length + 1);
    path.assign(buffer.data());
  }
  DragFinish(drop);
  if (path.empty() || !MayShare() || !Confirmed(L"MSG_SHARE_DROPFILE", path)) return;
  AddPage(NewPageId(), CMeetShareBaseCtrl::kDocument, static_cast<ULONG>(Self()), path, std::wstring(), std::string());
}

void CMeetPage_DocShare::OnImageFile(const std::wstring& path) {
  if (path.empty() || GetFileLength(path.c_str()) == 0 || !MayShare()) return;
  if (!Confirmed(L"MSG_SHARE_SNAPSHOT", path)) return;
  const int type = SameTextNoCase(GetFileExtension(path.c_str()), L"tif") ? CMeetShareBaseCtrl::kDocument
                                                                           : CMeetShareBaseCtrl::kImage;
  AddPage(NewPageId(), type, static_cast<ULONG>(Self()), path, std::wstring(), std::string());
}

CMeetShareBaseCtrl* CMeetPage_DocShare::ShareImageFile(const std::wstring& path) {
  return AddPage(NewPageId(), CMeetShareBaseCtrl::kImage, static_cast<ULONG>(Self()), path, std::wstring(),
                 std::string());
}

CMeetShareBaseCtrl* CMeetPage_DocShare::AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                                                const std::wstring& fileUrl, const std::string& pageInfo) {
  ShareCtrlParams params;
  params.pageId = id;
  params.shareType = type;
  params.creator = creator;
  params.hostId = MayOperate() ? static_cast<ULONG>(Self()) : 0;
  params.localPath = localPath;
  params.fileUrl = fileUrl;
  params.uploadAddress = client_.GetConnectInfo().fileServer;
  params.container = this;
  params.penMode = PenMode();
  params.meetKind = static_cast<int>(client_.GetConnectInfo().meetKind);
  return ShowPage(params, pageInfo, GetFileNameFromPath(localPath.c_str()));
}

BOOL CMeetPage_DocShare::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  if (type == UI::ImageFileT<UI::UiData>::kType) {
    const auto* image = dynamic_cast<const UI::ImageFileT<UI::UiData>*>(event);
    if (!image) return FALSE;
    OnImageFile(image->path);
    if (handled) *handled = 1;
    result = 0;
    return TRUE;
  }
  return CMeetSharePage::OnMeetEvent(type, event, handled, result);
}

void CMeetPage_DocShare::OnPageTimer() {
  const DWORD now = GetTickCount();
  if (now - lastCacheSave_ > kCacheSaveMs && MayOperate() && InDrawMode()) {
    SaveCache(std::wstring());
    lastCacheSave_ = now;
  }
  if (now - lastSend_ <= kSendGapMs || !SelectionChanged()) return;
  // In a private class the pages travel with the rights and the controls' own changes.
  if (!IsPrivateClass()) SendPageList(0, SelectedPageId(), false);
  SetSelectionChanged(false);
  lastSend_ = now;
}

void CMeetPage_DocShare::OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed) {
  if (changed.chairman || changed.mic_position) {
    const ULONG host = MayOperate() ? static_cast<ULONG>(Self()) : 0;
    SetHostAll(host);
    SetHost(static_cast<int>(host));
    if (host != 0) SendPageList(0, SelectedPageId(), true);
  }
  if (changed.mode && InDrawMode() && SameTextNoCase(tabs_.GetSelectedName(), L"_home")) {
    tabs_.SelectTabByName(L"_new");
  }
}

void CMeetPage_DocShare::OnCacheLoaded(const std::string& text) {
  if (IsChairman(Self())) SendPages(0, text);
}
