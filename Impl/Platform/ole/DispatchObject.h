// The server side of automation: an object whose members are called by dispatch id. Invoke hands
// the member its arguments in the order the member takes them (a property put gets the value as
// its one argument); the readers below take an argument as a number or a text the way automation
// converts them.
#pragma once

#include <string>
#include <vector>

#include "Platform/ole/Automation.h"
#include "Platform/ole/ComObject.h"

namespace Platform {

class DispatchObject : public ComObject<IDispatch> {
 public:
  DispatchObject() : ComObject<IDispatch>(IID_IDispatch) {}

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, wchar_t** names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 protected:
  // One member: DISP_E_MEMBERNOTFOUND for an id or a kind of call it does not have. `result` may
  // be null when the caller wants none.
  virtual HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) = 0;
};

// A number from VT_I4 or VT_BOOL (true is -1); false for any other type.
bool ArgumentNumber(const VARIANT& argument, LONG* value);
// A text from VT_BSTR (null is empty); false for any other type.
bool ArgumentText(const VARIANT& argument, std::wstring* value);

}  // namespace Platform
