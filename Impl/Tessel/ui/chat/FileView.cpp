#include "Tessel/ui/chat/FileView.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/ReceivedFiles.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/framework/HTMLSkin.h"

namespace {

constexpr int kTrace = 8;
constexpr DWORD kTimerMs = 1000;

template <class T>
T* As(SmartData::IData* data) {
  return dynamic_cast<T*>(data);
}

}  // namespace

FileInfo::FileInfo(int peerId, int fileId, const std::wstring& p)
    : peer_id(peerId),
      file_id(fileId),
      file_name(GetFileNameFromPath(p.c_str())),
      file_size(static_cast<int>(GetFileLength(p.c_str()))),
      path(p),
      created(GetTickCount()) {}

CFileView::CFileView() : lock_(std::make_unique<CSysSection>()) {}

CFileView::~CFileView() {
  Disconnect();
  client_.reset();
}

BOOL CFileView::Init(int peerId, int fileId, const wchar_t* path) {
  peer_.friend_id = peerId;
  if (peerId < 1 || !CommonMgr::Instance()->funcDB_FindFriend(peer_, 0)) return FALSE;
  MakeRecord(peerId, fileId, path ? path : L"", 0);
  return TRUE;
}

void CFileView::MakeRecord(int peerId, int fileId, const std::wstring& path, int role) {
  auto record = boost::make_shared<FileInfo>(peerId, fileId, path);
  record->role = role;
  CAutoLock hold(lock_.get());
  info_ = record;
}

std::wstring CFileView::GetCaption() const { return GetLanguageTable().GetText(L"KIVO"); }

LRESULT CFileView::OnCreatePage() {
  UpdatePanel();
  return 0;
}

LRESULT CFileView::OnDestoryPage() {
  Disconnect();
  DebugPrintf(L"OnDestoryPage\n");
  return 0;
}

BOOL CFileView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  result = 0;
  if (message == WM_TIMER) {
    if (wParam != kTimerOffer && wParam != kTimerProgress) return FALSE;
    OnTimer(wParam);
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    return record && wParam == HTMLCMD_BUTTON_CLICK && OnCommand(record->id);
  }
  if (OnPrivate(message, wParam, lParam)) return TRUE;
  if (wParam == 0) return FALSE;
  return OnEvent(message, reinterpret_cast<SmartData::IData*>(wParam), reinterpret_cast<int*>(lParam), result);
}

bool CFileView::OnEvent(UINT message, SmartData::IData* data, int* answer, LRESULT& result) {
  bool handled = false;
  switch (message) {
    case FileTransReq::kType: handled = OnMsgrData_FileTransReq(data); break;
    case FileTransAck::kType: handled = OnMsgrData_FileTransAck(data); break;
    case FileTransCancel::kType: handled = OnMsgrData_FileTransCancel(data); break;
    case UI::CloseQueryT<UI::UiData>::kType: handled = OnUiData_CloseQuery(); break;
    case UI::FileStateChangedT<UI::UiData>::kType:
      if (auto* change = As<UI::FileStateChangedT<UI::UiData>>(data)) OnUiData_FileStateChanged(change->state);
      break;
    case UI::CmdTransFileT<UI::UiData>::kType:
      result = OnUiData_CmdTransFile(data);
      handled = true;
      break;
    case UI::FriendInfoChangedT<UI::UiData>::kType: break;  // declined: every window sees it
    default: return false;
  }
  if (answer) *answer = handled ? 1 : 0;
  return handled;
}

bool CFileView::OnPrivate(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMsgTimeout:
    case kMsgError: OnFailure(message); return true;
    case kMsgCompleted: OnFileCompleted(); return true;
    case kMsgProgress: OnProgress(static_cast<DWORD>(wParam), static_cast<int>(lParam)); return true;
    case kMsgOfferTimeout: OnFileReqTimeOut(); return true;
  }
  return false;
}

bool CFileView::OnCommand(const std::wstring& id) {
  if (id == L"BTN_ACCEPT") {
    OnFileSaveas();
  } else if (id == L"BTN_OPEN") {
    OnOpenFile();
  } else if (id == L"BTN_OPEN_FOLDER") {
    OnOpenFolder();
  } else if (id == L"BTN_REJECT") {
    OnRejectFile();
  } else if (id == L"BTN_CANCEL") {
    OnCancelFile();
  } else if (id == L"BTN_AUTOCLOSE") {
    autoClose_ = GetElementBool(L"BTN_AUTOCLOSE") ? 1 : 0;
  } else {
    return false;
  }
  return true;
}

bool CFileView::FromPeer(const MSGR::MsgrData& record, int fileId) const {
  return MSGR::HeaderOf(record).sender == info_->peer_id && fileId == info_->file_id;
}

