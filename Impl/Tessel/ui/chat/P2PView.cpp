#include "Tessel/ui/chat/P2PView.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/framework/HTMLHelper.h"
#include "Tessel/ui/framework/HTMLSkin.h"

using htmlayout::dom::element;

namespace {

const UINT kMsgCallEnded = 4136;
const DWORD kTileStyle = 0x50000000;  // WS_CHILD | WS_VISIBLE

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

template <class T>
T* As(SmartData::IData* data) {
  return dynamic_cast<T*>(data);
}

}  // namespace

CChat_P2PView::CChat_P2PView() : local_(-1), remote_(1), camera_(this), video_(this) {}

CChat_P2PView::~CChat_P2PView() {
  if (IsWindow()) DestroyWindow();
}

BOOL CChat_P2PView::Init(int peerId, int scopeId, const wchar_t*) {
  peer_ = DB::tFriend();
  peer_.friend_id = peerId;
  if (!CommonMgr::Instance()->funcDB_FindFriend(peer_, scopeId)) {
    CTools::ShowMessage(nullptr, Text(L"ERROR_FRIENDNOTEXIST").c_str());
    return FALSE;
  }
  sender_ = std::make_unique<MSGR::P2PMediaSender>(Tessel::Instance()->GetUserId(), peer_.friend_id,
                                                   [this](const unsigned char* p, int n) { SendPacket(p, n); });
  return TRUE;
}

std::wstring CChat_P2PView::GetCaption() const {
  std::wstring caption = L"%NAME%-";
  ReplaceAll(caption, L"%NAME%", Text(type_ == 1 ? L"NAME_P2PVOIP" : L"NAME_P2PVIDEO"));
  return caption + peer_.fullname;
}

size_t CChat_P2PView::Clients() {
  std::lock_guard<std::mutex> hold(clientsLock_);
  return clients_.size();
}

BOOL CChat_P2PView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  result = 0;
  if (message == WM_TIMER) {
    if (wParam != kTimerId) return FALSE;
    OnTimer();
    return TRUE;
  }
  if (message == kMsgLevel) {
    OnLevel(static_cast<int>(lParam & 0xFF), static_cast<int>(wParam), static_cast<int>(lParam >> 8));
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record) return FALSE;
    if (wParam == HTMLCMD_BUTTON_CLICK && std::wstring(record->id) == L"BTN_HANGUP") {
      CloseFrame();
      return TRUE;
    }
    return wParam == HTMLCMD_COMMAND && OnCommand(record->id);
  }
  if (message < 7001 || message > 8726 || wParam == 0) return FALSE;
  return OnEvent(message, reinterpret_cast<SmartData::IData*>(wParam), reinterpret_cast<int*>(lParam));
}

bool CChat_P2PView::OnEvent(UINT message, SmartData::IData* data, int* answer) {
  int flag = 0;
  switch (message) {
    case P2PCancel::kType:
      // The peer's own cancel ends the call: the header's sender, not the id in the body.
      if (auto* cancel = As<P2PCancel>(data); cancel && MSGR::HeaderOf(*cancel).sender == peer_.friend_id) {
        flag = 1;
        CloseFrame();
      }
      break;
    case UI::PersonInfoChangedT<UI::UiData>::kType:
      local_.SetImage(nullptr);
      break;
    case UI::FriendInfoChangedT<UI::UiData>::kType:
      if (auto* changed = As<UI::FriendInfoChangedT<UI::UiData>>(data)) OnUiData_FriendInfoChanged(changed->friend_id);
      break;
    case UI::CloseQueryT<UI::UiData>::kType:
      flag = OnUiData_CloseQuery() ? 1 : 0;
      break;
    case UI::CmdP2PConnectT<UI::UiData>::kType:
      if (auto* connect = As<UI::CmdP2PConnectT<UI::UiData>>(data))
        OnUiData_CmdP2PConnect(connect->id, connect->type, connect->direction, connect->svrid);
      flag = 1;
      break;
    default:
      return false;
  }
  if (answer) *answer = flag;
  return flag != 0;
}

