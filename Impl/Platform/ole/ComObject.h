// What the COM objects of the platform layer share: a reference count taken and dropped from any
// thread, and the lookup of an object's interfaces by identifier.
#pragma once

#include <atomic>
#include <initializer_list>

#include "Platform/ole/Ole.h"

namespace Platform {

// An object's reference count, starting at the creator's reference.
class ComReferences {
 public:
  ULONG Add() { return ++count_; }
  // The references left: at 0 the object deletes itself.
  ULONG Drop() { return --count_; }

 private:
  std::atomic<ULONG> count_{1};
};

// One interface an object answers: its identifier and the object as that interface.
struct ComInterface {
  const IID* iid;
  IUnknown* as;
};

// Answers QueryInterface from the object's interfaces (the first also stands for IUnknown), with a
// reference taken; E_NOINTERFACE and a null object for any other identifier.
HRESULT ComLookup(REFIID iid, void** object, std::initializer_list<ComInterface> interfaces);

// An object of one interface, deleted at its last release.
template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  virtual ~ComObject() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override { return ComLookup(iid, object, {{&iid_, this}}); }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    const ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

 private:
  ComReferences references_;
  const IID& iid_;
};

}  // namespace Platform
