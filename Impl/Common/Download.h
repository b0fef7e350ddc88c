// Downloads that replace a local copy (the domain list, the institution list, the user's
// settings): only a complete answer with status 200 and a body (that `accept` takes, when given)
// replaces the file, written beside it and renamed into place; an error page, an empty answer, a
// broken, oversized or endless transfer leave the last good copy as it was. Every refusal is
// logged at level 1 under "DownloadToFile()" with the address and the reason.
#pragma once

#include <functional>

#include "Platform/kernel/WinTypes.h"

typedef std::function<bool(const char* body, DWORD length)> DownloadCheck;

// These downloads are small documents: a larger body is not one of them, and a server that
// keeps trickling bytes must not hold the caller (the client's start-up and login) for long.
const DWORD kMaxDownloadBytes = 4 * 1024 * 1024;
const DWORD kDownloadTimeLimitMs = 120000;

bool DownloadToFile(const wchar_t* url, const wchar_t* path, const DownloadCheck& accept = DownloadCheck());
