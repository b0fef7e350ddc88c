#include "Tessel/core/Tessel.h"

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/CoreHooks.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/meeting/McuClient2.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

// The core's three periodic timers (keep-alive, presence, clean-up).
const UINT_PTR kTimers[] = {10001, 10002, 10003};
const UINT kTimerPeriods[] = {15000, 30000, 60000};

typedef ROOT::GetUser3T<ROOT::RootData> GetUser3;

bool IsTrue(const std::wstring& value) { return LowerAscii(value) == L"true"; }

bool IsMessengerRecord(UINT message) { return message >= 7001 && message <= 7302; }
bool IsUiEvent(UINT message) { return message >= 8601 && message <= 8726; }

}  // namespace

Tessel* Tessel::Instance() {
  static Tessel core;
  return &core;
}

Tessel::Tessel()
    : trafficEvents_([this](const DataPtr& data) { PostDataToSelf(data); }, [this] { return GetClientState(); }),
      traffic_(trafficEvents_) {
  RegisterOwnEvents();
  // The meeting code lies below the core: it reaches the user and the windows through these.
  MEET::CoreHooks meeting;
  meeting.selfUserId = [this] { return GetUserId(); };
  meeting.postData = [this](HWND window, const DataPtr& data) { return PostData(window, data); };
  meeting.performDataTo = [this](HWND window, SmartData::IData* data) { return PerformDataTo(window, data); };
  meeting.selfProfile = [this] { return OwnMeetingProfile(); };
  meeting.transportKind = [this] { return GetTransportKind(); };
  meeting.relayEntries = [] {
    std::vector<Netlib::SocketAddress> relays;
    if (GetCoreHooks().entriesOfType) {
      for (const DB::tEntry& entry : GetCoreHooks().entriesOfType(L"TRAN")) relays.push_back(entry.entry_addr);
    }
    return relays;
  };
  meeting.queryFrame = [this](int kind, int key) { return QueryFrame(kind, key, 0, nullptr); };
  meeting.msgBox = [](HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
    return CTools::MsgBox(owner, text, caption, flags);
  };
  MEET::SetCoreHooks(meeting);
}

MEET::SelfProfile Tessel::OwnMeetingProfile() const {
  MEET::SelfProfile profile;
  profile.displayName = fullname_.empty() ? account_ : fullname_;
  profile.account = account_;
  profile.roles = roles_;
  profile.profileText = extraProfile_;
  profile.msgrServer = msgrServer_;
  return profile;
}

// The kinds the core owns come first; a handler that returns TRUE claims its event.
void Tessel::RegisterOwnEvents() {
  typedef Core::EventRegistry::Stage Stage;
  auto own = [this](int type, BOOL (Tessel::*handler)(SmartData::IData*)) {
    events_.Add(type, Stage::kCore, [this, handler](SmartData::IData* data, LRESULT&) { return (this->*handler)(data); });
  };
  events_.Add<GetUser3>(Stage::kCore, [this](SmartData::IData* data, LRESULT& result) {
    result = OnRootData_GetUser3(data);
    return result != 0 ? TRUE : FALSE;
  });
  own(MSGR::OnlineT<MSGR::MsgrData>::kType, &Tessel::OnMsgrData_Online);
  own(MSGR::Online2T<MSGR::MsgrData>::kType, &Tessel::OnMsgrData_Online2);
  own(MSGR::OfflineT<MSGR::MsgrData>::kType, &Tessel::OnMsgrData_offline);
  own(MSGR::SendAckT<MSGR::MsgrData>::kType, &Tessel::OnMsgrData_SendAck);
  own(UI::MsgrNetErrorT<UI::UiData>::kType, &Tessel::OnUiData_MsgrNetError);
  own(UI::MsgrTimeoutT<UI::UiData>::kType, &Tessel::OnUiData_MsgrTimeout);
  own(UI::ReloadCompleteT<UI::UiData>::kType, &Tessel::OnUiData_ReloadComplete);
  own(UI::UrlCommandT<UI::UiData>::kType, &Tessel::OnUiData_UrlCommand);
  own(UI::ClientStateChangedT<UI::UiData>::kType, &Tessel::OnUiData_ClientStateChanged);
}

// The base waits until no task that names the core as its owner is left.
Tessel::~Tessel() = default;

HWND Tessel::Create() {
  logoffSequence_ = 0;
  loginSequence_ = 0;
  keepSequence_ = 0;
  multicastJoined_ = false;
  loginCancel_.store(false);
  CConfigMgr* config = GetAppConfig();
  transportKind_ = config->GetInt(L"config", L"msgrnet", 0);
  localVersion_ = InstalledVersion();
  localVersionText_ = localVersion_.ToString();
  eventTimingLog_ = IsTrue(config->GetString(L"config", L"eable_static"));
  MEET::McuClient2::SetStatsSwitch(eventTimingLog_);
  const int idleMinutes =
      IsTrue(config->GetString(L"config", L"change2leave")) ? config->GetInt(L"config", L"ideltime", 0) : 0;
  if (!CheckUpdate()) return nullptr;
  autoAwaySeconds_ = idleMinutes * 60;
  // The largest chunked record a peer may announce; larger ones are refused, not allocated.
  traffic_.SetTransferLimit(static_cast<uint32_t>(
      config->GetInt(L"config", L"msgr_max_transfer", static_cast<int>(MsgrTraffic::kDefaultTransferLimit))));
  autoAway_ = false;
  state_.store(kOffline);
  return CWindowImpl::Create(nullptr, RECT{0, 0, 0, 0});
}

