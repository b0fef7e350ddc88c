// The digital pen of a whiteboard page: the pen-device library ("PEGROUTE.dll", bound by ordinal)
// opened for the page window, its events fetched when the library posts kPenEventMessage, and
// stroke events turned into mouse input of the page window, so that drawing with the pen goes
// through the same mouse handling as drawing with the mouse. Pen input carries MK_CONTROL, which is
// how the page tells it from the mouse; it goes to the page window alone, never to the system.
#pragma once

#include <functional>

#include "Platform/pen/Pen.h"
#include "Platform/user/User.h"

// The library posts this to the page window when it has events.
const UINT kPenEventMessage = 1125;

class CHCTPenImpl {
 public:
  CHCTPenImpl() = default;
  virtual ~CHCTPenImpl() = default;
  CHCTPenImpl(const CHCTPenImpl&) = delete;
  CHCTPenImpl& operator=(const CHCTPenImpl&) = delete;

  // Status events (kinds other than 1 to 7).
  virtual void OnPenEvent(const Platform::PenEvent& event);
  // Stroke events (kinds 1 to 7); the page passes them to PenDataToMouse while its input source
  // is the pen device.
  virtual void OnPenData(const Platform::PenEvent& event) = 0;

  // Initialises the library, queries and opens the device for `window` (events announced by
  // kPenEventMessage) and starts it; stops quietly at the first call that fails.
  void OpenPen(HWND window);
  void ClosePen();
  // (Re)initialises the library and looks for a device, as switching pen mode on does: 4, 3, 11
  // (0, 256, 0) while each succeeds, then 12. The first failing status, else the start's;
  // kNoPenLibrary when the library cannot be bound. Any thread.
  static int32_t ReloadLibrary();
  static constexpr int32_t kNoPenLibrary = static_cast<int32_t>(0xE1000081u);
  bool IsPenOpen() const { return handle_ != -1; }
  // kPenEventMessage: every pending event to OnPenData or OnPenEvent; the message's result.
  LRESULT PumpPenEvents();
  // The page got the keyboard focus.
  void RefreshPen();
  // The page area in canvas coordinates, which pen positions are mapped into.
  void SetPenMapping(const RECT& area) { mapping_ = area; }
  const RECT& GetPenMapping() const { return mapping_; }

 protected:
  // A stroke event as mouse input of `window`: the raw position mapped into the page area, a
  // jump of more than 100 pixels dropped, the point made a client point by the scroll position;
  // a pen-down calls `armPenTool` before its press.
  void PenDataToMouse(HWND window, const Platform::PenEvent& event, POINT scroll,
                      const std::function<void()>& armPenTool);
  // Sends the mouse message, Ctrl-flagged, to the window when the client point lies inside it.
  static bool InjectMouse(HWND window, UINT message, WPARAM keys, POINT client);

 private:
  int32_t handle_ = -1;
  RECT mapping_{0, 0, 0, 0};
};
