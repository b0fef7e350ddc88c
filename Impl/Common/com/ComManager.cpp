#include "Common/com/ComManager.h"

#include <atomic>
#include <mutex>

#include "Common/LogHelper.h"
#include "Common/com/NetwireTcp.h"
#include "Common/com/NetwireUdp.h"
#include "Platform/winsock/Sockets.h"

namespace {

std::mutex g_lock;
int g_starts = 0;
std::atomic<int> g_savedError{0};

}  // namespace

BOOL CCom_Manager::IO_InitManager(int, ULONG, int) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_starts == 0) {
    // The library's sockets need Winsock whether or not its host has started it.
    WSADATA data;
    const int error = WSAStartup(MAKEWORD(2, 2), &data);
    if (error != 0) {
      CLogHelper::Log(1, L"CCom_Manager::IO_InitManager()", L"WSAStartup failed: %d", error);
      return FALSE;
    }
  }
  ++g_starts;
  return TRUE;
}

void CCom_Manager::IO_ReleaseManager() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_starts == 0) return;
  if (--g_starts == 0) WSACleanup();
}

ICom_Base* CCom_Manager::IO_CreateInstace(int type) {
  if (type == kTcpClient || type == kTcpClient2) return new NetwireTcp(type);
  if (type == kStreamOverUdp) return new NetwireUdp();
  return nullptr;
}

void CCom_Manager::IO_DestroyInstace(ICom_Base* socket) { delete socket; }

int CCom_Manager::ST_GetSavedError() { return g_savedError.load(); }

void CCom_Manager::SaveError(int error) { g_savedError = error; }
