#include "Common/Adapters.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "Platform/kernel/LastError.h"

namespace {

const ULONG kFamilyIPv4 = 2;

std::wstring MacText(const BYTE* address) {
  wchar_t text[18];
  swprintf(text, 18, L"%02x-%02x-%02x-%02x-%02x-%02x", address[0], address[1], address[2], address[3], address[4],
           address[5]);
  return text;
}

// Asks with a first buffer of `firstSize` bytes and once more with the size the library wants.
template <class Query>
std::vector<unsigned char> AskTwice(ULONG firstSize, Query query) {
  std::vector<unsigned char> buffer(firstSize);
  ULONG size = firstSize;
  DWORD result = query(buffer.data(), &size);
  if (result == ERROR_BUFFER_OVERFLOW) {
    buffer.assign(size, 0);
    result = query(buffer.data(), &size);
  }
  if (result != 0) buffer.clear();
  return buffer;
}

// The first Ethernet adapter that GetAdaptersInfo lists, copied out; false without one.
bool FirstEthernetAdapter(IP_ADAPTER_INFO& found) {
  CIphlpDll library;
  std::vector<unsigned char> buffer = AskTwice(648, [&](unsigned char* data, ULONG* size) {
    return library.GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(data), size);
  });
  if (buffer.empty()) return false;
  for (auto* adapter = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()); adapter; adapter = adapter->Next) {
    if (adapter->Type != MIB_IF_TYPE_ETHERNET) continue;
    found = *adapter;
    return true;
  }
  return false;
}

}  // namespace

CIphlpDll::CIphlpDll()
    : CDllProxyImpl(L"iphlpapi.dll"),
      getAdaptersInfo_(GetProcAs<GetAdaptersInfoFn>("GetAdaptersInfo")),
      getAdaptersAddresses_(GetProcAs<GetAdaptersAddressesFn>("GetAdaptersAddresses")) {}

DWORD CIphlpDll::GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size) {
  return getAdaptersInfo_ ? getAdaptersInfo_(info, size) : ERROR_NOT_SUPPORTED;
}

ULONG CIphlpDll::GetAdaptersAddresses(PIP_ADAPTER_ADDRESSES addresses, ULONG* size) {
  return getAdaptersAddresses_ ? getAdaptersAddresses_(kFamilyIPv4, 0, nullptr, addresses, size)
                               : ERROR_NOT_SUPPORTED;
}

int GetEthernetMacAddress(BYTE address[8]) {
  IP_ADAPTER_INFO adapter;
  if (!FirstEthernetAdapter(adapter)) return 0;
  memcpy(address, adapter.Address, 8);
  return 1;
}

std::wstring GetEthernetMacText() {
  IP_ADAPTER_INFO adapter;
  return FirstEthernetAdapter(adapter) ? MacText(adapter.Address) : std::wstring();
}

std::wstring GetActiveEthernetMacText() {
  CIphlpDll library;
  std::vector<unsigned char> buffer = AskTwice(144, [&](unsigned char* data, ULONG* size) {
    return library.GetAdaptersAddresses(reinterpret_cast<PIP_ADAPTER_ADDRESSES>(data), size);
  });
  if (buffer.empty()) return std::wstring();
  for (auto* adapter = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); adapter; adapter = adapter->Next) {
    if (adapter->OperStatus == IfOperStatusUp && adapter->IfType == IF_TYPE_ETHERNET_CSMACD &&
        adapter->PhysicalAddressLength > 0)
      return MacText(adapter->PhysicalAddress);
  }
  return std::wstring();
}
