#include "Tessel/core/PendingCommand.h"

#include <mutex>

namespace {

std::mutex& PendingLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

CCmdLine& GetPendingCommand() {
  static CCmdLine pending;
  return pending;
}

void ReplacePendingCommand(const std::wstring& command, const CCmdLine::Params& params) {
  std::lock_guard<std::mutex> guard(PendingLock());
  CCmdLine& pending = GetPendingCommand();
  pending.Clear();
  for (const auto& param : params) pending.SetValue(LowerAscii(param.first), param.second);
  pending.SetValue(L"cmd", command);
}

CCmdLine::Params TakePendingCommand() {
  std::lock_guard<std::mutex> guard(PendingLock());
  CCmdLine& pending = GetPendingCommand();
  CCmdLine::Params taken = pending.GetParams();
  pending.Clear();
  return taken;
}

bool IsPendingCommandEmpty() {
  std::lock_guard<std::mutex> guard(PendingLock());
  return GetPendingCommand().IsEmpty();
}
