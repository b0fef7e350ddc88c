// The IP helper library "iphlpapi.dll" (libiphlpapi.so beside the programs), which the programs
// load at run time for the network adapters' hardware addresses. The adapters are the system's
// interfaces; an adapter's type follows its hardware type (Ethernet 6, loopback 24, other 1).
#pragma once

#include "Platform/kernel/WinTypes.h"

#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6
#define MIB_IF_TYPE_LOOPBACK 24
#define IF_TYPE_ETHERNET_CSMACD 6
#define IF_TYPE_SOFTWARE_LOOPBACK 24
#define ERROR_BUFFER_OVERFLOW 111u
#define ERROR_NO_DATA 232u

enum IF_OPER_STATUS { IfOperStatusUp = 1, IfOperStatusDown = 2 };

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  char IpAddress[16];
  char IpMask[16];
  DWORD Context;
};

// Adapters that carry IPv4, loopback left out.
struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
  UINT DhcpEnabled;
  IP_ADDR_STRING IpAddressList;
};
typedef IP_ADAPTER_INFO* PIP_ADAPTER_INFO;

// Every adapter, loopback included.
struct IP_ADAPTER_ADDRESSES {
  ULONG Length;
  DWORD IfIndex;
  IP_ADAPTER_ADDRESSES* Next;
  char* AdapterName;
  wchar_t* FriendlyName;
  BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD PhysicalAddressLength;
  DWORD Mtu;
  DWORD IfType;
  IF_OPER_STATUS OperStatus;
};
typedef IP_ADAPTER_ADDRESSES* PIP_ADAPTER_ADDRESSES;

// ERROR_BUFFER_OVERFLOW with the size needed when *size is too small; ERROR_NO_DATA without
// adapters.
extern "C" DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size);
extern "C" ULONG GetAdaptersAddresses(ULONG family, ULONG flags, void* reserved, PIP_ADAPTER_ADDRESSES addresses,
                                      ULONG* size);

typedef DWORD (*GetAdaptersInfoFn)(PIP_ADAPTER_INFO, ULONG*);
typedef ULONG (*GetAdaptersAddressesFn)(ULONG, ULONG, void*, PIP_ADAPTER_ADDRESSES, ULONG*);
