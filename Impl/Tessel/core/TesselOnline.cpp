// Going online after a login, and the ways back offline.
#include <boost/make_shared.hpp>

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Locale.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/CoreHooks.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Manager.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/RememberedLogin.h"
#include "Tessel/core/Task_CommandLine.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/NetHelper.h"

namespace {

// The companion program, told each time the client goes offline with nothing pending.
const wchar_t kCompanionWindow[] = L"__Meridel__";
const UINT kCompanionOffline = 1226;

// The messenger port, also the port of the LAN group.
const uint16_t kMsgrPort = 7780;
const int kMulticastTtl = 64;
enum { kTransportUdp = 0, kTransportUdt = 1 };

void ShutdownManagers() {
  for (Manager* manager = Manager::Head(nullptr); manager; manager = manager->Next()) manager->Shutdown();
}

void StartupManagers() {
  for (Manager* manager = Manager::Head(nullptr); manager; manager = manager->Next()) manager->Startup();
}

std::vector<DB::tEntry> EntriesOfType(const wchar_t* type) {
  const CoreHooks& hooks = GetCoreHooks();
  return hooks.entriesOfType ? hooks.entriesOfType(type) : std::vector<DB::tEntry>();
}

}  // namespace

BOOL Tessel::InitClient() {
  const wchar_t* method = L"Tessel::InitClient()";
  keepTimeouts_ = 0;
  CLogHelper::Log(8, method, L"Start!!");
  StartupManagers();
  localAddress_ = Netlib::SocketAddress(0, kMsgrPort);
  multicastJoined_ = false;
  bool started = false;
  if (transportKind_ == kTransportUdp) started = StartUdpTransport();
  if (transportKind_ == kTransportUdt) started = StartUdtTransport();
  if (!started) {
    SetMsgrNet(boost::shared_ptr<MSGR::MsgrNet>(), Netlib::SocketAddress(), 0);
    ShutdownManagers();
    LocalDB::Instance().Shutdown();
    return FALSE;
  }
  CLogHelper::Log(8, method, L"InnerAddr=%s", localAddress_.ToString().c_str());
  return TRUE;
}

bool Tessel::StartUdpTransport() {
  const wchar_t* method = L"Tessel::InitClient()";
  CLogHelper::Log(8, method, L"Init Net Type: UDP");
  boost::shared_ptr<MSGR::MsgrNet> net = NewMsgrNet(false);
  SetMsgrNet(net, Netlib::SocketAddress(), 0);
  const std::wstring group = GetAppConfig()->GetString(L"config", L"mcip", L"234.77.8.0");
  groupAddress_ = Netlib::SocketAddress();
  NetHelper::ParseAddressW((group + L":" + std::to_wstring(kMsgrPort)).c_str(), &groupAddress_);
  SOCKET s = NetHelper::CreateUdpSocket(&localAddress_);
  if (s == INVALID_SOCKET) {
    // Another program has the port: this client does without the LAN group.
    CLogHelper::Log(8, method, L" bind default port failed!");
    localAddress_ = Netlib::SocketAddress(0, 0);
    s = NetHelper::CreateUdpSocket(&localAddress_);
  } else {
    multicastJoined_ = NetHelper::JoinMulticast(s, groupAddress_, kMulticastTtl, 0);
    if (!multicastJoined_) {
      CLogHelper::Log(8, method, L" join multicast failed! socket %d addr=%s", static_cast<int>(s),
                      localAddress_.ToString().c_str());
    }
  }
  if (s == INVALID_SOCKET) {
    CLogHelper::Log(1, method, L"Invalid Socket !!!");
    return false;
  }
  net->Attach(s);
  return true;
}

bool Tessel::StartUdtTransport() {
  const wchar_t* method = L"Tessel::InitClient()";
  CLogHelper::Log(8, method, L"Init Net Type: UDT");
  // The relays stored at an earlier login: the reload that fetches them comes after the transport.
  const std::vector<DB::tEntry> relays = EntriesOfType(L"TRAN");
  if (relays.empty()) {
    CLogHelper::Log(1, method, L"Trans size 0!!!!");
    return false;
  }
  boost::shared_ptr<MSGR::MsgrNet> net = NewMsgrNet(true);
  SetMsgrNet(net, Netlib::SocketAddress(), 0);
  localAddress_ = Netlib::SocketAddress(0, 0);
  const SOCKET s = NetHelper::CreateTcpAndConnect(&localAddress_, relays.front().entry_addr);
  if (s == INVALID_SOCKET) {
    CLogHelper::Log(1, method, L"UDT Socket Invalid!!!!");
    return false;
  }
  net->Attach(s);
  return true;
}

void Tessel::StopTransport() {
  boost::shared_ptr<MSGR::MsgrNet> net = GetMsgrNet();
  if (net && multicastJoined_) NetHelper::LeaveMulticast(net->GetSocket(), groupAddress_);
  multicastJoined_ = false;
  SetMsgrNet(boost::shared_ptr<MSGR::MsgrNet>(), Netlib::SocketAddress(), 0);
  if (net) net->Close();
}

