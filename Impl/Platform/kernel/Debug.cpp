#include "Platform/kernel/Debug.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "Platform/kernel/CodePages.h"

namespace {
std::mutex g_debugLock;
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::lock_guard<std::mutex> guard(g_debugLock);
  fputs(text, stderr);
  fflush(stderr);
}

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  OutputDebugStringA(Platform::WideToUtf8(text).c_str());
}
