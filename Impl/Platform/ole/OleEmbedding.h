// Embedding objects in a document: in-memory storage for an object, static picture objects made
// from a data object's bitmap, and the rich-edit control's OLE interface with its object record.
// A static object keeps its own copy of the picture; it hands out further copies through its
// IDataObject, which is how a container draws it and puts it on the clipboard.
#pragma once

#include "Platform/ole/OleControls.h"
#include "Platform/user/RichEdit.h"

#define STGM_READ 0x00000000u
#define STGM_WRITE 0x00000001u
#define STGM_READWRITE 0x00000002u
#define STGM_SHARE_EXCLUSIVE 0x00000010u
#define STGM_SHARE_DENY_WRITE 0x00000020u
#define STGM_CREATE 0x00001000u
#define STGM_TRANSACTED 0x00010000u
#define BIND_MAYBOTHERUSER 0x1u
#define STG_E_FILENOTFOUND static_cast<HRESULT>(0x80030002u)
#define STG_E_ACCESSDENIED static_cast<HRESULT>(0x80030005u)

// How an object is bound to from a file: flags (BIND_MAYBOTHERUSER), the storage mode (STGM_) and
// the tick count by which the binding is to be done (0 for none).
struct BIND_OPTS {
  DWORD cbStruct;
  DWORD grfFlags;
  DWORD grfMode;
  DWORD dwTickCountDeadline;
};
#define OLERENDER_NONE 0u
#define OLERENDER_DRAW 1u
#define OLERENDER_FORMAT 2u

// Bytes an object's storage is kept in, and the storage itself: nothing above asks more of
// them than to hold them for an embedded object.
class ILockBytes : public IUnknown {
 protected:
  ~ILockBytes() = default;
};

class IStorage : public IUnknown {
 protected:
  ~IStorage() = default;
};

extern const IID IID_ILockBytes;
extern const IID IID_IStorage;
extern const IID IID_IRichEditOle;
// The class of a static picture object.
extern const CLSID CLSID_StaticDib;

HRESULT CreateILockBytesOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, ILockBytes** bytes);
HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** storage);
// A static object holding a copy of the bitmap the data object gives for `format` (CF_BITMAP,
// TYMED_GDI); E_INVALIDARG when it gives none.
HRESULT OleCreateStaticFromData(IDataObject* data, REFIID iid, DWORD render, FORMATETC* format, IOleClientSite* site,
                                IStorage* storage, void** object);
// An embedded object for a file: a picture file (PNG, JPEG, BMP, GIF...) shows its picture, any
// other file shows as a document with its name. `clsid` must be null (the kind follows the
// file); E_INVALIDARG for a missing or empty file, or a path that is no file.
HRESULT OleCreateFromFile(const CLSID* clsid, const wchar_t* file, REFIID iid, DWORD render, FORMATETC* format,
                          IOleClientSite* site, IStorage* storage, void** object);
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);

#define REO_CP_SELECTION (-1L)
#define REO_IOB_SELECTION (-1L)
#define REO_IOB_USE_CP (-2L)
#define REO_GETOBJ_NO_INTERFACES 0x00000000u
#define REO_GETOBJ_POLEOBJ 0x00000001u
#define REO_GETOBJ_PSTG 0x00000002u
#define REO_GETOBJ_POLESITE 0x00000004u
#define REO_GETOBJ_ALL_INTERFACES 0x00000007u

struct SIZEL {
  LONG cx;
  LONG cy;
};

struct REOBJECT {
  DWORD cbStruct;
  LONG cp;
  CLSID clsid;
  IOleObject* poleobj;
  IStorage* pstg;
  IOleClientSite* polesite;
  SIZEL sizel;
  DWORD dvaspect;
  DWORD dwFlags;
  DWORD dwUser;
};

class IRichEditOle : public IUnknown {
 public:
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual LONG GetObjectCount() = 0;
  virtual LONG GetLinkCount() = 0;
  // The object at index `index` (in text order); the interfaces asked for by `flags` come
  // with a reference each.
  virtual HRESULT GetObject(LONG index, REOBJECT* object, DWORD flags) = 0;
  // Replaces the selection (cp REO_CP_SELECTION) or inserts at cp; the control takes its own
  // references.
  virtual HRESULT InsertObject(REOBJECT* object) = 0;
  virtual HRESULT ConvertObject(LONG index, REFCLSID clsid, const char* userType) = 0;
  virtual HRESULT ActivateAs(REFCLSID clsid, REFCLSID as) = 0;
  virtual HRESULT SetHostNames(const char* application, const char* document) = 0;
  virtual HRESULT SetLinkAvailable(LONG index, BOOL available) = 0;
  virtual HRESULT SetDvaspect(LONG index, DWORD aspect) = 0;
  virtual HRESULT HandsOffStorage(LONG index) = 0;
  virtual HRESULT SaveCompleted(LONG index, IStorage* storage) = 0;
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD operation, IDataObject** data) = 0;
  virtual HRESULT ImportDataObject(IDataObject* data, CLIPFORMAT format, HGLOBAL picture) = 0;

 protected:
  ~IRichEditOle() = default;
};

namespace Platform {

// A copy of the picture an embedded object shows (through its IDataObject), null when it shows
// none; the caller frees it.
HBITMAP ObjectPicture(IUnknown* object);

}  // namespace Platform
