#include <deque>
#include <map>
#include <mutex>

#include "Platform/kernel/Modules.h"
#include "Platform/pen/PenDevice.h"
#include "Platform/user/MessageQueue.h"

namespace Platform {
namespace {

struct OpenDevice {
  HWND window = nullptr;
  uint32_t message = 0;
  std::deque<PenEvent> events;
};

struct Library {
  std::mutex lock;
  std::shared_ptr<PenDevice> device;
  std::map<int32_t, OpenDevice> open;
};

Library& State() {
  static Library library;
  return library;
}

std::shared_ptr<PenDevice> Device() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().device;
}

int32_t PenInitialise(uint32_t version, const char* folder) {
  std::shared_ptr<PenDevice> device = Device();
  return device ? device->Initialise(version, folder ? folder : "") : 0;
}

int32_t PenQuery(PenQueryInfo* info) {
  if (!info || info->size != sizeof(PenQueryInfo)) return -1;
  std::shared_ptr<PenDevice> device = Device();
  return device ? device->Query(info) : -1;
}

int32_t PenOpen(const PenOpenRequest* request, int32_t* handle) {
  std::shared_ptr<PenDevice> device = Device();
  if (!device || !request || !handle) return -1;
  int32_t opened = -1;
  const int32_t result = device->Open(*request, &opened);
  if (result < 0) return result;
  std::lock_guard<std::mutex> guard(State().lock);
  OpenDevice& entry = State().open[opened];
  entry.window = request->window;
  entry.message = request->message;
  entry.events.clear();
  *handle = opened;
  return result;
}

void PenSetOption(int32_t handle, int32_t option, int32_t value) {
  if (std::shared_ptr<PenDevice> device = Device()) device->SetOption(handle, option, value);
}

int32_t PenState() {
  std::shared_ptr<PenDevice> device = Device();
  return device ? device->State() : 0;
}

int32_t PenStart(int32_t a, int32_t b, int32_t c) {
  std::shared_ptr<PenDevice> device = Device();
  return device ? device->Start(a, b, c) : -1;
}

void PenActivate(int32_t handle) {
  if (std::shared_ptr<PenDevice> device = Device()) device->Activate(handle);
}

int32_t PenNextEvent(int32_t handle, PenEvent* event) {
  if (!event) return -1;
  std::lock_guard<std::mutex> guard(State().lock);
  auto found = State().open.find(handle);
  if (found == State().open.end() || found->second.events.empty()) return -1;
  *event = found->second.events.front();
  found->second.events.pop_front();
  return 0;
}

void PenStop() {
  if (std::shared_ptr<PenDevice> device = Device()) device->Stop();
}

void PenClose(int32_t handle) {
  if (std::shared_ptr<PenDevice> device = Device()) device->Close(handle);
  std::lock_guard<std::mutex> guard(State().lock);
  State().open.erase(handle);
}

}  // namespace

void SetPenDevice(std::shared_ptr<PenDevice> device) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().device = std::move(device);
  State().open.clear();
}

bool DeliverPenEvents(int32_t handle, const std::vector<PenEvent>& events) {
  HWND window = nullptr;
  uint32_t message = 0;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    auto found = State().open.find(handle);
    if (found == State().open.end()) return false;
    found->second.events.insert(found->second.events.end(), events.begin(), events.end());
    window = found->second.window;
    message = found->second.message;
  }
  // Posted outside the lock: the window's thread takes the lock again to fetch the events.
  if (!events.empty()) PostMessageW(window, message, 0, 0);
  return true;
}

}  // namespace Platform

TESSEL_ORDINAL_TABLE(
    TESSEL_ORDINAL(3, Platform::PenQuery),
    TESSEL_ORDINAL(4, Platform::PenInitialise),
    TESSEL_ORDINAL(10, Platform::PenState),
    TESSEL_ORDINAL(11, Platform::PenStart),
    TESSEL_ORDINAL(12, Platform::PenStop),
    TESSEL_ORDINAL(20, Platform::PenOpen),
    TESSEL_ORDINAL(21, Platform::PenClose),
    TESSEL_ORDINAL(22, Platform::PenNextEvent),
    TESSEL_ORDINAL(31, Platform::PenActivate),
    TESSEL_ORDINAL(42, Platform::PenSetOption))
