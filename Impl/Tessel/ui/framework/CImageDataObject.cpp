#include "Tessel/ui/framework/CImageDataObject.h"

CImageDataObject::CImageDataObject() = default;

CImageDataObject::~CImageDataObject() {
  if (releaseMedium_) ReleaseStgMedium(&medium_);
}

HRESULT CImageDataObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IDataObject*>(this);
  AddRef();
  return S_OK;
}

ULONG CImageDataObject::AddRef() { return ++refCount_; }

ULONG CImageDataObject::Release() {
  const ULONG count = --refCount_;
  if (count == 0) delete this;
  return count;
}

HRESULT CImageDataObject::GetData(FORMATETC*, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  HANDLE copy = OleDuplicateData(reinterpret_cast<HANDLE>(medium_.hBitmap), CF_BITMAP, 0);
  if (!copy) return E_HANDLE;
  medium->tymed = TYMED_GDI;
  medium->hBitmap = reinterpret_cast<HBITMAP>(copy);
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT CImageDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL) {
  if (!format || !medium) return E_POINTER;
  format_ = *format;
  medium_ = *medium;
  return S_OK;
}

HRESULT CImageDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT CImageDataObject::QueryGetData(FORMATETC*) { return E_NOTIMPL; }

HRESULT CImageDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }

HRESULT CImageDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }

HRESULT CImageDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }

HRESULT CImageDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT CImageDataObject::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

IOleObject* CImageDataObject::GetOleObject(IOleClientSite* site, IStorage* storage) {
  IOleObject* object = nullptr;
  if (FAILED(OleCreateStaticFromData(this, IID_IOleObject, OLERENDER_FORMAT, &format_, site, storage,
                                     reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

namespace {

// Fresh storage in memory for one object; false, releasing what was made, when it cannot be had.
bool MakeStorage(ILockBytes*& bytes, IStorage*& storage) {
  bytes = nullptr;
  storage = nullptr;
  if (SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
      SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage)))
    return true;
  if (bytes) bytes->Release();
  bytes = nullptr;
  return false;
}

// Marks the object contained and puts it at the selection with the user value.
void InsertObject(IRichEditOle* richEdit, IOleObject* object, IOleClientSite* site, IStorage* storage, DWORD user) {
  OleSetContainedObject(object, TRUE);
  REOBJECT record{};
  record.cbStruct = sizeof record;
  record.cp = REO_CP_SELECTION;
  if (FAILED(object->GetUserClassID(&record.clsid))) record.clsid = CLSID{};
  record.poleobj = object;
  record.pstg = storage;
  record.polesite = site;
  record.dvaspect = DVASPECT_CONTENT;
  record.dwUser = user;
  richEdit->InsertObject(&record);
}

}  // namespace

void CImageDataObject::InsertBitmap(IRichEditOle* richEdit, HBITMAP bitmap, DWORD user) {
  if (!richEdit || !bitmap) return;
  auto* data = new CImageDataObject();
  data->AddRef();
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  data->SetData(&format, &medium, FALSE);
  IOleClientSite* site = nullptr;
  richEdit->GetClientSite(&site);
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  if (MakeStorage(bytes, storage)) {
    if (IOleObject* object = data->GetOleObject(site, storage)) {
      InsertObject(richEdit, object, site, storage, user);
      object->Release();
    }
  }
  if (storage) storage->Release();
  if (bytes) bytes->Release();
  if (site) site->Release();
  data->Release();
}

void CImageDataObject::InsertFile(IRichEditOle* richEdit, const wchar_t* path, DWORD user) {
  if (!richEdit || !path || !*path) return;
  IOleClientSite* site = nullptr;
  richEdit->GetClientSite(&site);
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  if (MakeStorage(bytes, storage)) {
    if (IOleObject* object = CreateFromFile(path, storage)) {
      InsertObject(richEdit, object, site, storage, user);
      object->Release();
    }
  }
  if (storage) storage->Release();
  if (bytes) bytes->Release();
  if (site) site->Release();
}

IOleObject* CImageDataObject::CreateFromFile(const wchar_t* path, IStorage* storage) {
  FORMATETC format{0, nullptr, DVASPECT_CONTENT, -1, 0};
  IOleObject* object = nullptr;
  if (FAILED(OleCreateFromFile(nullptr, path, IID_IOleObject, OLERENDER_DRAW, &format, nullptr, storage,
                               reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}
