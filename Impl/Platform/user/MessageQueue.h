// Message queues: one per thread, made on the thread's first use of the window system.
// PostMessageW works from any thread and to windows of the user's other processes.
// SendMessageW to a window of the calling thread is a direct call (re-entrant); to another thread's
// window it waits until that thread has handled it, and meanwhile handles what other threads send
// to the caller, so two threads sending to each other do not deadlock. Queued work is taken in
// this order: sent messages, posted messages in order, WM_QUIT, then due timers.
#pragma once

#include "Platform/user/UserTypes.h"

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Non-zero when the message was handled within `timeoutMs` (platform clock); otherwise 0 with
// the last error ERROR_TIMEOUT (the receiver may still handle it later).
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            PDWORD_PTR result);

// 0 for WM_QUIT, -1 for a bad window filter, else non-zero.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);

// Timers fire from the platform clock (a test's manual clock drives them); WM_TIMER comes on the
// owner thread when nothing else waits, at most one per timer however much time has passed.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

UINT RegisterWindowMessageW(LPCWSTR name);

namespace Platform {

// Where the sent message that the calling thread handles now came from (posted messages and
// direct calls count as this process's). A message from another process arrived through an
// endpoint whose peer was checked to run as the same user; no other peer is accepted at all.
struct MessageOrigin {
  BOOL otherProcess;
  DWORD processId;
  DWORD userId;
};
MessageOrigin CurrentMessageOrigin();

}  // namespace Platform