LRESULT CFileView::OnUiData_CmdTransFile(SmartData::IData* data) {
  auto* order = As<UI::CmdTransFileT<UI::UiData>>(data);
  if (!order || order->peer_id != info_->peer_id || order->link_id != info_->file_id) return 0;
  MakeRecord(order->peer_id, order->link_id, order->path, 1);
  info_->server_id = order->svrid;
  autoClose_ = 1;
  SetSizes();
  FileTransReq offer;
  offer.sender = Tessel::Instance()->GetUserId();
  offer.file_id = info_->file_id;
  offer.file_name = info_->file_name;
  offer.file_size = info_->file_size;
  offer.server_id = info_->server_id;
  if (Tessel::Instance()->SendToServer(info_->peer_id, &offer) <= 0) return 0;
  ::SetTimer(m_hWnd, kTimerOffer, kTimerMs, nullptr);
  SetState(0);
  return 1;
}

bool CFileView::OnMsgrData_FileTransReq(SmartData::IData* data) {
  auto* offer = As<FileTransReq>(data);
  if (!offer || !FromPeer(*offer, offer->file_id)) return false;
  // A repeated offer changes nothing once the transfer is under way.
  if (client_ || info_->role == 1) return true;
  if (offer->file_size < 0 || offer->file_size > kLargestOffer) {
    CLogHelper::Log(kTrace, L"CFileView::OnMsgrData_FileTransReq()", L"FileId:%d size %d refused", offer->file_id,
                    offer->file_size);
    SendAck(false);
    CloseFrame();
    return true;
  }
  // The peer names the file: only a plain name of it is kept, never a folder.
  MakeRecord(info_->peer_id, offer->file_id, SafeAttachmentName(offer->file_name), 2);
  info_->file_size = offer->file_size;
  info_->server_id = offer->server_id;
  autoClose_ = 0;
  SetSizes();
  SetState(0);
  return true;
}

bool CFileView::OnMsgrData_FileTransAck(SmartData::IData* data) {
  auto* ack = As<FileTransAck>(data);
  if (!ack || !FromPeer(*ack, ack->file_id)) return false;
  // Only an offer of ours that waits is answered.
  if (info_->role != 1 || info_->state != 0) return true;
  ::KillTimer(m_hWnd, kTimerOffer);
  if (ack->answer != 0) {
    CLogHelper::Log(kTrace, L"OnMsgrData_FileTransAck", L"FileId:%d FileName:%ls Accepted", info_->file_id,
                    info_->file_name.c_str());
    Connect();
    return true;
  }
  CLogHelper::Log(kTrace, L"OnMsgrData_FileTransAck", L"FileId:%d FileName:%ls Reject", info_->file_id,
                  info_->file_name.c_str());
  Notice(L"MSG_REJECTFILE");
  CloseFrame();
  return true;
}

bool CFileView::OnMsgrData_FileTransCancel(SmartData::IData* data) {
  auto* cancel = As<FileTransCancel>(data);
  if (!cancel || !FromPeer(*cancel, cancel->file_id)) return false;
  Notice(L"MSG_FILECANCELED");
  CloseFrame();
  return true;
}

void CFileView::OnFileSaveas() {
  if (info_->role != 2 || info_->state != 0) return;
  const std::wstring configured = GetAppConfig()->GetString(L"config", L"folder");
  std::wstring folder = configured.empty()
                            ? GetUserDataFolder(Tessel::Instance()->GetUserId(), L"Files")
                            : configured;
  if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
  std::wstring path = folder + info_->file_name;
  if (!CTools::FileDialog(m_hWnd, path, false, 0x200)) return;
  CLogHelper::Log(kTrace, L"CChatView::OnFileSaveas()", L"%ls", path.c_str());
  info_->path = path;
  if (SendAck(true) > 0) Connect();
}

void CFileView::OnRejectFile() {
  if (!Ask(L"MSGBOX_REJECTFILE")) return;
  SendAck(false);
  CloseFrame();
}

void CFileView::OnCancelFile() {
  if (!Ask(L"MSGBOX_CANCELFILE")) return;
  SendCancel();
  CloseFrame();
}

bool CFileView::DownloadReady() const {
  return info_->state == 3 && info_->role == 2 && GetFileLength(info_->path.c_str()) != 0;
}

// A received file is the peer's choice of bytes: it goes to the desktop's handler after the
// user agreed, and a program is never started (its folder shows instead).
void CFileView::OnOpenFile() {
  if (!DownloadReady() || !Ask(L"MSGBOX_OPENFILE")) return;
  OpenReceivedFile(info_->path);
}

void CFileView::OnOpenFolder() {
  if (!DownloadReady()) return;
  const std::wstring folder = GetParentFolder(info_->path.c_str());
  ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}

