// Presence and client-state changes.
#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/user/WindowState.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/meeting/AudioImpl.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/NetHelper.h"

namespace {

// The system's code for an aborted request: the transport's own closed socket.
const int kErrorOperationAborted = 1235;
const int kKeepTimeoutsTolerated = 3;

// The notice that the network went down, naming the error code.
void ShowNetDown(int error, int kind) {
  FrameOpeners::Notify(GetFilledText(L"ERROR_NETDOWN", L"%ERROR%", std::to_wstring(error)), kind);
}

template <class Record>
void FillPresence(Record& record, int userId, const std::wstring& account, const std::wstring& fullname,
                  const std::wstring& personmsg, const std::wstring& extra, int status, int serverId,
                  const Netlib::SocketAddress& server) {
  record.user = userId;
  record.account = account;
  record.fullname = fullname;
  record.personmsg = personmsg;
  record.extra = extra;
  record.status = static_cast<uint8_t>(status);
  record.msgrsvr_id = serverId;
  const std::string address = server.ToString();
  record.entry_addr.assign(address.begin(), address.end());
}

}  // namespace

void Tessel::SetState(int state, int reason) {
  state_.store(state);
  auto changed = boost::make_shared<UI::ClientStateChangedT<UI::UiData>>();
  changed->state = state;
  changed->code = reason;
  PostDataToSelf(changed);
}

// Never claimed: the windows that follow the state, the frames and the modules react to every
// change after the core.
BOOL Tessel::OnUiData_ClientStateChanged(SmartData::IData* data) {
  const auto* changed = dynamic_cast<const UI::ClientStateChangedT<UI::UiData>*>(data);
  if (!changed) return FALSE;
  const wchar_t* method = L"Tessel::OnUiData_ClientStateChanged";
  switch (changed->state) {
    case kOffline:
      CLogHelper::Log(8, method, L"Offline");
      ClientOffline();
      break;
    case kLoggingIn:
      CLogHelper::Log(8, method, L"Login");
      break;
    case kOnline:
      CLogHelper::Log(8, method, L"Online-%ls(%d)", account_.c_str(), userId_);
      ClientOnline();
      break;
    case kLoggingOff:
      CLogHelper::Log(8, method, L"Logoff");
      break;
  }
  return FALSE;
}

int Tessel::GetMyStatus() const { return state_.load() == kOffline ? 3 : ownStatus_; }

std::wstring Tessel::GetMyStatusText() const {
  static const wchar_t* const kKeys[] = {L"STATUS_ONLINE", L"STATUS_BUSY", L"STATUS_LEAVE", L"STATUS_OFFLINE"};
  const int status = GetMyStatus();
  if (status < 0 || status > 3) return std::wstring();
  return GetLanguageTable().GetText(kKeys[status]);
}

int Tessel::SendOnline(int target) {
  MSGR::Online2T<MSGR::MsgrData> online;
  FillPresence(online, userId_, account_, fullname_, personmsg_, extraProfile_, ownStatus_, GetMsgrServerId(),
               GetMsgrServer());
  online.device = clientId_;
  return SendToServer(target < 1 ? GetMsgrServerId() : target, &online);
}

void Tessel::ChangeMyInfo(const wchar_t* fullname, const wchar_t* personmsg, const wchar_t* extra, int status,
                          int flags) {
  bool changed = false;
  const auto change = [&changed](std::wstring& stored, const wchar_t* given) {
    if (!given || stored == given) return;
    stored = given;
    changed = true;
  };
  change(fullname_, fullname);
  change(personmsg_, personmsg);
  change(extraProfile_, extra);
  if (status != -1 && status != GetMyStatus()) {
    ownStatus_ = status;
    changed = true;
  }
  if (flags >= 0) {
    flags_ = flags;
    changed = true;
  }
  // The user chose: the automatic away no longer undoes itself.
  autoAway_ = false;
  if (!changed) return;
  SendOnline(0);
  UI::PersonInfoChangedT<UI::UiData> info;
  PerformDataToSelf(&info);
}

