#include "Common/ThrottledLog.h"

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"

namespace {

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::vector<CThrottledLog*>& Registry() {
  static std::vector<CThrottledLog*> logs;
  return logs;
}

}  // namespace

CThrottledLog::CThrottledLog(int level, const wchar_t* function) : level_(level), function_(function) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  Registry().push_back(this);
}

CThrottledLog::~CThrottledLog() {
  std::lock_guard<std::mutex> hold(RegistryLock());
  auto& logs = Registry();
  logs.erase(std::remove(logs.begin(), logs.end(), this), logs.end());
}

void CThrottledLog::FlushAll() {
  std::lock_guard<std::mutex> hold(RegistryLock());
  for (CThrottledLog* log : Registry()) log->Flush();
}

bool CThrottledLog::Take(uint64_t now) {
  ++total_;
  if (now - minuteStart_ >= kMinuteMs) {
    minuteStart_ = now;
    written_ = 0;
  }
  if (written_ < kLinesPerMinute) {
    ++written_;
    return true;
  }
  ++held_;
  return false;
}

void CThrottledLog::Log(const wchar_t* format, ...) {
  const uint64_t now = GetTickCount64();
  uint64_t overdue = 0;
  bool write = false;
  {
    CAutoLock hold(&lock_);
    if (held_ && now - minuteStart_ >= kMinuteMs) std::swap(overdue, held_);
    write = Take(now);
  }
  if (overdue) WriteCount(overdue);
  if (!write) return;
  va_list args;
  va_start(args, format);
  CLogHelper::LogV(level_, function_.c_str(), format, args);
  va_end(args);
}

void CThrottledLog::Flush() {
  uint64_t overdue = 0;
  {
    CAutoLock hold(&lock_);
    if (!held_ || GetTickCount64() - minuteStart_ < kMinuteMs) return;
    std::swap(overdue, held_);
  }
  WriteCount(overdue);
}

void CThrottledLog::WriteCount(uint64_t held) {
  CLogHelper::Log(level_, function_.c_str(), L"%llu more like it in the last minute", static_cast<unsigned long long>(held));
}

uint64_t CThrottledLog::Total() {
  CAutoLock hold(&lock_);
  return total_;
}
