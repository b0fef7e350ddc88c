// What the client reads out of texts that pages, links and settings hand it, the same way
// everywhere: decimal numbers, and the addresses that may be opened.
#pragma once

#include <string>

// A decimal number as the C library's wide-text conversion reads it: leading blanks, a sign,
// then the digits that follow ("12x" is 12); 0 without any digit; held to the range of int.
int TextToInt(const std::wstring& text);

// A host name (labels of letters, digits and inner hyphens, joined by dots) or a dotted IPv4
// address: what may stand for a login domain in addresses the client builds.
bool IsHostName(const std::wstring& text);

// An http or https address.
bool IsWebAddress(const std::wstring& address);
// What an opener of a page's, a peer's or a download's address may hand to the desktop: web and
// mail addresses only. A file, a program or any other scheme could start something on this
// machine.
bool IsOpenableAddress(const std::wstring& address);
