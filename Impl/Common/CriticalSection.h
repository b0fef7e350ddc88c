// Owns one critical section for the life of the object that holds it: made on construction,
// deleted on destruction. CriticalSectionGuard holds it for a scope.
#pragma once

#include "Platform/kernel/Sync.h"

class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  CRITICAL_SECTION* Get() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};
