#include "Platform/htmlayout/EventHandler.h"

namespace htmlayout {

BOOL CALLBACK event_handler::element_proc(LPVOID tag, HELEMENT he, UINT evtg, LPVOID prms) {
  auto* handler = static_cast<event_handler*>(tag);
  if (!handler) return FALSE;
  switch (evtg) {
    case SUBSCRIPTIONS_REQUEST:
      *static_cast<UINT*>(prms) = handler->subscribed_to;
      return TRUE;
    case HANDLE_INITIALIZATION:
      if (static_cast<INITIALIZATION_PARAMS*>(prms)->cmd == BEHAVIOR_ATTACH) {
        handler->attached(he);
      } else {
        handler->detached(he);
      }
      return TRUE;
    case HANDLE_MOUSE:
      return handler->handle_mouse(he, *static_cast<MOUSE_PARAMS*>(prms));
    case HANDLE_KEY:
      return handler->handle_key(he, *static_cast<KEY_PARAMS*>(prms));
    case HANDLE_FOCUS:
      return handler->handle_focus(he, *static_cast<FOCUS_PARAMS*>(prms));
    case HANDLE_SCROLL:
      return handler->handle_scroll(he, *static_cast<SCROLL_PARAMS*>(prms));
    case HANDLE_TIMER:
      return handler->handle_timer(he, *static_cast<TIMER_PARAMS*>(prms));
    case HANDLE_BEHAVIOR_EVENT:
      return handler->handle_event(he, *static_cast<BEHAVIOR_EVENT_PARAMS*>(prms));
    default:
      return FALSE;
  }
}

}  // namespace htmlayout
