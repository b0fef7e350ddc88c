// Escaping of texts for URL query strings, over the text's ANSI bytes: ASCII letters and digits
// stay, a space is "+", every other byte "%XX" in upper-case digits.
#pragma once

#include <string>

std::wstring UrlEncode(const std::wstring& text);
// "%" with two hex digits (either case) is the byte they spell; a "%" without them is dropped;
// "+" is a space.
std::wstring UrlDecode(const std::wstring& text);
char HexDigitUpper(int value);
