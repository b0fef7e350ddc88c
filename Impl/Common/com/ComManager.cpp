#include "Common/com/ComManager.h"

#include <mutex>

#include "Common/LogHelper.h"
#include "Platform/winsock/Sockets.h"

namespace {

std::mutex g_lock;
int g_starts = 0;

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
