// Inside the dshow area: reference counting shared by its objects, and the pins that live as
// long as their filter.
#pragma once

#include <atomic>

#include "Platform/dshow/DShow.h"

namespace Platform {

template <class... Interfaces>
class ComBase : public Interfaces... {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComBase() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// Answers `iid` with `object` when they match; counts the reference.
template <class I>
bool Answer(REFIID iid, const IID& wanted, I* object, void** out) {
  if (!IsEqualIID(iid, wanted)) return false;
  *out = object;
  object->AddRef();
  return true;
}

}  // namespace Platform
