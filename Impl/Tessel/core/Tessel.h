// The client's central object. Its hidden window "__Tessel__" is the switchboard of the
// user-interface thread: worker threads queue events for windows (PostData) and the window
// delivers them; events aimed at the core are handled here, then offered to the registered frames
// in ascending handle order, then to the modules. Other programs reach the client through the
// same window (WM_COPYDATA 137 and 138, messages 1125 and 1128).
//
// Delivery convention: an event is delivered as the window message of its type identifier, wParam
// the SmartData::IData, lParam null or the address of an int answer slot into which the handler
// writes 1 (handled) or 0. The sender keeps ownership.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <set>
#include <string>

#include <boost/shared_ptr.hpp>

#include "Common/ThrottledLog.h"
#include "Common/Version.h"
#include "Platform/user/AtlWindow.h"
#include "Tessel/core/EventQueue.h"
#include "Tessel/core/EventRegistry.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/MsgrServerWatch.h"
#include "Tessel/core/MsgrTrafficEvents.h"
#include "Tessel/core/RootServerList.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/engine/RefCounter.h"
#include "Tessel/net/codec/SmartData.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace MSGR {
class MsgrData;
}

class Tessel : public ATL::CWindowImpl<Tessel, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0x40100>>,
               public Netlib::RefCounter {
 public:
  DECLARE_WND_CLASS_EX(L"__Tessel__", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  typedef boost::shared_ptr<SmartData::IData> DataPtr;

  enum ClientState { kOffline = 0, kLoggingIn = 1, kOnline = 2, kLoggingOff = 3 };
  // Messages of the hidden window.
  enum : UINT {
    kMsgDrainQueue = 1124,
    kMsgShowMainWindow = 1125,  // from a second instance
    kMsgExit = 1128,            // wParam the exit code
    kMsgDatabaseOpened = 1129,  // from the task that opens the user's database, wParam 1 when open
  };
  // Exit codes of message 1128.
  enum { kExitEnd = 1001, kExitLogoff = 1002 };
  // WM_COPYDATA kinds.
  enum : ULONG_PTR { kCopyUrlCommand = 137, kCopyUpdaterExit = 138 };
  // Frame message that brings a frame to the front.
  static constexpr UINT kFrameBringToFront = 4016;

  static Tessel* Instance();

  // Reads the core's settings and creates the hidden window; null when the client must not start.
  HWND Create();
  HWND GetHwnd() const { return m_hWnd; }

  // Any thread. Queues the event for `target` and wakes the hidden window; 0 (the event dropped)
  // while the hidden window does not exist.
  BOOL PostData(HWND target, const DataPtr& data);
  // Events waiting for the user-interface thread.
  size_t QueuedEvents() { return queue_.Size(); }
  BOOL PostDataToSelf(const DataPtr& data);
  // User-interface thread: delivers at once. 0 when the target is not a window or the handler threw.
  LRESULT PerformData(HWND target, SmartData::IData* data, int* answer);
  LRESULT PerformDataTo(HWND target, SmartData::IData* data);
  LRESULT PerformDataToSelf(SmartData::IData* data);
  // Offers the event to every registered frame, lowest handle first, until one answers 1.
  LRESULT BroadcastData(SmartData::IData* data, int* answer);
  // Who handles each event type besides the frames; owners add their handlers at start-up.
  Core::EventRegistry& Events() { return events_; }
  // Offers a message to the managers: their handlers of its type in the event registry, then
  // the modules that take window messages, newest first; nothing while the client is offline.
  BOOL OfferToManagers(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The frame registry: every frame window registers while it exists.
  void RegisterFrame(HWND frame);
  void UnregisterFrame(HWND frame);
  // The open frame of that kind whose keys match (keys of 0 or less and an empty text match any).
  HWND QueryFrame(int kind, int key1, int key2, const wchar_t* text);
  // A call, a meeting or another exclusive service window is open.
  BOOL IsServiceActive();
  // One frame (closed when the queue is next drained), or every registered frame at once (null).
  LRESULT CloseFrame(HWND frame);

  int GetClientState() const { return state_.load(); }
  void SetClientState(int state) { state_.store(state); }
  // Any thread: stores the state and announces it with a ClientStateChanged event.
  void SetState(int state, int reason);
  // Goes offline at once: frames closed, transport dropped, modules shut down, database closed.
  void TermClient(int reason);
  // Leaves the online state; at once, or after the messenger server has confirmed.
  void Logoff(bool atOnce);
  // With the user's database open: the modules and the messenger transport (UDP on port 7780 and
  // the LAN group, or the relay of the first "TRAN" entry). FALSE with all of it and the database
  // undone again.
  BOOL InitClient();
  // Lets every module reload after a login and announces the result (ReloadComplete).
  void ClientReload();
  // Login by user id and token; refused unless the client is offline.
  BOOL BindUser(int userId, const wchar_t* token);
  // Password login from the login windows: FALSE unless the client is offline; the authentication
  // task starts on an engine worker, and the result arrives as the directory server's user record
  // (user 0: refused).
  BOOL Login(const LoginCredential& credential, const std::wstring& domain);
  // The account and password text of a login about to start, the profile of the last one
  // cleared; user-interface thread.
  void TakeCredential(const LoginCredential& credential);
  // The authentication exchange of a password login, on an engine worker.
  BOOL AuthUser(const LoginCredential& credential);
  // Rebuilds the directory-server list for a login; always TRUE.
  BOOL InitRootAddr(const std::wstring& domain);
  // Any thread, blocking: the request against the directory servers in turn, the reply in it.
  BOOL RootExecute(ROOT::RootData& request);
  bool HasUserId() const { return userId_ != 0; }

  // The messenger transport a login starts: 0 datagrams over UDP, 1 over the TCP relay.
  int GetTransportKind() const { return transportKind_; }
  void SetTransportKind(int kind) { transportKind_ = kind; }

  // How far a login has come, in percent (0 while none runs), for the login window's bar.
  int GetLoginProgress() const { return loginProgress_.load(); }
  enum : int { kProgressAuthenticating = 10, kProgressOpening = 30, kProgressLoading = 60, kProgressAnnouncing = 85 };

  // The open of the user's database still runs on its worker.
  bool IsDatabaseOpening() const { return databaseOpening_; }
  void CancelLogin() { loginCancel_.store(true); }
  bool IsLoginCanceled() const { return loginCancel_.load(); }
  int GetExitCode() const { return exitCode_; }
  void SetExitCode(int code) { exitCode_ = code; }

  // The logged-in user as the directory server knows it (empty before a login).
  int GetUserId() const { return userId_; }
  const std::wstring& GetAccount() const { return account_; }
  const std::wstring& GetEmail() const { return email_; }
  const std::wstring& GetPassword() const { return password_; }
  const std::wstring& GetToken() const { return token_; }
  const std::wstring& GetFullname() const { return fullname_; }
  int GetRoles() const { return roles_; }
  const std::map<std::wstring, std::wstring>& GetMoreInfo() const { return moreInfo_; }
  // The own address as the messenger server last reported it.
  const Netlib::SocketAddress& GetOuterAddress() const { return outerAddress_; }
  const std::wstring& GetPersonmsg() const { return personmsg_; }
  const std::wstring& GetExtraProfile() const { return extraProfile_; }
  int GetFlags() const { return flags_; }
  // What the own presence carries as its device text; made at every login.
  const std::wstring& GetClientId() const { return clientId_; }

  // The installed version, read once when the core is created; its text ("1.2.3.4" or
  // "1.2.3.4(5)") is empty for any other number of parts.
  const CVersion& GetLocalVersion() const { return localVersion_; }
  const std::wstring& GetLocalVersionText() const { return localVersionText_; }

  // Presence. The own status (0 online, 1 busy, 2 away), 3 while offline, and its language text.
  int GetMyStatus() const;
  std::wstring GetMyStatusText() const;
  // Announces the own presence ("Online2") to `target`, the messenger server when below 1; the
  // datagram's sequence.
  int SendOnline(int target);
  // Texts given (not null) and a status other than -1 change the profile; flags of 0 or more are
  // stored and always announced.
  void ChangeMyInfo(const wchar_t* fullname, const wchar_t* personmsg, const wchar_t* extra, int status, int flags);
  // The keep-alive of timer 10001, while online.
  void SendKeep();
  // Where the UDP transport is bound, and whether it joined the LAN group.
  const Netlib::SocketAddress& GetLocalAddress() const { return localAddress_; }
  bool IsMulticastJoined() const { return multicastJoined_; }

  // Messenger traffic (any thread). SendData sends a stamped record: the reliable datagram's
  // sequence, a chunked record's tracker id, 0 without a transport. SendToServer stamps it
  // reliable, from the own user to `target`, and sends it to the messenger server.
  int SendData(const Netlib::SocketAddress& to, MSGR::MsgrData* record);
  int SendToServer(int target, MSGR::MsgrData* record);
  // A stored friend (else the user as MsgrMgr::FindUser finds it) who is online at a messenger
  // server with a readable address gets the record reliably from there; anyone else through the
  // own server, sent once. 0 for a user nobody knows or without a transport.
  int SendToUser(int userId, MSGR::MsgrData* record);
  // A transport, UDP or over the TCP relay, with the traffic's three callbacks, in the
  // order the transports take them; not yet attached.
  boost::shared_ptr<MSGR::MsgrNet> NewMsgrNet(bool relay);
  // Going online hands over the attached transport and the messenger server; offline, none.
  void SetMsgrNet(const boost::shared_ptr<MSGR::MsgrNet>& net, const Netlib::SocketAddress& server, int serverId);
  boost::shared_ptr<MSGR::MsgrNet> GetMsgrNet() { return traffic_.GetTransport(); }
  const Netlib::SocketAddress& GetMsgrServer() const { return msgrServer_; }
  int GetMsgrServerId() const { return msgrServerId_; }
  // The logged-in user as the meeting member record carries it.
  MEET::SelfProfile OwnMeetingProfile() const;
  // Records that only the messenger server may send: those from elsewhere are forged.
  bool FromMsgrServer(const SmartData::IData* data) const;
  // A messenger record of another user is taken from the messenger server's address, or from
  // the address the server announced for its sender; the client's own records, acknowledgements
  // (matched to where their datagram went) and LAN announcements (judged by the messenger
  // manager) pass as well. False for a forged one.
  bool FromTrustedSource(const SmartData::IData* data) const;
  // Events drained per pass of the hidden window, so that its other messages (an exit request,
  // a command from another program) wait at most one pass.
  static constexpr int kEventsPerPass = 64;
  // The duplicate filter's prune (every entry older than 180 seconds).
  void PruneRepeatedMessages() { traffic_.Prune(); }

  // Other programs of the user may hand in commands (WM_COPYDATA), bring the main window forward
  // (1125) and ask the client to exit (1128); nothing else of theirs reaches the message map.
  bool AcceptsFromOtherProcess(UINT message) const override {
    return message == WM_COPYDATA || message == kMsgShowMainWindow || message == kMsgExit;
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  Tessel();
  ~Tessel() override;

  LRESULT OnCreate();
  void OnDestroy();
  void OnCopyData(const COPYDATASTRUCT* copy);
  void OnPowerBroadcast(WPARAM event);
  void OnMsgrMsg();
  void OnExitRequest(int code);
  void OnShowMainWindow();
  void OnTimer(UINT_PTR id);
  void RegisterOwnEvents();
  // An event of the queue or a message of the window: the registry's stages and the frames, or
  // for any other message the modules.
  BOOL DeliverEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  BOOL DispatchEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void LogSlowEvent(const Core::QueueEntry& entry, DWORD started);

  // Handlers of the kinds the core owns; TRUE when the core claimed the event.
  BOOL OnRootData_GetUser3(SmartData::IData* data);
  BOOL OnMsgrData_SendAck(SmartData::IData* data);
  BOOL OnMsgrData_Online(SmartData::IData* data);
  BOOL OnMsgrData_Online2(SmartData::IData* data);
  BOOL OnMsgrData_offline(SmartData::IData* data);
  BOOL OnUiData_MsgrNetError(SmartData::IData* data);
  BOOL OnUiData_MsgrTimeout(SmartData::IData* data);
  BOOL OnUiData_ReloadComplete(SmartData::IData* data);
  BOOL OnUiData_UrlCommand(SmartData::IData* data);
  BOOL OnUiData_ClientStateChanged(SmartData::IData* data);

  // Ends a login as refused: the user record with user 0 reaches the core through the queue.
  void PostLoginFailed();
  // The user's database is opened on an engine worker; the login goes on in OnDatabaseOpened.
  void OpenDatabase();
  void OnDatabaseOpened(bool opened);
  // The database as a login ends: closed, or left to the open still running to close.
  void CloseDatabase();
  // As the core's window goes: an open still running is waited for and its database closed, since
  // its answer will find no window.
  void EndDatabaseOpen();
  void ClearProfile();

  BOOL CheckUpdate();
  void ClientOnline();
  void RememberPassword();
  void ClientOffline();
  bool StartUdpTransport();
  bool StartUdtTransport();
  // Leaves the LAN group and closes the transport.
  void StopTransport();
  void AnnounceOnLan();
  void KeepOuterAddress(const MSGR::MsgrHeader& ack);
  void OnKeepTimeout();
  // A record or acknowledgement of the messenger server while online: one that seems to have
  // started over hears the presence again (Reannounce).
  void WatchMsgrServer(const SmartData::IData* data);
  void Reannounce();
  void CheckAutoAway();
  void AnnounceStatus(int status);
  int SendLogoffNotice();

  std::atomic<HWND> hiddenWindow_{nullptr};  // what PostData reads on any thread
  std::atomic<bool> drainPosted_{false};     // a 1124 is in the window's queue
  Core::EventQueue queue_;
  Core::EventRegistry events_;
  std::set<HWND> frames_;  // ordered by handle value
  std::atomic<int> state_{kOffline};
  std::atomic<bool> loginCancel_{false};
  std::atomic<int> loginProgress_{0};
  // The open of the user's database runs; whether the login it serves still wants it; whether a
  // later login waits to open its own once it is done.
  bool databaseOpening_ = false;
  bool databaseWanted_ = false;
  bool databaseNext_ = false;
  std::shared_future<void> databaseOpenDone_;
  int exitCode_ = 0;
  int logoffSequence_ = 0;
  int loginSequence_ = 0;
  int keepSequence_ = 0;  // the keep-alive in flight
  int keepTimeouts_ = 0;  // in a row
  int reannounceSequence_ = 0;  // the presence sent again to a server that forgot it
  CThrottledLog forgedLog_{2, L"Tessel::DispatchEvent()"};
  MsgrServerWatch serverWatch_;
  DWORD pruneTicks_ = 0;
  int transportKind_ = 0;  // 0 UDP, 1 over the relay
  Netlib::SocketAddress localAddress_;
  Netlib::SocketAddress groupAddress_;
  bool multicastJoined_ = false;
  bool eventTimingLog_ = false;
  int autoAwaySeconds_ = 0;
  bool autoAway_ = false;

  int userId_ = 0;
  std::wstring account_;
  std::wstring email_;
  std::wstring password_;
  std::wstring token_;
  std::wstring emailAddr_;
  std::wstring mobile_;
  std::wstring innerId_;
  std::wstring fullname_;
  std::wstring realname_;
  std::wstring personmsg_;
  std::wstring extraProfile_;  // changed only by the user; emptied at every login
  std::map<std::wstring, std::wstring> moreInfo_;
  int ownStatus_ = 0;
  CVersion localVersion_;
  std::wstring localVersionText_;
  int flags_ = 0;
  int roles_ = 0;  // 1 administrator, 2 teacher, 3 VIP member
  std::wstring clientId_;
  RootServerList rootServers_;
  Netlib::SocketAddress outerAddress_;

  Netlib::SocketAddress msgrServer_;
  int msgrServerId_ = 0;
  // Last, so that its trackers are let go before anything they could reach.
  MsgrTrafficEvents trafficEvents_;
  MsgrTraffic traffic_;
};
