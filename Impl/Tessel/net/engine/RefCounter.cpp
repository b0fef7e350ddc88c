#include "Tessel/net/engine/RefCounter.h"

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Sync.h"

namespace Netlib {

RefCounter::~RefCounter() {
  while (RefCount() > 0) Sleep(1);
}

LONG RefCounter::IncrementRef() { return InterlockedIncrement(&count_); }

LONG RefCounter::DecrementRef() { return InterlockedDecrement(&count_); }

LONG RefCounter::RefCount() const { return __atomic_load_n(&count_, __ATOMIC_SEQ_CST); }

}  // namespace Netlib
