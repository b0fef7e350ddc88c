// The count of started tasks that hold an owner (the core object, managers, contact trees).
#pragma once

#include "Platform/kernel/WinTypes.h"

namespace Netlib {

class RefCounter {
 public:
  RefCounter() = default;
  // Waits, 1 ms at a time, until no task holds the object any more.
  virtual ~RefCounter();
  RefCounter(const RefCounter&) = delete;
  RefCounter& operator=(const RefCounter&) = delete;

  LONG IncrementRef();
  LONG DecrementRef();
  LONG RefCount() const;

 private:
  volatile LONG count_ = 0;
};

}  // namespace Netlib
