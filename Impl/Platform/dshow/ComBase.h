// Inside the dshow area: an object of several interfaces counted once, deleted at its last
// release; its QueryInterface answers through ComLookup.
#pragma once

#include "Platform/dshow/DShow.h"
#include "Platform/ole/ComObject.h"

namespace Platform {

template <class... Interfaces>
class ComBase : public Interfaces... {
 public:
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    const ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComBase() = default;

 private:
  ComReferences references_;
};

}  // namespace Platform
