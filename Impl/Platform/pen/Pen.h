// The pen-device library "PEGROUTE.dll", whose callers bind its ten operations by ordinal (it
// exports them by number only). What crosses between the library and its callers:
//   4  (version, program folder as UTF-8 ending in '/') -> int      initialises; negative = failure
//   3  (PenQueryInfo*) -> int                                       looks for a device
//   20 (const PenOpenRequest*, int32_t* handle) -> int              opens the device
//   42 (handle, option, value)                                      sets a device option
//   10 () -> int                                                    the device's running state
//   11 (int, int, int) -> int                                       starts the device
//   31 (handle)                                                     makes the device current
//   22 (handle, PenEvent*) -> int                                   the next pending event; negative = none
//   12 ()                                                           stops the device
//   21 (handle)                                                     closes the device
// An open device announces pending events by posting the request's message to its window; the
// window fetches them with ordinal 22 on its own thread.
#pragma once

#include <cstdint>

#include "Platform/kernel/WinTypes.h"

namespace Platform {

const uint32_t kPenLibraryVersion = 0x01011300u;

// The 40-byte device query; `size` must be 40, the rest is the device's.
struct PenQueryInfo {
  uint32_t size;
  uint8_t device[36];
};
static_assert(sizeof(PenQueryInfo) == 40, "the query structure is 40 bytes");

// How the window hears of events: {16, 1, window, message}.
struct PenOpenRequest {
  uint32_t size;
  uint32_t mode;
  HWND window;
  uint32_t message;
};

// One event: the kind in the low 16 bits of `word` and the signed raw x in its high 16 bits,
// then the signed raw y.
struct PenEvent {
  uint32_t word;
  int16_t y;
  int16_t reserved;
};
static_assert(sizeof(PenEvent) == 8, "a pen event is 8 bytes");

// Event kinds: 1 pen down, 2 drag, 3 pen up or hover, 4 to 7 further stroke events; status events
// from 8 on (18 the device came back, 24 a change whose detail is the high word).
inline int PenEventKind(const PenEvent& event) { return static_cast<int>(event.word & 0xFFFFu); }
inline int PenEventX(const PenEvent& event) { return static_cast<int16_t>(event.word >> 16); }
inline PenEvent MakePenEvent(int kind, int x, int y) {
  return PenEvent{(static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(kind),
                  static_cast<int16_t>(y), 0};
}

}  // namespace Platform