void CChat_P2PView::OnUiData_CmdP2PConnect(int id, int type, int direction, int server) {
  if (Clients() > 0) return;
  type_ = type;
  direction_ = direction;
  SetStatus(Text(L"MSG_P2PSTATE_PING"));
  const int own = Tessel::Instance()->GetUserId();
  CommonMgr* common = CommonMgr::Instance();
  for (const DB::tEntry& entry : common->funcDB_FindEntryBySvr(server, L"STUN")) {
    auto client = std::make_shared<MSGR::P2PClient>(
        own, peer_.friend_id, direction, [this](int o, int n, int r) { OnStunState(o, n, r); },
        [this](const void* data, int length) { OnDataRecved(data, length); });
    const uint32_t inner = static_cast<uint32_t>(common->funcDB_GetNeighbor(peer_.friend_id));
    Netlib::SocketAddress local(0, 0);
    if (!client->Stun().JoinSession(&local, entry.entry_addr, id, inner)) continue;
    CLogHelper::Log(8, L"CChat_P2PView::OnUiData_CmdP2PConnect()", L"Connect to STUN Server[%ls] entry Success",
                    Platform::Utf8ToWide(entry.entry_addr.ToString()).c_str());
    std::lock_guard<std::mutex> hold(clientsLock_);
    clients_.push_back(client);
    return;
  }
  CloseFrame();
}

void CChat_P2PView::OnStunState(int oldLevel, int newLevel, int reason) {
  // Only queued: the window's work waits for the user-interface thread, never the other way.
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgLevel, static_cast<WPARAM>(newLevel), static_cast<LPARAM>(oldLevel | reason << 8));
}

void CChat_P2PView::OnLevel(int oldLevel, int newLevel, int reason) {
  CLogHelper::Log(8, L"CChat_P2PView::OnStunState()", L"P2P Session(id=%d) State Change from %d -> %d",
                  peer_.friend_id, oldLevel, newLevel);
  switch (newLevel) {
    case STUN::STUN_CLOSE:
      ::KillTimer(m_hWnd, kTimerId);
      DebugPrintf(L" CChat_P2PView::OnStunState()-STUN_CLOSE\r\n");
      if (reason != 0) CloseFrame();
      break;
    case STUN::STUN_JOIN:
    case STUN::STUN_SHAKE:
    case STUN::STUN_SHAKEACK:
      start_ = 0;
      SetStatus(Text(L"MSG_P2PSTATE_PING"));
      DebugPrintf(L" CChat_P2PView::OnStunState()-STUN_PING\r\n");
      break;
    case STUN::STUN_HOLE:
      if (start_ != 0) break;  // already connected: the relay's second report changes nothing
      start_ = GetTickCount();
      if (start_ == 0) start_ = 1;
      lastActivity_ = start_;
      StartMedia();
      SetStatus(Text(L"MSG_P2PSTATE_CONNECTED"));
      DebugPrintf(L" CChat_P2PView::OnStunState()-STUN_HOLE\r\n");
      ::SetTimer(m_hWnd, kTimerId, 1000, nullptr);
      break;
  }
}

void CChat_P2PView::OnTimer() {
  if ((GetTickCount() - lastActivity_.load()) / 1000 > kSilence) {
    MsgrMgr::Instance()->ShowNotify(Text(L"ERROR_NET_TIMEOUT"), 3);
    CloseFrame();
  }
  SetStatus(Text(L"MSG_P2PSTATE_CONNECTED"));
}

