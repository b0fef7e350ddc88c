// The addresses an update comes from. A server list is fetched only over https from the host
// and port the installation names; what the list and the manifest name is fetched over http or
// https only, since their signatures and digests vouch for the bytes.
#pragma once

#include <string>

namespace Updrift {

// "host:port" of an https address, lower case, the port 443 when none is given; empty for an
// address of another scheme, without a host, or with user information ("name@host").
std::wstring HttpsHostAndPort(const std::wstring& address);
// Whether `address` is https on the very host and port of `configured`.
bool OnConfiguredHost(const std::wstring& address, const std::wstring& configured);
// An http or https address with a host.
bool IsWebAddress(const std::wstring& address);
// Where a document's detached signature lies: its path with ".sig" appended, the query after it.
std::wstring SignatureAddress(const std::wstring& address);
// The file name an address names: the last part of its path ("\" or "/"), without the query.
std::wstring AddressFileName(const std::wstring& address);

}  // namespace Updrift