BOOL Tessel::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) {
  if (mapId != 0) return FALSE;
  result = 0;
  switch (message) {
    case WM_COPYDATA:
      OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return TRUE;
    case WM_POWERBROADCAST:
      // Never claimed by the core: the modules hear of the suspend as well.
      OnPowerBroadcast(wParam);
      OfferToManagers(window, message, wParam, lParam, result);
      return TRUE;
    case kMsgDrainQueue:
      OnMsgrMsg();
      return TRUE;
    case kMsgExit:
      OnExitRequest(static_cast<int>(wParam));
      return TRUE;
    case kMsgShowMainWindow:
      OnShowMainWindow();
      return TRUE;
    case kMsgDatabaseOpened:
      OnDatabaseOpened(wParam != 0);
      return TRUE;
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return TRUE;
    case WM_TIMER:
      OnTimer(wParam);
      return TRUE;
  }
  return DeliverEvent(window, message, wParam, lParam, result);
}

BOOL Tessel::DeliverEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == GetUser3::kType || IsMessengerRecord(message) || IsUiEvent(message)) {
    return DispatchEvent(window, message, wParam, lParam, result);
  }
  return OfferToManagers(window, message, wParam, lParam, result);
}

// An event goes to the core's own handlers and those that follow the core, then (while a session
// runs) to the stores, then (records and user-interface events) to the frames, then to the
// managers; the answer slot tells the sender whether anybody claimed it.
BOOL Tessel::DispatchEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  auto* data = reinterpret_cast<SmartData::IData*>(wParam);
  if (!data) return TRUE;  // an event message without its event carries nothing to deliver
  int ownAnswer = 0;
  int* answer = lParam ? reinterpret_cast<int*>(lParam) : &ownAnswer;
  typedef Core::EventRegistry::Stage Stage;
  const int type = static_cast<int>(message);
  const bool session = state_.load() != kOffline;
  if (IsMessengerRecord(message)) {
    if (!FromTrustedSource(data)) {
      const auto* record = static_cast<const MSGR::MsgrData*>(data);
      forgedLog_.Log(L"%ls of %d from %s dropped: not where its sender is", data->GetName(), MSGR::HeaderOf(*record).sender,
                     Netlib::SocketAddress::FromNet(record->from_ip, record->from_port).ToString().c_str());
      *answer = 0;
      return TRUE;
    }
    WatchMsgrServer(data);
  }
  BOOL handled = events_.Run(type, Stage::kCore, data, result);
  if (!handled && session) handled = events_.Run(type, Stage::kStore, data, result);
  if (!handled && message != GetUser3::kType) {
    result = BroadcastData(data, answer);
    handled = *answer != 0;
  }
  if (!handled) handled = OfferToManagers(window, message, wParam, reinterpret_cast<LPARAM>(answer), result);
  *answer = handled ? 1 : 0;
  return TRUE;
}

LRESULT Tessel::OnCreate() {
  hiddenWindow_.store(m_hWnd);
  SetWindowTextW(m_hWnd, L"__Tessel__");
  // With automatic login the login window logs in by itself on reason 3.
  const bool autoLogin = IsTrue(GetAppConfig()->GetString(L"config", L"autologin"));
  SetState(kOffline, autoLogin ? 3 : 0);
  for (size_t i = 0; i < sizeof(kTimers) / sizeof(kTimers[0]); ++i) SetTimer(m_hWnd, kTimers[i], kTimerPeriods[i], nullptr);
  return 0;
}

void Tessel::OnDestroy() {
  // Frames still open (the login window of a client that ends offline) end with the client.
  UI::CloseFrameT<UI::UiData> close;
  int answer = 0;
  BroadcastData(&close, &answer);
  hiddenWindow_.store(nullptr);
  for (UINT_PTR timer : kTimers) KillTimer(m_hWnd, timer);
  EndDatabaseOpen();
  // Nobody drains the queue any more: what waits in it is released now, not at process exit.
  queue_.Clear();
  PostQuitMessage(0);
}

void Tessel::OnPowerBroadcast(WPARAM event) {
  if (event != PBT_APMSUSPEND) return;
  if (state_.load() == kOnline) {
    TermClient(4);
  } else if (state_.load() == kLoggingIn) {
    CancelLogin();
  }
}

void Tessel::OnExitRequest(int code) {
  exitCode_ = code;
  switch (state_.load()) {
    case kOnline:
      // Offline afterwards, ClientOffline ends the client when the code is 1001.
      Logoff(false);
      break;
    case kLoggingIn:
      CancelLogin();
      break;
    default:
      DestroyWindow();
  }
}

void Tessel::OnShowMainWindow() {
  if (HWND main = QueryFrame(FrameKind::kMain, 0, 0, nullptr)) PostMessageW(main, kFrameBringToFront, 1, 0);
}
