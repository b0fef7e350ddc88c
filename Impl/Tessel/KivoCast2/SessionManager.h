// The library's sessions by number, each held by a shared pointer: the map holds one reference
// and every running call a further one, so a session lives until both have let it go.
#pragma once

#include <map>
#include <memory>

#include "Common/SysSection.h"
#include "Tessel/KivoCast2/RTPSession.h"

class CSessionManager {
 public:
  CSessionManager();
  // Closes every session, then stops the library's engine and Winsock.
  ~CSessionManager();
  CSessionManager(const CSessionManager&) = delete;
  CSessionManager& operator=(const CSessionManager&) = delete;

  // True when a session of that number is open (an open one is kept as it is) or one was opened.
  bool CreateSession(int user, int session, const Netlib::SocketAddress& castServer,
                     const Netlib::SocketAddress& relay);
  void DestroySession(int session);
  std::shared_ptr<CRTPSession> FindSession(int session);

 private:
  CSysSection lock_;
  std::map<int, std::shared_ptr<CRTPSession>> sessions_;
};
