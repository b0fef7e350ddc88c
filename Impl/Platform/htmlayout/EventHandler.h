// The C++ side of element handlers: an event_handler is attached with its shared element_proc
// and itself as the tag, and gets each event group in its own virtual operation.
#pragma once

#include "Platform/htmlayout/HTMLayout.h"

namespace htmlayout {

struct event_handler {
  explicit event_handler(UINT subscription = HANDLE_ALL) : subscribed_to(subscription) {}
  virtual ~event_handler() = default;

  // The event groups the handler takes; asked when it is attached without a subscription.
  UINT subscribed_to;

  virtual void attached(HELEMENT) {}
  virtual void detached(HELEMENT) {}
  virtual BOOL handle_mouse(HELEMENT, MOUSE_PARAMS&) { return FALSE; }
  virtual BOOL handle_key(HELEMENT, KEY_PARAMS&) { return FALSE; }
  virtual BOOL handle_focus(HELEMENT, FOCUS_PARAMS&) { return FALSE; }
  virtual BOOL handle_scroll(HELEMENT, SCROLL_PARAMS&) { return FALSE; }
  virtual BOOL handle_timer(HELEMENT, TIMER_PARAMS&) { return FALSE; }
  virtual BOOL handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS&) { return FALSE; }

  // Attaching to one element or to a whole window.
  void attach(HELEMENT he) { HTMLayoutAttachEventHandlerEx(he, &element_proc, this, subscribed_to); }
  void detach(HELEMENT he) { HTMLayoutDetachEventHandler(he, &element_proc, this); }
  void attach_window(HWND hwnd) { HTMLayoutWindowAttachEventHandler(hwnd, &element_proc, this, subscribed_to); }
  void detach_window(HWND hwnd) { HTMLayoutWindowDetachEventHandler(hwnd, &element_proc, this); }

  static BOOL CALLBACK element_proc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms);
};

}  // namespace htmlayout
