// The host side of the engine's notifications: `T` derives from notification_handler<T>, installs
// it as its window's callback and gets each notification in an operation of its own (T may
// declare its own on_... to replace the defaults below).
#pragma once

#include "Platform/htmlayout/Behavior.h"
#include "Platform/htmlayout/HTMLayout.h"

namespace htmlayout {

template <class T>
struct notification_handler {
  void setup_callback(HWND hwnd) { HTMLayoutSetCallback(hwnd, &callback, static_cast<T*>(this)); }

  static LRESULT CALLBACK callback(UINT uMsg, WPARAM wParam, LPARAM lParam, LPVOID vParam) {
    return static_cast<T*>(vParam)->handle_notification(uMsg, wParam, lParam);
  }

  LRESULT handle_notification(UINT uMsg, WPARAM, LPARAM lParam) {
    if (uMsg != WM_NOTIFY) return 0;
    T* self = static_cast<T*>(this);
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    switch (header->code) {
      case HLN_CREATE_CONTROL:
        return self->on_create_control(reinterpret_cast<LPNMHL_CREATE_CONTROL>(header));
      case HLN_CONTROL_CREATED:
        return self->on_control_created(reinterpret_cast<LPNMHL_CREATE_CONTROL>(header));
      case HLN_DESTROY_CONTROL:
        return self->on_destroy_control(reinterpret_cast<LPNMHL_DESTROY_CONTROL>(header));
      case HLN_LOAD_DATA:
        return self->on_load_data(reinterpret_cast<LPNMHL_LOAD_DATA>(header));
      case HLN_DATA_LOADED:
        return self->on_data_loaded(reinterpret_cast<LPNMHL_DATA_LOADED>(header));
      case HLN_DOCUMENT_COMPLETE:
        return self->on_document_complete();
      case HLN_ATTACH_BEHAVIOR:
        return self->on_attach_behavior(reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(header));
      default:
        return 0;
    }
  }

  LRESULT on_create_control(LPNMHL_CREATE_CONTROL) { return 0; }
  LRESULT on_control_created(LPNMHL_CREATE_CONTROL) { return 0; }
  LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL) { return 0; }
  LRESULT on_load_data(LPNMHL_LOAD_DATA) { return LOAD_OK; }
  LRESULT on_data_loaded(LPNMHL_DATA_LOADED) { return 0; }
  LRESULT on_document_complete() { return 0; }
  // Named behaviours come from the process's registry.
  LRESULT on_attach_behavior(LPNMHL_ATTACH_BEHAVIOR request) {
    behavior::handle(request);
    return 0;
  }
};

}  // namespace htmlayout