void CChat_P2PView::StartMedia() {
  auto* config = GetAppConfig();
  const std::wstring microphone = config->GetString(L"config", L"wavein", L"");
  const std::wstring speaker = config->GetString(L"config", L"waveout", L"");
  if (audio_.Open(200, microphone.c_str(), speaker.c_str())) {
    CAudioImpl::SetAudioSender(sender_.get());
    remote_.EnableAudio(TRUE);
    // Capture starts switched off: the devices take the levels the page shows, or the peer would
    // hear nothing while the microphone is shown open.
    ApplyShownVolume(true);
    ApplyShownVolume(false);
  }
  mediaOpen_ = true;
  if (type_ != 2) return;
  const int size = config->GetInt(L"config", L"p2pcamera", 320);
  video_.Open(peer_.friend_id, size);
  remote_.EnableVideo(TRUE);
  camera_.Open(Tessel::Instance()->GetUserId(), size);
  cameraOpen_ = true;
  local_.EnableVideo(TRUE);
}

void CChat_P2PView::StopCall() {
  local_.EnableAudio(FALSE);
  remote_.EnableAudio(FALSE);
  // Closing detaches the sender this view installed, and only then.
  audio_.Close();
  local_.EnableVideo(FALSE);
  remote_.EnableVideo(FALSE);
  camera_.Close();
  cameraOpen_ = false;
  std::vector<std::shared_ptr<MSGR::P2PClient>> ending;
  {
    std::lock_guard<std::mutex> hold(clientsLock_);
    ending.swap(clients_);
  }
  // Outside the guard: closing waits for the link's callbacks, and a sender may hold the guard.
  for (const auto& client : ending) client->Stun().Close();
  ending.clear();
  // The peer's decoder goes once no link can hand it a packet: a receive still running on a
  // network thread would decode into a closed decoder.
  video_.Close();
  mediaOpen_ = false;
  Tessel* core = Tessel::Instance();
  P2PCancel cancel;
  cancel.sender = core->GetUserId();
  core->SendToServer(peer_.friend_id, &cancel);
  const DWORD seconds = start_ != 0 ? (GetTickCount() - start_) / 1000 : 0;
  HWND chat = core->QueryFrame(FrameKind::kChat, peer_.friend_id, 0, nullptr);
  if (chat && ::IsWindow(chat)) ::PostMessageW(chat, kMsgCallEnded, static_cast<WPARAM>(type_), static_cast<LPARAM>(seconds));
  start_ = 0;
}

LRESULT CChat_P2PView::OnDestoryPage() {
  ::KillTimer(m_hWnd, kTimerId);
  StopCall();
  return 0;
}

void CChat_P2PView::SetStatus(const std::wstring& text) {
  if (text.empty()) return;
  const DWORD seconds = start_ != 0 ? (GetTickCount() - start_) / 1000 : 0;
  const std::wstring time = CTools::FormatDuration(seconds);
  std::wstring status = text;
  if (start_ != 0) ReplaceAll(status, L"%TIME%", time);
  element root = GetRootElement();
  if (element line = root ? root.find_first("[id='TEXT_STATUS']") : element()) {
    line.set_text(time);
    line.update();
  }
  if (element state = root ? root.find_first("[id='TEXT_STATE']") : element()) {
    state.set_text(status);
    state.update();
  }
  const std::wstring caption = GetCaption() + L"-" + status;
  if (HWND frame = ::GetParent(m_hWnd))
    ::SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
}

void CChat_P2PView::CloseFrame() {
  if (HWND frame = ::GetParent(m_hWnd)) Tessel::Instance()->CloseFrame(frame);
}

void CChat_P2PView::OnUiData_FriendInfoChanged(int friendId) {
  if (friendId != peer_.friend_id) return;
  DB::tFriend row;
  row.friend_id = peer_.friend_id;
  if (CommonMgr::Instance()->funcDB_FindFriend(row, 0) && row.online) {
    peer_ = row;
    remote_.SetImage(nullptr);
    return;
  }
  CloseFrame();
}

