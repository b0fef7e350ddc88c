#include "Platform/ole/OleEmbedding.h"

#include "Platform/ole/ComObject.h"
#include "Platform/ole/FilePicture.h"

const IID IID_ILockBytes = {0x0000000A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const CLSID CLSID_StaticDib = {0x00000316, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

class LockBytes : public Platform::ComObject<ILockBytes> {
 public:
  LockBytes() : ComObject<ILockBytes>(IID_ILockBytes) {}
};

class Storage : public Platform::ComObject<IStorage> {
 public:
  explicit Storage(ILockBytes* bytes) : ComObject<IStorage>(IID_IStorage), bytes_(bytes) { bytes_->AddRef(); }
  ~Storage() override { bytes_->Release(); }

 private:
  ILockBytes* bytes_;
};

// A picture that cannot be edited, only shown and copied: what a static object is.
class StaticPicture : public IOleObject, public IDataObject {
 public:
  explicit StaticPicture(HBITMAP picture) : picture_(picture) {}
  virtual ~StaticPicture() {
    if (site_) site_->Release();
    DeleteObject(reinterpret_cast<HGDIOBJ>(picture_));
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return Platform::ComLookup(iid, object, {{&IID_IOleObject, static_cast<IOleObject*>(this)},
                                             {&IID_IDataObject, static_cast<IDataObject*>(this)}});
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    const ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetClientSite(IOleClientSite* site) override {
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_StaticDib;
    return S_OK;
  }
  HRESULT GetExtent(DWORD, SIZE* size) override {
    BITMAP shape{};
    if (!size || GetObjectW(reinterpret_cast<HGDIOBJ>(picture_), sizeof(shape), &shape) != sizeof(shape))
      return E_FAIL;
    size->cx = shape.bmWidth;
    size->cy = shape.bmHeight;
    return S_OK;
  }
  HRESULT Close(DWORD) override { return S_OK; }
  HRESULT SetHostNames(const wchar_t*, const wchar_t*) override { return S_OK; }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject** data) override {
    return QueryInterface(IID_IDataObject, reinterpret_cast<void**>(data));
  }
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, const RECT*) override { return E_NOTIMPL; }
  HRESULT EnumVerbs(void**) override { return E_NOTIMPL; }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserType(DWORD, wchar_t**) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
  HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    if (status) *status = 0;
    return S_OK;
  }
  HRESULT SetColorScheme(void*) override { return E_NOTIMPL; }

  // Every request gets a copy of its own, which the caller frees.
  HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    HANDLE copy = OleDuplicateData(reinterpret_cast<HANDLE>(picture_), CF_BITMAP, 0);
    if (!copy) return E_HANDLE;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = reinterpret_cast<HBITMAP>(copy);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    return format && format->cfFormat == CF_BITMAP ? S_OK : S_FALSE;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  Platform::ComReferences references_;
  HBITMAP picture_;
  IOleClientSite* site_ = nullptr;
};

// A static object that owns the picture, in `site`, as the interface asked for.
HRESULT MakeStatic(HBITMAP picture, REFIID iid, IOleClientSite* site, void** object) {
  auto* made = new StaticPicture(picture);
  made->SetClientSite(site);
  const HRESULT result = made->QueryInterface(iid, object);
  made->Release();
  return result;
}

}  // namespace

HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, BOOL, ILockBytes** bytes) {
  if (!bytes) return E_POINTER;
  if (global) return E_INVALIDARG;  // only fresh memory is asked for here
  *bytes = new LockBytes();
  return S_OK;
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD, DWORD, IStorage** storage) {
  if (!bytes || !storage) return E_POINTER;
  *storage = new Storage(bytes);
  return S_OK;
}

HRESULT OleCreateStaticFromData(IDataObject* data, REFIID iid, DWORD, FORMATETC* format, IOleClientSite* site,
                                IStorage*, void** object) {
  if (!data || !object) return E_POINTER;
  *object = nullptr;
  FORMATETC wanted{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(format ? format : &wanted, &medium)) || medium.tymed != TYMED_GDI || !medium.hBitmap) {
    ReleaseStgMedium(&medium);
    return E_INVALIDARG;
  }
  HBITMAP picture = medium.hBitmap;
  if (medium.pUnkForRelease) {
    // The medium stays its giver's: keep a copy of our own.
    picture = reinterpret_cast<HBITMAP>(OleDuplicateData(reinterpret_cast<HANDLE>(picture), CF_BITMAP, 0));
    ReleaseStgMedium(&medium);
    if (!picture) return E_INVALIDARG;
  }
  return MakeStatic(picture, iid, site, object);
}

HRESULT OleCreateFromFile(const CLSID* clsid, const wchar_t* file, REFIID iid, DWORD, FORMATETC*, IOleClientSite* site,
                          IStorage*, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid || !file) return E_INVALIDARG;
  HBITMAP picture = Platform::FilePicture(file);
  if (!picture) return E_INVALIDARG;
  return MakeStatic(picture, iid, site, object);
}

HRESULT OleSetContainedObject(IUnknown* object, BOOL) { return object ? S_OK : E_INVALIDARG; }

namespace Platform {

HBITMAP ObjectPicture(IUnknown* object) {
  IDataObject* data = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) return nullptr;
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  const HRESULT got = data->GetData(&format, &medium);
  data->Release();
  if (FAILED(got) || medium.tymed != TYMED_GDI) return nullptr;
  if (!medium.pUnkForRelease) return medium.hBitmap;
  HBITMAP copy = reinterpret_cast<HBITMAP>(OleDuplicateData(reinterpret_cast<HANDLE>(medium.hBitmap), CF_BITMAP, 0));
  ReleaseStgMedium(&medium);
  return copy;
}

}  // namespace Platform
