// A pen device for tests: it records every call the library passes on ("4", "42(7,16,1)" ...),
// answers each with the result a test scripts for its ordinal (0 unless told), and replays
// streams of events to the window that opened it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/pen/PenDevice.h"

class ScriptedPenDevice : public Platform::PenDevice {
 public:
  int32_t Initialise(uint32_t version, const std::string& folder) override {
    version_ = version;
    folder_ = folder;
    return Record(4, "");
  }
  int32_t Query(Platform::PenQueryInfo*) override { return Record(3, ""); }
  int32_t Open(const Platform::PenOpenRequest& request, int32_t* handle) override {
    request_ = request;
    *handle = handle_;
    return Record(20, "");
  }
  void SetOption(int32_t handle, int32_t option, int32_t value) override {
    Record(42, Args({handle, option, value}));
  }
  int32_t State() override { return Record(10, ""); }
  int32_t Start(int32_t a, int32_t b, int32_t c) override { return Record(11, Args({a, b, c})); }
  void Activate(int32_t handle) override { Record(31, Args({handle})); }
  void Stop() override { Record(12, ""); }
  void Close(int32_t handle) override { Record(21, Args({handle})); }

  // The result of every later call of that ordinal.
  void Answer(int ordinal, int32_t result) { results_[ordinal] = result; }
  // The events of a stream, delivered to the opened handle's window at once.
  bool Replay(const std::vector<Platform::PenEvent>& events) { return Platform::DeliverPenEvents(handle_, events); }

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  uint32_t Version() const { return version_; }
  const std::string& Folder() const { return folder_; }
  const Platform::PenOpenRequest& Request() const { return request_; }
  int32_t Handle() const { return handle_; }

  // Installs a fresh device for the lifetime of the object.
  struct Installed {
    Installed() : device(std::make_shared<ScriptedPenDevice>()) { Platform::SetPenDevice(device); }
    ~Installed() { Platform::SetPenDevice(nullptr); }
    ScriptedPenDevice* operator->() const { return device.get(); }
    std::shared_ptr<ScriptedPenDevice> device;
  };

 private:
  static std::string Args(std::initializer_list<int32_t> values) {
    std::string text = "(";
    for (int32_t value : values) text += (text.size() > 1 ? "," : "") + std::to_string(value);
    return text + ")";
  }
  int32_t Record(int ordinal, const std::string& args) {
    calls_.push_back(std::to_string(ordinal) + args);
    auto found = results_.find(ordinal);
    return found == results_.end() ? 0 : found->second;
  }

  std::map<int, int32_t> results_;
  std::vector<std::string> calls_;
  uint32_t version_ = 0;
  std::string folder_;
  Platform::PenOpenRequest request_{};
  int32_t handle_ = 7;
};
