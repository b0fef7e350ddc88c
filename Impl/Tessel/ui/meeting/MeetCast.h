// One cast session of a meeting page over the screen-cast library (bound by ordinal): the
// presenter captures a window into a session on the cast server, a watcher joins a session and
// the library paints its frames into a window of the page; the meeting hears of a session through
// the "CastScreen" and "StopCastScreen" records this object sends.
//
// The session id comes from the directory server's "CAST" sequence; the cast server is the
// meeting's own cast address when it has one, else the first "CAST" entry of the server table;
// the first "TRAN" entry is the relay only when the client runs over the relay (config/msgrnet 1).
// User-interface thread only; the library runs its own capture, send and paint threads.
#pragma once

#include <cstdint>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace MEET {
class CMeetClient;
}

struct CastFunctions;

class CMeetCast {
 public:
  // Counts this object in with the library (its start on the first one); a library that cannot be
  // loaded or bound gives an object that casts nothing.
  explicit CMeetCast(MEET::CMeetClient& client, const wchar_t* library = L"KivoCast2.dll");
  // Ends an open session, then counts this object out of the library.
  ~CMeetCast();
  CMeetCast(const CMeetCast&) = delete;
  CMeetCast& operator=(const CMeetCast&) = delete;

  // Casts the window as presenter; the new session's id, or 0 when none could be made.
  int Startup(HWND window);
  // Watches session `session` on that cast server, painted into `canvas`; the session id kept
  // (0 when nothing was joined).
  int JoinSession(int session, const Netlib::SocketAddress& address, HWND canvas);
  // "CastScreen" for the open session, to that member or to the whole meeting (0).
  void SendCastScreen(int target);
  // "StopCastScreen" for the open session, to the whole meeting.
  void SendStopCastScreen();
  // Tells the meeting while the captured window still exists, then ends the session here.
  void CloseSession();
  // The captured window's rectangle, aligned to 32 pixels (from an empty one without a window).
  RECT GetCastRect() const;

  // Whether a cast announced at that address may be joined: the meeting's cast address or one of
  // the cast servers and relays of the server table. Anything else would let whoever sends the
  // record make every member connect where he likes.
  bool IsKnownServer(const Netlib::SocketAddress& address) const;

  int SessionId() const { return sessionId_; }
  bool HasSession() const { return sessionId_ >= 1; }
  const Netlib::SocketAddress& CastAddress() const { return castAddress_; }
  HWND CapturedWindow() const { return captured_; }

 private:
  // The relay to pass the library (none unless the client runs over the relay), logged under
  // that function name.
  Netlib::SocketAddress Relay(const wchar_t* function) const;
  // The meeting's own cast server, else the first "CAST" entry; logged.
  Netlib::SocketAddress CastServer() const;
  bool CreateSession(int session, const Netlib::SocketAddress& cast, const Netlib::SocketAddress& relay);

  const CastFunctions* functions_;
  bool started_ = false;
  int sessionId_ = 0;
  Netlib::SocketAddress castAddress_;
  MEET::CMeetClient& client_;
  HWND captured_ = nullptr;
};
