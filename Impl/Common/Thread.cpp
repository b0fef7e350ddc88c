#include "Common/Thread.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"

Thread::~Thread() {
  if (m_thread) CloseHandle(m_thread);
}

int Thread::Start() {
  if (m_thread) return 0;
  InterlockedExchange(&m_running, 1);
  m_thread = CreateThread(nullptr, 0, &Thread::ThreadProc, this, 0, &m_threadId);
  if (m_thread) return 1;
  InterlockedExchange(&m_running, 0);
  return 0;
}

int Thread::Stop(DWORD timeoutMs) {
  if (!m_thread) return 1;
  SignalStop();
  if (WaitForSingleObject(m_thread, timeoutMs) == WAIT_TIMEOUT) {
    CLogHelper::Log(1, L"Thread::Stop()", L"Thread %u did not end within %u ms", m_threadId, timeoutMs);
    return 0;
  }
  Forget();
  return 1;
}

void Thread::StopAndJoin(DWORD timeoutMs) {
  if (Stop(timeoutMs)) return;
  WaitForSingleObject(m_thread, INFINITE);
  CLogHelper::Log(1, L"Thread::StopAndJoin()", L"Thread %u ended late", m_threadId);
  Forget();
}

void Thread::Forget() {
  CloseHandle(m_thread);
  m_thread = nullptr;
  m_threadId = 0;
}

void Thread::SignalStop() { InterlockedExchange(&m_running, 0); }

DWORD Thread::ThreadProc(LPVOID object) {
  if (!object) return static_cast<DWORD>(-1);
  try {
    return static_cast<Thread*>(object)->Run();
  } catch (...) {
    return GetLastError();
  }
}