void Tessel::TermClient(int reason) {
  CLogHelper::Log(8, L"Tessel::TermClient()", L"begin");
  loginProgress_.store(0);
  SetState(kOffline, reason);
  CloseFrame(nullptr);
  StopTransport();
  ShutdownManagers();
  CloseDatabase();
  CLogHelper::Log(8, L"Tessel::TermClient()", L"end");
}

void Tessel::Logoff(bool atOnce) {
  if (state_.load() == kOffline) return;
  if (atOnce) {
    TermClient(5);
    return;
  }
  // The server's acknowledgement of the notice, or its time-out, ends the login.
  logoffSequence_ = SendLogoffNotice();
  SetState(kLoggingOff, 0);
}

void Tessel::ClientReload() {
  const wchar_t* method = L"Tessel::ClientReload()";
  CLogHelper::Log(8, method, L"begin");
  bool ok = true;
  try {
    for (Manager* manager = Manager::Head(nullptr); manager && ok; manager = manager->Next()) {
      if (!manager->Reload()) {
        CLogHelper::Log(8, method, L"%ls failed! ", manager->GetName());
        ok = false;
      } else if (IsLoginCanceled()) {
        CLogHelper::Log(8, method, L"%ls canceled! ", manager->GetName());
        ok = false;
      } else {
        CLogHelper::Log(8, method, L"%ls success!", manager->GetName());
      }
    }
  } catch (const std::exception& e) {
    // A module that throws has not reloaded: the login must end, not wait for ever.
    CLogHelper::Log(8, method, L"%s", e.what());
    ok = false;
  }
  auto done = boost::make_shared<UI::ReloadCompleteT<UI::UiData>>();
  done->ok = ok;
  PostDataToSelf(done);
  CLogHelper::Log(8, method, L"end");
}

BOOL Tessel::OnUiData_ReloadComplete(SmartData::IData* data) {
  const auto* done = dynamic_cast<const UI::ReloadCompleteT<UI::UiData>*>(data);
  if (!done) return FALSE;
  if (!done->ok || IsLoginCanceled()) {
    TermClient(5);
    return TRUE;
  }
  const std::vector<DB::tEntry> servers = EntriesOfType(L"MSGR");
  if (servers.empty()) {
    CLogHelper::Log(8, L"Tessel::InitClient()", L"Entrys size = 0 !!");
    TermClient(2);
    return TRUE;
  }
  const DB::tEntry& server = servers.front();  // the lowest server id
  CLogHelper::Log(8, L"Tessel::InitClient()", L"MSGR:%s", server.entry_addr.ToString().c_str());
  loginProgress_.store(kProgressAnnouncing);
  SetMsgrNet(GetMsgrNet(), server.entry_addr, server.server_id);
  loginSequence_ = SendOnline(0);
  return TRUE;
}

void Tessel::KeepOuterAddress(const MSGR::MsgrHeader& ack) {
  outerAddress_ = Netlib::SocketAddress::FromNet(ack.address, ack.port);
  const std::string text = outerAddress_.ToString();
  GetAppConfig()->SetString(L"config", L"outaddr", std::wstring(text.begin(), text.end()).c_str());
}

BOOL Tessel::OnMsgrData_SendAck(SmartData::IData* data) {
  const auto* ack = dynamic_cast<const MSGR::SendAckT<MSGR::MsgrData>*>(data);
  if (!ack) return FALSE;
  const MSGR::MsgrHeader header = MSGR::HeaderOf(*ack);
  const int sequence = static_cast<int>(header.sequence);
  if (sequence == 0) return FALSE;
  if (state_.load() == kLoggingIn && sequence == loginSequence_) {
    KeepOuterAddress(header);
    CLogHelper::Log(8, L"Tessel::OnMsgrData_SendAck()", L"outter address=%s", outerAddress_.ToString().c_str());
    SetState(kOnline, 0);
    serverWatch_.Reset(GetTickCount64());
    reannounceSequence_ = 0;
    loginProgress_.store(0);
    if (multicastJoined_) AnnounceOnLan();
    UI::PersonInfoChangedT<UI::UiData> changed;
    PerformDataToSelf(&changed);
    loginSequence_ = 0;
    keepSequence_ = 0;
    return TRUE;
  }
  if (state_.load() == kLoggingOff && sequence == logoffSequence_) {
    TermClient(5);
    logoffSequence_ = 0;
    return TRUE;
  }
  if (sequence == keepSequence_) {
    keepSequence_ = 0;
    keepTimeouts_ = 0;
    KeepOuterAddress(header);
    return TRUE;
  }
  if (sequence == reannounceSequence_) {
    // The server knows this client again; what it passed on meanwhile is fetched anew.
    reannounceSequence_ = 0;
    KeepOuterAddress(header);
    const CoreHooks& hooks = GetCoreHooks();
    if (hooks.reloadContacts) hooks.reloadContacts();
    return TRUE;
  }
  return FALSE;
}

void Tessel::WatchMsgrServer(const SmartData::IData* data) {
  if (state_.load() != kOnline || !FromMsgrServer(data)) return;
  const MSGR::MsgrHeader header = MSGR::HeaderOf(*static_cast<const MSGR::MsgrData*>(data));
  if (serverWatch_.Heard(GetTickCount64(), header.kind, header.sequence)) Reannounce();
}

