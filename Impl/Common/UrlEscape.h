// Escaping of texts for URL query strings, over the text's ANSI bytes: ASCII letters and digits
// stay, a space is "+", every other byte "%XX" in upper-case digits.
#pragma once

#include <string>

std::wstring UrlEncode(const std::wstring& text);
// "%" with two hex digits (either case) is the byte they spell; a "%" without them is dropped;
// "+" is a space.
std::wstring UrlDecode(const std::wstring& text);
char HexDigitUpper(int value);
// The URL as it may be logged: every value of its query replaced by "***" (an address expanded
// from a template may carry the user's password or token under any name), and a password of its
// authority as well. The fragment goes.
std::wstring MaskUrlQuery(const std::wstring& url);
