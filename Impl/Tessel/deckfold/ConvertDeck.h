// A conversion of a slide deck: the presentation application opens the source and saves it in
// the older format as the target, on a thread of its own that owns its automation objects, and
// the classroom client's receiver window (class "WQ-PD Classroom") is told the target's path.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

struct ConversionRequest {
  std::wstring source;
  std::wstring target;
};

// How long a waiting caller waits for its conversion (two minutes): the office's own runs are
// bounded below that, so only something else that hangs keeps the thread past it.
const DWORD kConversionWaitMs = 120000;

// For an existing source file: starts ConvertDeck with a new request and, with `wait`, waits for
// it (at most kConversionWaitMs). The thread's handle, for the caller to close; null when the
// source does not exist.
HANDLE StartConversion(const std::wstring& source, const std::wstring& target, bool wait);

// The conversion thread: takes and frees the request. The client is told only of a target that
// was written; any call of the application that fails ends the conversion without a word (the
// application is still told to quit).
DWORD ConvertDeck(LPVOID request);

// The receiver notification: WM_COPYDATA with dwData 0 and the path in the ANSI code page in a
// 260-byte buffer, cbData its length + 1. A path that does not fit is not sent: cut, it would
// name another file. False when nothing was sent.
bool NotifyReceiver(const std::wstring& path);
