#include "Platform/ole/ComObject.h"

namespace Platform {

HRESULT ComLookup(REFIID iid, void** object, std::initializer_list<ComInterface> interfaces) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const ComInterface* found = IsEqualIID(iid, IID_IUnknown) ? interfaces.begin() : nullptr;
  for (const ComInterface& entry : interfaces) {
    if (!found && IsEqualIID(iid, *entry.iid)) found = &entry;
  }
  if (!found || found == interfaces.end()) return E_NOINTERFACE;
  found->as->AddRef();
  *object = found->as;
  return S_OK;
}

}  // namespace Platform