BOOL Tessel::OnMsgrData_Online2(SmartData::IData* data) {
  const auto* online = dynamic_cast<const MSGR::Online2T<MSGR::MsgrData>*>(data);
  if (!online || online->user == MSGR::HeaderOf(*online).sender) return FALSE;
  // Asked on behalf of another user: only the server relays such a request.
  if (FromMsgrServer(online)) SendOnline(online->user);
  return FALSE;
}

BOOL Tessel::OnMsgrData_Online(SmartData::IData* data) {
  const auto* asked = dynamic_cast<const MSGR::OnlineT<MSGR::MsgrData>*>(data);
  if (!asked || asked->user == MSGR::HeaderOf(*asked).sender) return FALSE;
  // The answer goes to the address the record names: from anybody but the server, that would let
  // a stranger aim this client's datagrams at any address.
  if (!FromMsgrServer(asked)) return FALSE;
  Netlib::SocketAddress to;
  if (!NetHelper::ParseAddressW(asked->entry_addr.c_str(), &to)) return FALSE;
  MSGR::OnlineT<MSGR::MsgrData> answer;
  FillPresence(answer, userId_, account_, fullname_, personmsg_, extraProfile_, ownStatus_, GetMsgrServerId(),
               GetMsgrServer());
  FillMsgrHeaderTo(MSGR::kMsgrReliable, userId_, asked->user, GetMsgrServer(), &answer);
  SendData(to, &answer);
  return FALSE;
}

BOOL Tessel::OnUiData_MsgrTimeout(SmartData::IData* data) {
  const auto* timeout = dynamic_cast<const UI::MsgrTimeoutT<UI::UiData>*>(data);
  if (!timeout || timeout->task == 0) return FALSE;
  const int state = state_.load();
  if (state == kLoggingIn && timeout->task == loginSequence_) {
    TermClient(2);
    UI::LoginFailedT<UI::UiData> failed;
    PerformDataToSelf(&failed);
    return TRUE;
  }
  if (state == kLoggingOff && timeout->task == logoffSequence_) {
    CLogHelper::Log(8, L"Tessel::OnUiData_MsgrTimeout()", L"Logoff Timeout(%d)", timeout->task);
    TermClient(5);
    return TRUE;
  }
  if (state == kOnline && timeout->task == keepSequence_) {
    OnKeepTimeout();
    return TRUE;
  }
  if (timeout->task == reannounceSequence_) {
    reannounceSequence_ = 0;
    return TRUE;
  }
  return FALSE;
}

void Tessel::OnKeepTimeout() {
  keepSequence_ = 0;
  const wchar_t* method = L"Tessel::OnUiData_MsgrTimeout()";
  if (CAudioImpl::HasAudioSender()) {
    CLogHelper::Log(8, method, L"Keep Send Timeout:%d (MediaService Enable\uFF0C Ignore!!!)", keepTimeouts_);
    return;
  }
  if (++keepTimeouts_ <= kKeepTimeoutsTolerated) {
    // The server may be back already, having forgotten this client.
    Reannounce();
    return;
  }
  ShowNetDown(0, 0);
  TermClient(3);
  CLogHelper::Log(8, method, L"Keep Send Timeout:%d", keepTimeouts_);
}

BOOL Tessel::OnUiData_MsgrNetError(SmartData::IData* data) {
  const auto* error = dynamic_cast<const UI::MsgrNetErrorT<UI::UiData>*>(data);
  if (!error) return FALSE;
  CLogHelper::Log(1, L"Tessel::OnUiData_MsgrNetError()", L"error is %d", error->error);
  if (error->error == kErrorOperationAborted || keepSequence_ == 0) return TRUE;
  ShowNetDown(error->error, 3);
  TermClient(3);
  keepSequence_ = 0;
  return TRUE;
}

