#include "Tessel/KivoCast2/KivoCast2.h"

#include "Platform/kernel/Modules.h"
#include "Platform/kernel/Sync.h"
#include "Tessel/KivoCast2/SessionManager.h"

namespace {

volatile LONG g_references = 0;
CSessionManager* volatile g_manager = nullptr;

Netlib::SocketAddress Endpoint(uint32_t ip, uint32_t port) {
  return Netlib::SocketAddress::FromNet(ip, static_cast<uint16_t>(port));
}

// Runs `call` on a reference of the session, outside the manager's lock.
template <class Call>
uint32_t WithSession(uint32_t session, Call call) {
  CSessionManager* manager = g_manager;
  if (!manager) return 0;
  std::shared_ptr<CRTPSession> found = manager->FindSession(static_cast<int>(session));
  return found ? static_cast<uint32_t>(call(*found)) : 0;
}

}  // namespace

BOOL KivoCast2_Init() {
  if (InterlockedIncrement(&g_references) != 1) return g_manager != nullptr;
  g_manager = new CSessionManager;
  return TRUE;
}

void KivoCast2_Release() {
  if (InterlockedDecrement(&g_references) != 0) return;
  CSessionManager* manager = g_manager;
  g_manager = nullptr;
  delete manager;
}

BOOL KivoCast2_CreateSession(uint32_t user, uint32_t session, uint32_t castIp, uint32_t castPort, uint32_t relayIp,
                             uint32_t relayPort) {
  CSessionManager* manager = g_manager;
  if (!manager) return FALSE;
  return manager->CreateSession(static_cast<int>(user), static_cast<int>(session), Endpoint(castIp, castPort),
                                Endpoint(relayIp, relayPort));
}

void KivoCast2_DestroySession(uint32_t session) {
  if (CSessionManager* manager = g_manager) manager->DestroySession(static_cast<int>(session));
}

uint32_t KivoCast2_CaptureWindow(uint32_t session, HWND window) {
  return WithSession(session, [&](CRTPSession& s) { return s.CaptureWindow(window); });
}

uint32_t KivoCast2_CaptureRect(uint32_t session, const RECT* rect) {
  return WithSession(session, [&](CRTPSession& s) { return s.CaptureRect(rect); });
}

uint32_t KivoCast2_CaptureWebcam(uint32_t session, const wchar_t* device) {
  // The camera's open result is 0 on success; report whether the capture started.
  return WithSession(session, [&](CRTPSession& s) { return s.CaptureWebcam(device) == 0; });
}

uint32_t KivoCast2_PlaySession(uint32_t session, HWND window) {
  return WithSession(session, [&](CRTPSession& s) { return s.Play(window); });
}

TESSEL_ORDINAL_TABLE(
    TESSEL_ORDINAL(1, KivoCast2_Init),          TESSEL_ORDINAL(2, KivoCast2_Release),
    TESSEL_ORDINAL(3, KivoCast2_CreateSession), TESSEL_ORDINAL(4, KivoCast2_DestroySession),
    TESSEL_ORDINAL(5, KivoCast2_CaptureWindow), TESSEL_ORDINAL(6, KivoCast2_CaptureRect),
    TESSEL_ORDINAL(7, KivoCast2_CaptureWebcam), TESSEL_ORDINAL(8, KivoCast2_PlaySession))
