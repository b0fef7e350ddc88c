#include "Platform/wininet/ConnectedState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cwchar>
#include <string>

#include "Platform/kernel/CodePages.h"

namespace {

bool Qualifies(const ifaddrs& entry) {
  if (!entry.ifa_addr || (entry.ifa_flags & IFF_LOOPBACK)) return false;
  if (!(entry.ifa_flags & IFF_UP) || !(entry.ifa_flags & IFF_RUNNING)) return false;
  return entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6;
}

}  // namespace

BOOL InternetGetConnectedStateExW(LPDWORD flags, LPWSTR name, DWORD nameLength, DWORD) {
  if (flags) *flags = 0;
  if (name && nameLength > 0) name[0] = 0;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return FALSE;
  std::string found;
  for (const ifaddrs* entry = list; entry && found.empty(); entry = entry->ifa_next)
    if (Qualifies(*entry)) found = entry->ifa_name;
  freeifaddrs(list);
  if (found.empty()) return FALSE;
  if (flags) *flags = INTERNET_CONNECTION_LAN;
  if (name && nameLength > 0) {
    std::wcsncpy(name, Platform::Utf8ToWide(found).c_str(), nameLength - 1);
    name[nameLength - 1] = 0;
  }
  return TRUE;
}
