#include "Tessel/KivoCast2/SessionManager.h"

#include "Platform/winsock/Sockets.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"

CSessionManager::CSessionManager() {
  NetHelper::InitWs2();
  Netlib::TaskEngine::Instance().Start(0);
}

CSessionManager::~CSessionManager() {
  {
    CAutoLock guard(&lock_);
    for (auto& entry : sessions_) entry.second->Close();
    sessions_.clear();
  }
  Netlib::TaskEngine::Instance().Stop();
  WSACleanup();
}

std::shared_ptr<CRTPSession> CSessionManager::FindSession(int session) {
  CAutoLock guard(&lock_);
  auto it = sessions_.find(session);
  return it == sessions_.end() ? nullptr : it->second;
}

bool CSessionManager::CreateSession(int user, int session, const Netlib::SocketAddress& castServer,
                                    const Netlib::SocketAddress& relay) {
  std::shared_ptr<CRTPSession> existing = FindSession(session);
  if (existing && existing->IsOpen()) return true;
  auto created = std::make_shared<CRTPSession>(user, session);
  if (!created->Open(castServer, relay)) return false;
  CAutoLock guard(&lock_);
  // A session that another call registered meanwhile stays; this one closes as it goes.
  sessions_.emplace(session, std::move(created));
  return true;
}

void CSessionManager::DestroySession(int session) {
  CAutoLock guard(&lock_);
  auto it = sessions_.find(session);
  if (it == sessions_.end()) return;
  it->second->Close();
  sessions_.erase(it);
}
