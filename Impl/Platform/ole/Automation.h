// Automation: calls into a dispatch interface with their arguments, class factories, and the
// automation servers installed on this system. A server is known by its programmatic identifier
// ("PowerPoint.Application", letter case aside); CoCreateInstance starts one for a local-server
// context by loading its library from the program folder and asking the library's
// DllGetClassObject for the class factory.
#pragma once

#include "Platform/ole/OleControls.h"

#define DISPATCH_METHOD 0x1u
#define DISPATCH_PROPERTYGET 0x2u
#define DISPATCH_PROPERTYPUT 0x4u
#define DISPID_PROPERTYPUT (-3)

#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define DISP_E_UNKNOWNINTERFACE static_cast<HRESULT>(0x80020001u)
#define DISP_E_MEMBERNOTFOUND static_cast<HRESULT>(0x80020003u)
#define DISP_E_PARAMNOTFOUND static_cast<HRESULT>(0x80020004u)
#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005u)
#endif
#define DISP_E_UNKNOWNNAME static_cast<HRESULT>(0x80020006u)
#define DISP_E_EXCEPTION static_cast<HRESULT>(0x80020009u)
#define DISP_E_BADPARAMCOUNT static_cast<HRESULT>(0x8002000Eu)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3u)
#define CO_E_SERVER_EXEC_FAILURE static_cast<HRESULT>(0x80080005u)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE static_cast<HRESULT>(0x80040111u)
#define RPC_E_DISCONNECTED static_cast<HRESULT>(0x80010108u)

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // the arguments, the member's last one first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  void* pfnDeferredFillIn;
  HRESULT scode;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

extern const IID IID_NULL;
extern const IID IID_IClassFactory;

// CO_E_CLASSSTRING for an identifier that names no installed server.
HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid);

// What a server library exports under the name "DllGetClassObject".
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID clsid, REFIID iid, void** object);

namespace Platform {

// The presentation application, in the office area's library.
extern const CLSID CLSID_PowerPointApplication;  // {5E4B6C1A-3F0D-4B8E-9C21-7A5D2E9B1F34}

// A new object of an installed server's class asked for `iid`: REGDB_E_CLASSNOTREG for a class
// that is not installed, CO_E_SERVER_EXEC_FAILURE when its library cannot be loaded, else what
// the server's factory answers.
HRESULT CreateInstalledServer(REFCLSID clsid, REFIID iid, void** object);

}  // namespace Platform
