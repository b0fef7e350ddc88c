// The dispatch driver through which programs call an automation server: it holds one dispatch
// interface and calls its members by dispatch id, with the arguments in the order the member
// takes them. A call answers with the server's HRESULT rather than throwing, so the caller decides
// how a failed call ends its work.
#pragma once

#include <vector>

#include "Platform/ole/Automation.h"

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  ~COleDispatchDriver() { ReleaseDispatch(); }
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

  // Starts the server of that programmatic identifier (any context); FALSE with `error` set when
  // there is none or it cannot start.
  BOOL CreateDispatch(const wchar_t* progId, HRESULT* error = nullptr);
  // Takes the interface (and, with autoRelease, the caller's reference to it).
  void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
  IDispatch* DetachDispatch();
  void ReleaseDispatch();

  // Calls the member as `flags` says (DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT). The call owns
  // `arguments` and clears them; a result, when asked for, is the caller's to clear.
  HRESULT InvokeHelper(DISPID id, WORD flags, VARIANT* result, std::vector<VARIANT> arguments = {});
  HRESULT SetProperty(DISPID id, VARIANT value);
  HRESULT GetProperty(DISPID id, VARIANT* value);

  IDispatch* m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};

namespace Platform {

VARIANT VariantOf(LONG value);
// A text argument: the variant holds a copy of its own.
VARIANT VariantOf(const wchar_t* text);

}  // namespace Platform
