#include "Platform/ole/DispatchDriver.h"

#include "Platform/kernel/OleAuto.h"

BOOL COleDispatchDriver::CreateDispatch(const wchar_t* progId, HRESULT* error) {
  ReleaseDispatch();
  CLSID clsid{};
  HRESULT result = CLSIDFromProgID(progId, &clsid);
  IDispatch* dispatch = nullptr;
  if (result == S_OK) result = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (error) *error = result;
  if (result != S_OK || !dispatch) return FALSE;
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch() {
  IDispatch* dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

HRESULT COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARIANT* result, std::vector<VARIANT> arguments) {
  HRESULT answer = E_POINTER;
  if (m_lpDispatch) {
    // The interface takes the arguments last one first.
    std::vector<VARIANTARG> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &named;
      params.cNamedArgs = 1;
    }
    UINT argError = 0;
    answer = m_lpDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, &argError);
  }
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return answer;
}

HRESULT COleDispatchDriver::SetProperty(DISPID id, VARIANT value) {
  return InvokeHelper(id, DISPATCH_PROPERTYPUT, nullptr, {value});
}

HRESULT COleDispatchDriver::GetProperty(DISPID id, VARIANT* value) {
  return InvokeHelper(id, DISPATCH_PROPERTYGET, value);
}

namespace Platform {

VARIANT VariantOf(LONG value) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  variant.lVal = value;
  return variant;
}

VARIANT VariantOf(const wchar_t* text) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BSTR;
  variant.bstrVal = SysAllocString(text ? text : L"");
  return variant;
}

}  // namespace Platform