// One presence in flight at a time: its acknowledgement or time-out lets the next go.
void Tessel::Reannounce() {
  if (state_.load() != kOnline || reannounceSequence_ != 0) return;
  CLogHelper::Log(2, L"Tessel::Reannounce()", L"announcing the presence again to %s", GetMsgrServer().ToString().c_str());
  reannounceSequence_ = SendOnline(0);
}

void Tessel::AnnounceOnLan() {
  MSGR::MulticastT<MSGR::MsgrData> announce;
  announce.user = userId_;
  FillMsgrHeader(MSGR::kMsgrAnnounce, userId_, 0, &announce);
  SendData(groupAddress_, &announce);
}

BOOL Tessel::OnMsgrData_offline(SmartData::IData* data) {
  const auto* offline = dynamic_cast<const MSGR::OfflineT<MSGR::MsgrData>*>(data);
  if (!offline) return FALSE;
  CLogHelper::Log(8, L"Tessel::OnMsgrData_offline", L"RECV Offline %d  MYID=%d", offline->user, userId_);
  // Anybody can send a datagram that names this user: only the server may end the login.
  if (offline->user != userId_ || userId_ == 0 || !FromMsgrServer(offline)) return FALSE;
  FrameOpeners::Notify(GetLanguageTable().GetText(L"ERROR_LOGINATOTHER"), 3);
  TermClient(5);
  return TRUE;
}

bool Tessel::FromTrustedSource(const SmartData::IData* data) const {
  const auto* record = dynamic_cast<const MSGR::MsgrData*>(data);
  if (!record || record->from_mark != 0xFFFFFFFF) return true;  // made here, not read from a datagram
  const int type = data->GetType();
  if (type == MSGR::SendAckT<MSGR::MsgrData>::kType || type == MSGR::MulticastT<MSGR::MsgrData>::kType) return true;
  if (FromMsgrServer(data)) return true;
  const Netlib::SocketAddress from = Netlib::SocketAddress::FromNet(record->from_ip, record->from_port);
  Netlib::SocketAddress announced;
  const CoreHooks& hooks = GetCoreHooks();
  return hooks.announcedAddress && hooks.announcedAddress(MSGR::HeaderOf(*record).sender, announced) && announced == from;
}

bool Tessel::FromMsgrServer(const SmartData::IData* data) const {
  const auto* record = dynamic_cast<const MSGR::MsgrData*>(data);
  if (!record || record->from_mark != 0xFFFFFFFF) return false;
  return Netlib::SocketAddress::FromNet(record->from_ip, record->from_port) == GetMsgrServer();
}

// The remembered credential (the core's own form) is kept only while the user asked for it, and
// only in the desktop's secret store.
void Tessel::RememberPassword() {
  CConfigMgr* config = GetAppConfig();
  const auto on = [config](const wchar_t* key) { return LowerAscii(config->GetString(L"config", key)) == L"true"; };
  if (on(L"autopwd") || on(L"autologin")) {
    RememberedLogin::Store(account_, password_);
  } else {
    RememberedLogin::Forget();
  }
}

void Tessel::ClientOnline() {
  CConfigMgr* config = GetAppConfig();
  config->SetString(L"config", L"defaultuser", account_.c_str());
  RememberPassword();
  // A language the user chose stays chosen.
  if (config->GetString(L"config", L"language").empty()) {
    config->SetString(L"config", L"language", GetLanguageCode(GetSystemDefaultLangID()).c_str());
  }
  config->SetString(L"config", L"roles", std::to_wstring(roles_).c_str());
  config->Save();
  CLogHelper::Log(8, L"CMainView::ClientOnline()", L"online:%ls(%d)", account_.c_str(), userId_);
  std::wstring settings = config->GetString(L"url", L"usersettings");
  if (!settings.empty()) {
    CTools::ExpandUrl(settings, userId_, email_.c_str());
    config->AddFile((GetUserDataFolder(userId_, L"config") + L"usersettings.xml").c_str(), settings.c_str(), 1);
  }
  const std::wstring domain = GetDomainList()->GetDefault();
  if (!domain.empty()) {
    config->SetString(L"config", L"domain", domain.c_str());
    GetDomainList()->Save((GetUserDataFolder(0, L"config") + L"domains.xml").c_str());
  }
  CTask_CommandLine::Start();
}

void Tessel::ClientOffline() {
  if (exitCode_ == kExitEnd) {
    DestroyWindow();
    return;
  }
  if (IsPendingCommandEmpty()) {
    if (HWND companion = FindWindowW(kCompanionWindow, kCompanionWindow)) PostMessageW(companion, kCompanionOffline, 0, 0);
  }
  if (HWND left = QueryFrame(FrameKind::kClosedOffline, 0, 0, nullptr)) ::DestroyWindow(left);
  const std::wstring domains = GetUserDataFolder(0, L"config") + L"domains.xml";
  GetDomainList()->Load(GetAppConfig()->GetString(L"url", L"domains").c_str(), domains.c_str());
}
