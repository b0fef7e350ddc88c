// The hardware address of the machine's Ethernet adapter, through the IP helper library loaded
// at run time; a library or entry that is missing counts as no adapter.
#pragma once

#include <string>

#include "Common/DllProxy.h"
#include "Platform/iphlpapi/IpHlpApi.h"

class CIphlpDll : public CDllProxyImpl {
 public:
  CIphlpDll();
  DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size);
  // Always for the IPv4 family, no flags.
  ULONG GetAdaptersAddresses(PIP_ADAPTER_ADDRESSES addresses, ULONG* size);

 private:
  GetAdaptersInfoFn getAdaptersInfo_;
  GetAdaptersAddressesFn getAdaptersAddresses_;
};

// 1 and the first 8 bytes of the first Ethernet adapter's address field; 0 without one.
int GetEthernetMacAddress(BYTE address[8]);
// "xx-xx-xx-xx-xx-xx" of that adapter; empty without one.
std::wstring GetEthernetMacText();
// The same of the first Ethernet adapter that is up and has a hardware address.
std::wstring GetActiveEthernetMacText();
