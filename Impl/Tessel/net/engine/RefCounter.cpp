#include "Tessel/net/engine/RefCounter.h"

#include <chrono>
#include <thread>

#include "Common/LogHelper.h"
#include "Platform/kernel/Sync.h"

namespace Netlib {

RefCounter::~RefCounter() { WaitForUsers(L"Netlib::RefCounter::~RefCounter()"); }

// The tasks end on other threads: the wait is on real time, whatever a test's manual clock says.
// A task that never ends must not keep the process from ending, so the wait gives up and says so.
bool RefCounter::WaitForUsers(const wchar_t* method) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitLimitMs_);
  while (RefCount() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      CLogHelper::Log(1, method, L"%d user(s) still hold the object after %u ms", static_cast<int>(RefCount()),
                      static_cast<unsigned>(waitLimitMs_));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

LONG RefCounter::IncrementRef() { return InterlockedIncrement(&count_); }

LONG RefCounter::DecrementRef() { return InterlockedDecrement(&count_); }

LONG RefCounter::RefCount() const { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST); }

}  // namespace Netlib
