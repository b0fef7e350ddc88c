#include "Tessel/net/engine/RefCounter.h"

#include <chrono>
#include <thread>

#include "Platform/kernel/Sync.h"

namespace Netlib {

// The tasks end on other threads: the wait is on real time, whatever a test's manual clock says.
RefCounter::~RefCounter() {
  while (RefCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LONG RefCounter::IncrementRef() { return InterlockedIncrement(&count_); }

LONG RefCounter::DecrementRef() { return InterlockedDecrement(&count_); }

LONG RefCounter::RefCount() const { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST); }

}  // namespace Netlib
