// What stands behind the pen-device library: a pen device of this machine's, or one a program (a
// test) installs. This machine has none, so by default no device answers the query and nothing
// opens. The library keeps each open device's window and its queue of events; a device hands its
// events to DeliverPenEvents from any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/pen/Pen.h"

namespace Platform {

// The library's calls as a device answers them (ordinal 22 is the library's own queue).
class PenDevice {
 public:
  virtual ~PenDevice() = default;
  virtual int32_t Initialise(uint32_t version, const std::string& folder) = 0;  // 4
  virtual int32_t Query(PenQueryInfo* info) = 0;                                // 3
  // Sets *handle on success (a result of 0 or more).
  virtual int32_t Open(const PenOpenRequest& request, int32_t* handle) = 0;     // 20
  virtual void SetOption(int32_t handle, int32_t option, int32_t value) = 0;    // 42
  virtual int32_t State() = 0;                                                  // 10
  virtual int32_t Start(int32_t a, int32_t b, int32_t c) = 0;                   // 11
  virtual void Activate(int32_t handle) = 0;                                    // 31
  virtual void Stop() = 0;                                                      // 12
  virtual void Close(int32_t handle) = 0;                                       // 21
};

// Installs a device in place of the machine's; null restores it (none here).
void SetPenDevice(std::shared_ptr<PenDevice> device);

// Queues events for an open device and posts its message to its window once; false (nothing
// queued) when the handle is not open.
bool DeliverPenEvents(int32_t handle, const std::vector<PenEvent>& events);

}  // namespace Platform
