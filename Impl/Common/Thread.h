// Base of the objects that own one worker thread: the derived class gives the body (Run), the
// base starts the thread and asks it to stop. A thread is never ended by force: Stop signals,
// waits, and when the thread does not end in time logs it and leaves it running with the object
// still its owner (Start keeps refusing, a later Stop waits again). An owner whose members the
// thread uses stops it with StopAndJoin before they go, so no object outlives its thread's use.
#pragma once

#include "Platform/kernel/WinTypes.h"

class Thread {
 public:
  Thread() = default;
  // Does not stop the thread: derived classes stop it in their own destructors.
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // 1 when a thread was started, 0 when one is already started or it could not be created.
  int Start();
  // 1 when no thread is left (also without one), 0 when the thread did not end within timeoutMs.
  int Stop(DWORD timeoutMs);
  // Stop; a thread that overruns the time-out (logged) is then waited for as long as it takes.
  void StopAndJoin(DWORD timeoutMs);

 protected:
  // The thread body; loops while m_running is 1. Its result is the thread's exit code.
  virtual DWORD Run() = 0;
  virtual void SignalStop();

  volatile LONG m_running = 0;
  DWORD m_threadId = 0;
  HANDLE m_thread = nullptr;

 private:
  static DWORD ThreadProc(LPVOID object);
  void Forget();
};
