// Texts the client splits, builds and compares: URLs, delimited lists, HTML colours, case,
// placeholders.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

// Splits "scheme://host[:port]/path" (http:// assumed without a scheme; backslashes read as
// slashes). Scheme and host come out in lower case, the path (from its slash on) as given; the
// port defaults to 80, 21 for ftp. False for an empty url or one without a path after the host.
bool SplitUrl(const wchar_t* url, std::wstring& host, std::wstring& path, WORD& port, std::wstring& scheme);
// Appends the pieces between delimiters (empty ones too); returns the list's size.
int SplitString(const std::wstring& text, wchar_t delimiter, std::vector<std::wstring>& list);
// 1 when item equals one of the "|"-separated items (exact case; empty items skipped).
int IsInPipeList(const wchar_t* list, const wchar_t* item);
// "#rrggbb" in lower-case digits.
std::wstring ColorToHtml(COLORREF color);
// The colour of "#rrggbb", 0 when the text does not match.
COLORREF ColorFromHtml(const wchar_t* text);
// The text in lower case, and case-blind equality: the C library's lower case, character by
// character.
std::wstring LowerText(std::wstring text);
bool SameTextNoCase(const std::wstring& a, const std::wstring& b);
// Every `from` in the text replaced by `to`, left to right; what `to` brings in is not searched
// again. Nothing for an empty `from`.
void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to);
// The same on a copy.
std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to);