bool CChat_P2PView::OnUiData_CloseQuery() {
  return CTools::MsgBox(m_hWnd, Text(L"MSGBOX_CHAT_CLOSEP2P").c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

bool CChat_P2PView::OnCommand(const std::wstring& id) {
  if (id == L"CMD_MIC_MUTE") OnSwitch(true);
  else if (id == L"CMD_SPEAKER_MUTE") OnSwitch(false);
  else if (id == L"CMD_MIC_VOLUME") OnLevelCommand(true);
  else if (id == L"CMD_SPEAKER_VOLUME") OnLevelCommand(false);
  else return false;
  return true;
}

void CChat_P2PView::OnSwitch(bool microphone) {
  element root = GetRootElement();
  element level = root ? root.find_first(microphone ? "[id='CMD_MIC_VOLUME']" : "[id='CMD_SPEAKER_VOLUME']") : element();
  element onOff = root ? root.find_first(microphone ? "[id='CMD_MIC_MUTE']" : "[id='CMD_SPEAKER_MUTE']") : element();
  if (!level || !onOff) return;
  const int stored = microphone ? micLevel_ : speakerLevel_;
  const bool open = SameTextNoCase(onOff.attribute("st"), L"open");
  onOff.set_attribute("st", open ? L"close" : L"open");
  level.set_attribute("vl", std::to_wstring(open ? 0 : stored).c_str());
  SetVolume(microphone, open ? 0 : stored);
  root.update();
}

void CChat_P2PView::OnLevelCommand(bool microphone) {
  element root = GetRootElement();
  element level = root ? root.find_first(microphone ? "[id='CMD_MIC_VOLUME']" : "[id='CMD_SPEAKER_VOLUME']") : element();
  element onOff = root ? root.find_first(microphone ? "[id='CMD_MIC_MUTE']" : "[id='CMD_SPEAKER_MUTE']") : element();
  if (!level || !onOff) return;
  int next = TextToInt(level.attribute("vl")) + 1;
  if (next > 5 || next < 0) next = 0;
  level.set_attribute("vl", std::to_wstring(next).c_str());
  onOff.set_attribute("st", next != 0 ? L"open" : L"close");
  SetVolume(microphone, next);
  (microphone ? micLevel_ : speakerLevel_) = next;
  root.update();
}

void CChat_P2PView::ApplyShownVolume(bool microphone) {
  element root = GetRootElement();
  element level = root ? root.find_first(microphone ? "[id='CMD_MIC_VOLUME']" : "[id='CMD_SPEAKER_VOLUME']") : element();
  const int stored = microphone ? micLevel_ : speakerLevel_;
  SetVolume(microphone, level ? TextToInt(level.attribute("vl")) : stored);
}

void CChat_P2PView::ApplyVolume(bool microphone, int volume) {
  (microphone ? micVolume_ : speakerVolume_) = volume;
  if (microphone) audio_.SetMicVolume(volume);
  else audio_.SetSpeakerVolume(static_cast<unsigned>(volume < 0 ? 0 : volume));
}

void CChat_P2PView::SetVolume(bool microphone, int level) {
  const int volume = level * 100 / 5;
  ApplyVolume(microphone, volume);
  element root = GetRootElement();
  element slider = root ? root.find_first(microphone ? "[id='MIC_SLIDER']" : "[id='SPEAKER_SLIDER']") : element();
  if (slider) slider.set_value(json::value(volume));
}

int CChat_P2PView::OnButtonStateChanged(HELEMENT target) {
  const element slider(target);
  const std::wstring id = slider.attribute("id");
  if (id != L"MIC_SLIDER" && id != L"SPEAKER_SLIDER") return CHTMLView<CChat_P2PView>::OnButtonStateChanged(target);
  std::wstring text = slider.get_value().to_string();
  if (text.empty()) text = slider.attribute("value");
  ApplyVolume(id == L"MIC_SLIDER", TextToInt(text));
  return 0;
}

LRESULT CChat_P2PView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const std::wstring id = element(request->helement).attribute("id");
  const bool remote = id == L"CTRL_REMOTEVIDEO";
  if (!remote && id != L"CTRL_LOCALVIDEO") return 0;
  NVUserCtrl& tile = remote ? remote_ : local_;
  RECT none{0, 0, 0, 0};
  if (!tile.Create(request->inHwndParent, none, nullptr, kTileStyle, 0,
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(remote ? kRemoteTileId : kLocalTileId)))) return 0;
  request->outControlHwnd = tile.m_hWnd;
  tile.ShowPlaceholder(remote ? peer_.friend_id : Tessel::Instance()->GetUserId());
  return 0;
}

