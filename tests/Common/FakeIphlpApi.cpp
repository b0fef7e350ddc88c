// An IP helper library with a fixed list of adapters, for the adapter functions' tests: the
// first adapter of each list is not the one to find.
#include <cstring>

#include "Platform/iphlpapi/IpHlpApi.h"

extern "C" DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size) {
  const ULONG needed = 2 * sizeof(IP_ADAPTER_INFO);
  if (!info || *size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  memset(info, 0, needed);
  const BYTE tunnel[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0, 0};
  const BYTE wired[8] = {0x02, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71};
  info[0].Next = &info[1];
  info[0].Type = 131;
  memcpy(info[0].Address, tunnel, 8);
  info[1].Type = MIB_IF_TYPE_ETHERNET;
  info[1].AddressLength = 6;
  memcpy(info[1].Address, wired, 8);
  return 0;
}

extern "C" ULONG GetAdaptersAddresses(ULONG family, ULONG, void*, PIP_ADAPTER_ADDRESSES addresses, ULONG* size) {
  const ULONG needed = 4 * sizeof(IP_ADAPTER_ADDRESSES);
  if (family != 2) return ERROR_NO_DATA;
  if (!addresses || *size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  memset(addresses, 0, needed);
  const BYTE down[6] = {1, 1, 1, 1, 1, 1};
  const BYTE up[6] = {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
  for (int i = 0; i < 4; ++i) {
    addresses[i].Next = i < 3 ? &addresses[i + 1] : nullptr;
    addresses[i].IfType = IF_TYPE_ETHERNET_CSMACD;
    addresses[i].OperStatus = IfOperStatusUp;
    addresses[i].PhysicalAddressLength = 6;
  }
  addresses[0].OperStatus = IfOperStatusDown;
  memcpy(addresses[0].PhysicalAddress, down, 6);
  addresses[1].IfType = 71;  // wireless
  addresses[2].PhysicalAddressLength = 0;
  memcpy(addresses[3].PhysicalAddress, up, 6);
  return 0;
}
