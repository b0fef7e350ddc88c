// The COM and OLE data-transfer subset the client's controls use: the base interface, interface
// identifiers, the data-object interface with its formats and storage media, duplicating a
// medium's data and releasing a medium. Interfaces are abstract classes whose virtual operations
// come in the slot order of their COM interface.
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Folders.h"  // HRESULT, S_OK
#include "Platform/kernel/GlobalMemory.h"
#include "Platform/kernel/WinTypes.h"

#ifndef E_NOTIMPL
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#endif
#ifndef E_POINTER
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#endif
#ifndef E_UNEXPECTED
#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFFu)
#endif
#ifndef E_HANDLE
#define E_HANDLE static_cast<HRESULT>(0x80070006u)
#endif

typedef GUID IID;
typedef const IID& REFIID;
typedef WORD CLIPFORMAT;

bool IsEqualIID(REFIID a, REFIID b);

extern const IID IID_IUnknown;
extern const IID IID_IDataObject;

#define CF_BITMAP 2u

enum DVASPECT { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };
enum TYMED { TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8,
             TYMED_GDI = 16, TYMED_MFPICT = 32, TYMED_ENHMF = 64 };

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct DVTARGETDEVICE;
class IAdviseSink;
class IEnumFORMATETC;
class IEnumSTATDATA;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HGLOBAL hGlobal;
    LPWSTR lpszFileName;
    void* pUnk;
  };
  IUnknown* pUnkForRelease;
};

class IDataObject : public IUnknown {
 public:
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

 protected:
  ~IDataObject() = default;
};

// A copy of the data behind `source` in that clipboard format: CF_BITMAP gives a new bitmap of
// the same size, depth and pixels. Null for a format it does not copy or a handle that is not one.
HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags);
// Frees the medium's data (or releases its release object instead) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);
