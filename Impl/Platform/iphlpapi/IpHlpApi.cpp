#include "Platform/iphlpapi/IpHlpApi.h"
#include "Platform/kernel/LastError.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Interface {
  std::string name;
  unsigned index = 0;
  unsigned hardwareType = 0;
  std::vector<unsigned char> address;
  bool running = false;
  std::string ipv4;
  std::string mask;
  unsigned mtu = 0;
};

UINT TypeOf(unsigned hardwareType) {
  if (hardwareType == ARPHRD_ETHER) return MIB_IF_TYPE_ETHERNET;
  if (hardwareType == ARPHRD_LOOPBACK) return MIB_IF_TYPE_LOOPBACK;
  return MIB_IF_TYPE_OTHER;
}

// The system's interfaces in the order of their index.
std::vector<Interface> ListInterfaces() {
  std::map<std::string, Interface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    Interface& item = byName[entry->ifa_name];
    item.name = entry->ifa_name;
    item.index = if_nametoindex(entry->ifa_name);
    item.running = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    if (entry->ifa_addr->sa_family == AF_PACKET) {
      const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
      item.hardwareType = link->sll_hatype;
      const size_t length = std::min<size_t>(link->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH);
      item.address.assign(link->sll_addr, link->sll_addr + length);
    } else if (entry->ifa_addr->sa_family == AF_INET && item.ipv4.empty()) {
      char text[INET_ADDRSTRLEN] = {0};
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text));
      item.ipv4 = text;
      if (entry->ifa_netmask) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr, text, sizeof(text));
        item.mask = text;
      }
    }
  }
  freeifaddrs(list);
  std::map<unsigned, Interface> byIndex;
  for (auto& pair : byName) byIndex[pair.second.index] = pair.second;
  std::vector<Interface> interfaces;
  for (auto& pair : byIndex) interfaces.push_back(pair.second);
  return interfaces;
}

void CopyText(char* target, size_t size, const std::string& text) {
  strncpy(target, text.c_str(), size - 1);
  target[size - 1] = '\0';
}

}  // namespace

extern "C" DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<Interface> adapters;
  for (const Interface& item : ListInterfaces())
    if (TypeOf(item.hardwareType) != MIB_IF_TYPE_LOOPBACK && !item.ipv4.empty()) adapters.push_back(item);
  if (adapters.empty()) return ERROR_NO_DATA;
  const ULONG needed = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
  if (!info || *size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  memset(info, 0, needed);
  for (size_t i = 0; i < adapters.size(); ++i) {
    const Interface& item = adapters[i];
    IP_ADAPTER_INFO& out = info[i];
    out.Next = i + 1 < adapters.size() ? &info[i + 1] : nullptr;
    out.ComboIndex = out.Index = item.index;
    CopyText(out.AdapterName, sizeof(out.AdapterName), item.name);
    CopyText(out.Description, sizeof(out.Description), item.name);
    out.AddressLength = static_cast<UINT>(item.address.size());
    memcpy(out.Address, item.address.data(), item.address.size());
    out.Type = TypeOf(item.hardwareType);
    CopyText(out.IpAddressList.IpAddress, sizeof(out.IpAddressList.IpAddress), item.ipv4);
    CopyText(out.IpAddressList.IpMask, sizeof(out.IpAddressList.IpMask), item.mask);
  }
  return 0;
}

// The records come first, the names they point at after them, all in the caller's buffer.
extern "C" ULONG GetAdaptersAddresses(ULONG family, ULONG, void*, PIP_ADAPTER_ADDRESSES addresses, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<Interface> adapters;
  for (const Interface& item : ListInterfaces())
    if (family != AF_INET || !item.ipv4.empty()) adapters.push_back(item);
  if (adapters.empty()) return ERROR_NO_DATA;
  size_t needed = adapters.size() * sizeof(IP_ADAPTER_ADDRESSES);
  for (const Interface& item : adapters) needed += (item.name.size() + 1) * (1 + sizeof(wchar_t));
  needed = (needed + 7) & ~static_cast<size_t>(7);
  if (!addresses || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  memset(addresses, 0, needed);
  wchar_t* wide = reinterpret_cast<wchar_t*>(addresses + adapters.size());
  for (const Interface& item : adapters) wide += item.name.size() + 1;
  char* narrow = reinterpret_cast<char*>(wide);
  wide = reinterpret_cast<wchar_t*>(addresses + adapters.size());
  for (size_t i = 0; i < adapters.size(); ++i) {
    const Interface& item = adapters[i];
    IP_ADAPTER_ADDRESSES& out = addresses[i];
    out.Length = sizeof(IP_ADAPTER_ADDRESSES);
    out.IfIndex = item.index;
    out.Next = i + 1 < adapters.size() ? &addresses[i + 1] : nullptr;
    out.AdapterName = narrow;
    memcpy(narrow, item.name.c_str(), item.name.size() + 1);
    narrow += item.name.size() + 1;
    out.FriendlyName = wide;
    for (char c : item.name) *wide++ = static_cast<wchar_t>(static_cast<unsigned char>(c));
    *wide++ = L'\0';
    memcpy(out.PhysicalAddress, item.address.data(), item.address.size());
    out.PhysicalAddressLength = static_cast<DWORD>(item.address.size());
    out.IfType = TypeOf(item.hardwareType);
    out.OperStatus = item.running ? IfOperStatusUp : IfOperStatusDown;
  }
  return 0;
}
