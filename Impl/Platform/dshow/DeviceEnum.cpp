#include <cwchar>
#include <string>
#include <vector>

#include "Platform/dshow/ComBase.h"
#include "Platform/dshow/GraphObjects.h"

namespace Platform {
namespace {

const wchar_t kPrefix[] = L"@device:pnp:\\\\?\\tessel#camera#";

class BindContext : public ComObject<IBindCtx> {
 public:
  BindContext() : ComObject(IID_IUnknown) {}
};

class PropertyBag : public ComObject<IPropertyBag> {
 public:
  explicit PropertyBag(std::wstring friendly) : ComObject(IID_IPropertyBag), friendly_(std::move(friendly)) {}
  HRESULT Read(LPCOLESTR name, VARIANT* value, IUnknown*) override {
    if (!name || !value) return E_POINTER;
    if (wcscmp(name, L"FriendlyName") != 0) return E_INVALIDARG;
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(friendly_.c_str());
    return S_OK;
  }

 private:
  std::wstring friendly_;
};

std::shared_ptr<CameraSource> CameraOfName(const std::wstring& name) {
  for (auto& camera : CameraSources()) {
    if (camera->Name() == name) return camera;
  }
  return nullptr;
}

class DeviceMoniker : public ComObject<IMoniker> {
 public:
  explicit DeviceMoniker(std::wstring name) : ComObject(IID_IUnknown), name_(std::move(name)) {}
  HRESULT BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto camera = CameraOfName(name_);
    if (!camera) return MK_E_NOOBJECT;
    IBaseFilter* filter = NewCameraFilter(camera);
    const HRESULT asked = filter->QueryInterface(iid, out);
    filter->Release();
    return asked;
  }
  HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IPropertyBag)) return E_NOINTERFACE;
    *out = static_cast<IPropertyBag*>(new PropertyBag(name_));
    return S_OK;
  }
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override {
    if (!name) return E_POINTER;
    const std::wstring text = kPrefix + name_;
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*name) return E_OUTOFMEMORY;
    wcscpy(*name, text.c_str());
    return S_OK;
  }

 private:
  std::wstring name_;
};

class MonikerList : public ComObject<IEnumMoniker> {
 public:
  explicit MonikerList(std::vector<std::wstring> names) : ComObject(IID_IUnknown), names_(std::move(names)) {}
  HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) override {
    if (!monikers) return E_POINTER;
    ULONG given = 0;
    for (; given < count && next_ < names_.size(); ++given) monikers[given] = new DeviceMoniker(names_[next_++]);
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<std::wstring> names_;
  size_t next_ = 0;
};

class DeviceEnumerator : public ComObject<ICreateDevEnum> {
 public:
  DeviceEnumerator() : ComObject(IID_ICreateDevEnum) {}
  HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** enumerator, DWORD) override {
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    if (!IsEqualIID(category, CLSID_VideoInputDeviceCategory)) return S_FALSE;
    std::vector<std::wstring> names;
    for (auto& camera : CameraSources()) names.push_back(camera->Name());
    if (names.empty()) return S_FALSE;
    *enumerator = new MonikerList(std::move(names));
    return S_OK;
  }
};

}  // namespace

IUnknown* NewDeviceEnumerator() { return static_cast<ICreateDevEnum*>(new DeviceEnumerator); }

}  // namespace Platform

HRESULT CreateBindCtx(DWORD, IBindCtx** context) {
  if (!context) return E_POINTER;
  *context = new Platform::BindContext;
  return S_OK;
}

HRESULT MkParseDisplayName(IBindCtx*, LPCOLESTR name, ULONG* eaten, IMoniker** moniker) {
  if (!name || !moniker) return E_POINTER;
  *moniker = nullptr;
  const size_t prefix = wcslen(Platform::kPrefix);
  if (wcsncmp(name, Platform::kPrefix, prefix) != 0 || !name[prefix]) return MK_E_SYNTAX;
  *moniker = new Platform::DeviceMoniker(name + prefix);
  if (eaten) *eaten = static_cast<ULONG>(wcslen(name));
  return S_OK;
}
