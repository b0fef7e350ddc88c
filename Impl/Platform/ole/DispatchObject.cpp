#include "Platform/ole/DispatchObject.h"

namespace Platform {

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

// Callers of these servers know their members by dispatch id only.
HRESULT DispatchObject::GetIDsOfNames(REFIID, wchar_t**, UINT count, LCID, DISPID* ids) {
  for (UINT i = 0; ids && i < count; ++i) ids[i] = -1;
  return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO*, UINT* argError) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (argError) *argError = 0;
  std::vector<VARIANT> arguments;
  if (params) {
    // Named arguments are taken only for what a property put names its value by.
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    if (params->cNamedArgs > 1 || (params->cNamedArgs == 1 && (!put || !params->rgdispidNamedArgs ||
                                                               params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))) {
      return DISP_E_PARAMNOTFOUND;
    }
    if (params->cArgs && !params->rgvarg) return E_INVALIDARG;
    for (UINT i = params->cArgs; i > 0; --i) arguments.push_back(params->rgvarg[i - 1]);
  }
  if (result) VariantInit(result);
  return Call(id, flags, arguments, result);
}

bool ArgumentNumber(const VARIANT& argument, LONG* value) {
  if (argument.vt == VT_I4) {
    *value = argument.lVal;
    return true;
  }
  if (argument.vt == VT_BOOL) {
    *value = argument.boolVal ? -1 : 0;
    return true;
  }
  return false;
}

bool ArgumentText(const VARIANT& argument, std::wstring* value) {
  if (argument.vt != VT_BSTR) return false;
  *value = argument.bstrVal ? argument.bstrVal : L"";
  return true;
}

}  // namespace Platform