LRESULT CChat_P2PView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  for (NVUserCtrl* tile : {&local_, &remote_}) {
    if (!window || window != tile->m_hWnd) continue;
    notice->inoutControlHwnd = nullptr;
    tile->DestroyWindow();
  }
  return 0;
}

LRESULT CChat_P2PView::OnDocumentComplete() {
  ClearNoDragElements();
  for (const char* id : {"BTN_CLOSE", "BTN_MINIMIZE", "CMD_MIC_MUTE", "CMD_MIC_VOLUME", "CMD_SPEAKER_MUTE",
                         "CMD_SPEAKER_VOLUME", "MIC_SLIDER", "SPEAKER_SLIDER", "CTRL_LOCALVIDEO", "CTRL_REMOTEVIDEO"})
    AddNoDragElement(id);
  const std::wstring caption = GetCaption();
  if (HWND frame = ::GetParent(m_hWnd))
    ::SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
  return 0;
}

void CChat_P2PView::OnCaptureFrame(const unsigned char* frame, int len) {
  if (!frame || len <= 0) return;
  local_.OnVideoFrame(frame, len, camera_.Width(), camera_.Height(), 24);
  camera_.Encode(frame, len);
}

void CChat_P2PView::OnEncodedFrame(const unsigned char* data, int len, int* keyFrame) {
  sender_->OnVideoFrame(data, len, keyFrame ? *keyFrame : 0);
}

void CChat_P2PView::OnDecodedFrame(const unsigned char* picture, int len) {
  if (!picture || len < 8) return;
  const int width = static_cast<int>(picture[0] | picture[1] << 8 | picture[2] << 16 | picture[3] << 24);
  const int height = static_cast<int>(picture[4] | picture[5] << 8 | picture[6] << 16 | picture[7] << 24);
  remote_.OnVideoFrame(picture + 8, len - 8, width, height, 24);
}

void CChat_P2PView::OnDataRecved(const void* data, int length) {
  const MSGR::P2PMediaPacket packet =
      MSGR::ParseMediaPacket(static_cast<const char*>(data), length, Tessel::Instance()->GetUserId(), peer_.friend_id);
  if (packet.kind == MSGR::P2PMediaPacket::kIgnored) return;
  lastActivity_ = GetTickCount();
  switch (packet.kind) {
    case MSGR::P2PMediaPacket::kAudio:
      remote_.OnAudioData(packet.payload, packet.length);
      break;
    case MSGR::P2PMediaPacket::kBadAudio:
      DebugPrintf(L" CChat_P2PView::OnAudioDataRecved()-Invalid packet: %d len:%d\r\n",
                  static_cast<int>(packet.header.sender), static_cast<int>(packet.header.totalLength));
      break;
    case MSGR::P2PMediaPacket::kVideo:
      video_.OnDataReceived(static_cast<const char*>(data), length);
      break;
    default:
      break;
  }
}

std::shared_ptr<MSGR::P2PClient> CChat_P2PView::FindConnectedClient() {
  std::lock_guard<std::mutex> hold(clientsLock_);
  for (const auto& client : clients_)
    if (client->Stun().State() == STUN::STUN_HOLE) return client;
  return nullptr;
}

void CChat_P2PView::SendPacket(const unsigned char* packet, int length) {
  // The sender's own reference keeps the link alive while it sends, whatever the window does.
  if (std::shared_ptr<MSGR::P2PClient> client = FindConnectedClient()) client->Stun().SendData(packet, length);
}