bool CFileView::InitConnection() {
  if (client_) return true;
  const std::vector<DB::tEntry> entries = CommonMgr::Instance()->funcDB_FindEntryBySvr(info_->server_id, L"STUN");
  if (entries.empty()) {
    CLogHelper::Log(kTrace, L"CFileView::InitConnection()", L"No File Entry Find");
    return false;
  }
  const int own = Tessel::Instance()->GetUserId();
  client_ = boost::make_shared<P2P::FileClient>(info_->file_id, own, info_->peer_id, info_->role, info_->path,
                                                info_->file_size, boost::bind(&CFileView::OnClientState, this,
                                                                              boost::placeholders::_1,
                                                                              boost::placeholders::_2,
                                                                              boost::placeholders::_3,
                                                                              boost::placeholders::_4));
  const std::string address = entries.front().entry_addr.ToString();
  const uint32_t lan = static_cast<uint32_t>(CommonMgr::Instance()->funcDB_GetNeighbor(info_->peer_id));
  if (!client_->Connect(entries.front().entry_addr, info_->file_id, lan)) {
    CLogHelper::Log(kTrace, L"CFileView::InitConnection()", L"Connect to stun server[%hs] Failed", address.c_str());
    return false;
  }
  CLogHelper::Log(kTrace, L"CFileView::InitConnection()", L"Connect to stun server[%hs] Success", address.c_str());
  info_->connected = 1;
  return true;
}

// Both sides agreed, so a link that cannot be made is the user's to know and the peer's to hear:
// its window would wait on.
void CFileView::Connect() {
  if (InitConnection()) return;
  Notice(L"MSG_FILECONNECTFAILED");
  SendCancel();
  CloseFrame();
}

void CFileView::Disconnect() {
  if (!client_) return;
  info_->connected = 0;
  boost::shared_ptr<P2P::FileClient> client;
  client.swap(client_);
  // A client whose thread is slow to end is kept apart until it did, never waited for here.
  if (!client->Close()) P2P::FileClient::Linger(client);
}

void CFileView::OnClientState(int state, int total, int done, int reason) {
  boost::shared_ptr<FileInfo> record;
  {
    CAutoLock hold(lock_.get());
    record = info_;
    if (state == 2 && total == record->file_size) record->done = done;
  }
  if (state == 4 && reason == P2P::FileClient::kReasonTimeout) ::PostMessageW(m_hWnd, kMsgTimeout, 0, 0);
  if (state == 4 && reason == P2P::FileClient::kReasonFile) ::PostMessageW(m_hWnd, kMsgError, 0, 0);
  SetState(state);
}

void CFileView::SetState(int state) {
  if (state == info_->state) return;
  auto change = boost::make_shared<UI::FileStateChangedT<UI::UiData>>();
  change->state = state;
  Tessel::Instance()->PostData(m_hWnd, change);
}

void CFileView::OnUiData_FileStateChanged(int state) {
  if (state == info_->state) return;
  info_->state = state;
  if (state == 3) ::PostMessageW(m_hWnd, kMsgCompleted, 0, 0);
  UpdatePanel();
}

bool CFileView::OnUiData_CloseQuery() {
  if (info_->state == 3) return true;
  if (!Ask(L"MSGBOX_CANCELFILE")) return false;
  SendCancel();
  return true;
}

void CFileView::OnTimer(UINT_PTR id) {
  if (id == kTimerOffer) {
    if (GetTickCount() - info_->created > kOfferMs) ::PostMessageW(m_hWnd, kMsgOfferTimeout, 0, 0);
    return;
  }
  int done = 0, size = 0;
  {
    CAutoLock hold(lock_.get());
    done = info_->done;
    size = info_->file_size;
  }
  ::PostMessageW(m_hWnd, kMsgProgress, static_cast<WPARAM>(done), static_cast<LPARAM>(size));
}

void CFileView::OnFileReqTimeOut() {
  if (info_->state != 0) return;
  ::KillTimer(m_hWnd, kTimerOffer);
  const std::wstring text = Notice(L"MSG_FILEREQTIMEOUT");
  CLogHelper::Log(kTrace, L"CChatView::OnFileReqTimeOut()", L"%ls", text.c_str());
  // The peer's window would wait for ever on an offer nobody carries any more.
  SendCancel();
  CloseFrame();
}

void CFileView::OnFailure(UINT message) {
  if (info_->connected != 1 || info_->state == 3) return;
  info_->connected = 0;
  const bool timeout = message == kMsgTimeout;
  const std::wstring text = Notice(timeout ? L"MSG_FILETIMEOUT" : L"MSG_FILEERROR");
  CLogHelper::Log(1, timeout ? L"CFileView::OnFileTimeOut()" : L"CFileView::OnFileError()", L"%ls", text.c_str());
  // A side that cannot read or write the file tells the other, whose window would wait on.
  if (!timeout) SendCancel();
  CloseFrame();
}

void CFileView::OnFileCompleted() {
  if (info_->state != 3) return;
  autoClose_ = GetElementBool(L"BTN_AUTOCLOSE") ? 1 : 0;
  // The history names the file where it really is, which may be a numbered name beside the chosen one.
  if (info_->role == 2 && client_) info_->path = client_->Path();
  CommonMgr::Instance()->funcDB_AddFileHistory(info_->path, kFileHistoryType);
  Notice(L"MSG_FILECOMPLETED");
  if (autoClose_) CloseFrame();
}
