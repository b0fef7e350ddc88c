// The count of started tasks that hold an owner (the core object, managers, contact trees).
#pragma once

#include "Platform/kernel/WinTypes.h"

namespace Netlib {

class RefCounter {
 public:
  // How long an owner that goes waits for its users by default.
  static constexpr DWORD kDefaultWaitMs = 30000;

  explicit RefCounter(DWORD waitLimitMs = kDefaultWaitMs) : waitLimitMs_(waitLimitMs) {}
  // Waits for the users (WaitForUsers), logged under this class.
  virtual ~RefCounter();
  RefCounter(const RefCounter&) = delete;
  RefCounter& operator=(const RefCounter&) = delete;

  LONG IncrementRef();
  LONG DecrementRef();
  LONG RefCount() const;

 protected:
  // Waits, 1 ms at a time and at most the limit, until no task holds the object any more; false,
  // with a line logged under `method`, when some still do. An owner whose members the tasks use
  // calls it first in its own destructor, before those members go.
  bool WaitForUsers(const wchar_t* method);

 private:
  volatile LONG count_ = 0;
  const DWORD waitLimitMs_;
};

}  // namespace Netlib
