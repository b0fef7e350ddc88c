// The binding rules of the row types for the members that need more than the kit's own types:
// wide texts travel as UTF-8 (an empty text as an empty string, never null), and times (seconds
// since 1970 UTC) are stored as local wall-clock timestamps, whole seconds, network addresses as
// their "a.b.c.d:port" text, and byte strings as blobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ibpp/Ibpp.h"
#include "Platform/kernel/CrtTime.h"

namespace Netlib {
class SocketAddress;
}

namespace DB {

void BindText(IBPP::Statement& st, int param, const std::wstring& text);
// The column's text; empty for null.
std::wstring ReadText(IBPP::Statement& st, int column);

// Raises the kit's LogicException for a time that has no local break-down.
void BindTime(IBPP::Statement& st, int param, __time64_t time);
// The stored local time read back with daylight saving as the system decides; 0 for null.
__time64_t ReadTime(IBPP::Statement& st, int column);

void BindAddress(IBPP::Statement& st, int param, const Netlib::SocketAddress& address);
// A stored text may name its host; one that does not read as an address (no colon, a bad port, a
// host that does not resolve) leaves *address as it was.
void ReadAddress(IBPP::Statement& st, int column, Netlib::SocketAddress* address);

// Null for no bytes; otherwise a blob of the statement's own transaction.
void BindBytes(IBPP::Statement& st, int param, const std::vector<uint8_t>& bytes);
// Empty for null.
std::vector<uint8_t> ReadBytes(IBPP::Statement& st, int column);

}  // namespace DB
