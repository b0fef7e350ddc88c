#include "Tessel/ui/meeting/MeetCast.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Modules.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/meet/MeetMessagesShare.h"

struct CastFunctions {
  BOOL (*init)() = nullptr;
  void (*release)() = nullptr;
  BOOL (*createSession)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  void (*destroySession)(uint32_t) = nullptr;
  uint32_t (*captureWindow)(uint32_t, HWND) = nullptr;
  uint32_t (*playSession)(uint32_t, HWND) = nullptr;
};

namespace {

template <class F>
bool Bind(HMODULE module, WORD ordinal, F* function) {
  FARPROC found = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
  *function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
  return *function != nullptr;
}

// A library once bound stays loaded for the life of the process, as one bound at load time does:
// its threads may still run while the last page goes.
const CastFunctions* BindLibrary(const std::wstring& library) {
  static std::mutex lock;
  static auto& bound = *new std::map<std::wstring, const CastFunctions*>;
  std::lock_guard<std::mutex> guard(lock);
  const auto known = bound.find(library);
  if (known != bound.end()) return known->second;
  const CastFunctions* result = nullptr;
  if (HMODULE module = LoadLibraryW(library.c_str())) {
    auto* functions = new CastFunctions;
    if (Bind(module, 1, &functions->init) && Bind(module, 2, &functions->release) &&
        Bind(module, 3, &functions->createSession) && Bind(module, 4, &functions->destroySession) &&
        Bind(module, 5, &functions->captureWindow) && Bind(module, 8, &functions->playSession)) {
      result = functions;
    } else {
      delete functions;
      FreeLibrary(module);
    }
  }
  if (!result) CLogHelper::Log(1, L"CMeetCast::CMeetCast()", L"Cannot bind the cast library %ls", library.c_str());
  bound[library] = result;
  return result;
}

std::vector<Netlib::SocketAddress> EntriesOf(const wchar_t* type) {
  std::vector<Netlib::SocketAddress> addresses;
  for (const DB::tEntry& entry : CommonMgr::Instance()->funcDB_GetEntrysByType(type)) {
    addresses.push_back(entry.entry_addr);
  }
  return addresses;
}

}  // namespace

CMeetCast::CMeetCast(MEET::CMeetClient& client, const wchar_t* library)
    : functions_(BindLibrary(library ? library : L"")), client_(client) {
  started_ = functions_ && functions_->init();
}

CMeetCast::~CMeetCast() {
  if (HasSession() && functions_) functions_->destroySession(static_cast<uint32_t>(sessionId_));
  if (started_) functions_->release();
}

Netlib::SocketAddress CMeetCast::Relay(const wchar_t* function) const {
  if (Tessel::Instance()->GetTransportKind() != 1) return Netlib::SocketAddress();
  const std::vector<Netlib::SocketAddress> relays = EntriesOf(L"TRAN");
  if (relays.empty()) {
    CLogHelper::Log(1, function, L"NO TRAN");
    return Netlib::SocketAddress();
  }
  CLogHelper::Log(8, function, L"TRAN:%s", relays.front().ToString().c_str());
  return relays.front();
}

Netlib::SocketAddress CMeetCast::CastServer() const {
  const Netlib::SocketAddress& own = client_.GetConnectInfo().castEndpoint;
  if (own.NetAddress() != 0) return own;
  const std::vector<Netlib::SocketAddress> servers = EntriesOf(L"CAST");
  if (servers.empty()) {
    CLogHelper::Log(1, L"CScreenCanvas::Startup()", L"No Cast Entry!");
    return Netlib::SocketAddress();
  }
  CLogHelper::Log(8, L"CScreenCanvas::Startup()", L"CAST ADDR:%s", servers.front().ToString().c_str());
  return servers.front();
}

bool CMeetCast::CreateSession(int session, const Netlib::SocketAddress& cast, const Netlib::SocketAddress& relay) {
  if (!started_) return false;
  return functions_->createSession(static_cast<uint32_t>(MEET::SelfUserId()), static_cast<uint32_t>(session),
                                   cast.NetAddress(), cast.NetPort(), relay.NetAddress(), relay.NetPort()) != 0;
}

int CMeetCast::Startup(HWND window) {
  const int session = MsgrMgr::Instance()->funcRoot_Sequence(L"CAST", nullptr);
  if (session <= 0) return 0;
  const Netlib::SocketAddress relay = Relay(L"CScreenCanvas::Startup()");
  const Netlib::SocketAddress cast = CastServer();
  // Without a cast server there is nowhere to send the frames.
  if (cast.NetAddress() == 0 || !CreateSession(session, cast, relay)) return 0;
  sessionId_ = session;
  castAddress_ = cast;
  captured_ = window;
  functions_->captureWindow(static_cast<uint32_t>(session), window);
  return session;
}

int CMeetCast::JoinSession(int session, const Netlib::SocketAddress& address, HWND canvas) {
  if (session == 0 || address.NetAddress() == 0) return 0;
  const Netlib::SocketAddress relay = Relay(L"CMeetCast::JoinSession()");
  if (CreateSession(session, address, relay)) {
    sessionId_ = session;
    castAddress_ = address;
    functions_->playSession(static_cast<uint32_t>(session), canvas);
    CLogHelper::Log(8, L"CMeetCast::JoinSession()", L"Join Session[%d][%s] success", session,
                    address.ToString().c_str());
  }
  return sessionId_;
}

void CMeetCast::SendCastScreen(int target) {
  if (!HasSession()) return;
  const RECT rect = GetCastRect();
  MEET::CastScreenT<MEET::MeetData> record;
  record.user_id = MEET::SelfUserId();
  record.cast_session = sessionId_;
  const std::string address = castAddress_.ToString();
  record.cast_address.assign(address.begin(), address.end());
  record.width = rect.right - rect.left;
  record.height = rect.bottom - rect.top;
  FillMeetHeader(MEET::SelfUserId(), target, static_cast<int>(client_.GetConnectInfo().meetId), &record);
  client_.SendData(&record);
}

void CMeetCast::SendStopCastScreen() {
  if (!HasSession()) return;
  MEET::StopCastScreenT<MEET::MeetData> record;
  record.value1 = MEET::SelfUserId();
  record.cast_session = sessionId_;
  FillMeetHeader(MEET::SelfUserId(), 0, static_cast<int>(client_.GetConnectInfo().meetId), &record);
  client_.SendData(&record);
}

void CMeetCast::CloseSession() {
  if (captured_ && IsWindow(captured_)) SendStopCastScreen();
  if (!HasSession()) return;
  functions_->destroySession(static_cast<uint32_t>(sessionId_));
  CLogHelper::Log(8, L"CMeetCast::CloseSession()", L"Close Session[%d] success", sessionId_);
  sessionId_ = 0;
  captured_ = nullptr;
}

RECT CMeetCast::GetCastRect() const {
  RECT rect{};
  if (captured_ && !GetWindowRect(captured_, &rect)) rect = RECT{};
  return CTools::AlignRect32(rect);
}

bool CMeetCast::IsKnownServer(const Netlib::SocketAddress& address) const {
  if (address.NetAddress() == 0) return false;
  if (address == client_.GetConnectInfo().castEndpoint) return true;
  for (const wchar_t* type : {L"CAST", L"TRAN"}) {
    for (const Netlib::SocketAddress& entry : EntriesOf(type)) {
      if (entry == address) return true;
    }
  }
  return false;
}
