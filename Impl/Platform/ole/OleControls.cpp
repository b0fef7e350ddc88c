#include "Platform/ole/OleControls.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

#include "Platform/ole/Automation.h"
#include "Platform/ole/MathFormulaControl.h"

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceSiteEx = {0x9C2CAD80, 0x3424, 0x11CF, {0xB6, 0x70, 0x00, 0xAA, 0x00, 0x4C, 0xD6, 0xD8}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

struct Registered {
  CLSID clsid;
  Platform::ControlFactory factory;
};

struct Registry {
  std::mutex lock;
  std::vector<Registered> classes;
};

// The platform's own controls are registered as an installed system would have them.
Registry& Classes() {
  static Registry* registry = [] {
    auto* r = new Registry;
    r->classes.push_back({Platform::CLSID_MathFormulaControl, &Platform::CreateMathFormulaControl});
    return r;
  }();
  return *registry;
}

Platform::ControlFactory FactoryOf(const CLSID& clsid) {
  Registry& r = Classes();
  std::lock_guard<std::mutex> guard(r.lock);
  for (const Registered& c : r.classes) {
    if (IsEqualIID(c.clsid, clsid)) return c.factory;
  }
  return nullptr;
}

}  // namespace

void VariantInit(VARIANT* value) {
  if (!value) return;
  std::memset(value, 0, sizeof *value);
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (value->vt & VT_ARRAY) {
    SafeArrayDestroy(value->parray);
  } else if (value->vt == VT_BSTR) {
    SysFreeString(value->bstrVal);
  } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal) {
    value->punkVal->Release();
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* to, const VARIANT* from) {
  if (!to || !from || (from->vt & VT_ARRAY)) return E_INVALIDARG;
  if (to == from) return S_OK;
  VariantClear(to);
  *to = *from;
  if (from->vt == VT_BSTR) {
    to->bstrVal = SysAllocString(from->bstrVal);
    if (from->bstrVal && !to->bstrVal) {
      VariantInit(to);
      return E_OUTOFMEMORY;
    }
  } else if ((from->vt == VT_DISPATCH || from->vt == VT_UNKNOWN) && from->punkVal) {
    from->punkVal->AddRef();
  }
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  if (vt != VT_UI1) return nullptr;
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!array) return nullptr;
  array->cDims = 1;
  array->cbElements = 1;
  array->rgsabound[0].cElements = count;
  array->rgsabound[0].lLbound = lowerBound;
  array->pvData = std::calloc(count ? count : 1, 1);
  if (!array->pvData) {
    std::free(array);
    return nullptr;
  }
  return array;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (!array || array->cLocks == 0) return E_INVALIDARG;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  if (array->cLocks != 0) return E_FAIL;
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

BSTR SysAllocString(const wchar_t* text) {
  if (!text) return nullptr;
  const size_t length = std::wcslen(text);
  auto* copy = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
  if (copy) std::wmemcpy(copy, text, length + 1);
  return copy;
}

void SysFreeString(BSTR text) { std::free(text); }

void* CoTaskMemAlloc(SIZE_T size) { return malloc(size ? size : 1); }

void CoTaskMemFree(void* memory) { free(memory); }

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return E_INVALIDARG;  // aggregation is not offered
  const Platform::ControlFactory factory = (context & CLSCTX_INPROC_SERVER) ? FactoryOf(clsid) : nullptr;
  if (!factory) {
    if (context & CLSCTX_LOCAL_SERVER) return Platform::CreateInstalledServer(clsid, iid, object);
    return REGDB_E_CLASSNOTREG;
  }
  IUnknown* created = factory();
  if (!created) return E_FAIL;
  const HRESULT asked = created->QueryInterface(iid, object);
  created->Release();
  return asked;
}

namespace Platform {

void RegisterControlClass(const CLSID& clsid, ControlFactory factory) {
  Registry& r = Classes();
  std::lock_guard<std::mutex> guard(r.lock);
  for (Registered& c : r.classes) {
    if (IsEqualIID(c.clsid, clsid)) {
      c.factory = std::move(factory);
      return;
    }
  }
  r.classes.push_back({clsid, std::move(factory)});
}

void RevokeControlClass(const CLSID& clsid) {
  Registry& r = Classes();
  std::lock_guard<std::mutex> guard(r.lock);
  for (auto it = r.classes.begin(); it != r.classes.end(); ++it) {
    if (IsEqualIID(it->clsid, clsid)) {
      r.classes.erase(it);
      return;
    }
  }
}

}  // namespace Platform
