// The owner of a traffic in a test: keeps every record delivered and every failure reported, and
// says the client is online until the test says otherwise.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <boost/function.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include "Tessel/net/codec/SmartData.h"
#include "Tessel/net/msgr/MsgrTraffic.h"

class KeepingTrafficLink : public MsgrTrafficLink {
 public:
  using Record = boost::shared_ptr<SmartData::IData>;

  // `onDeliver`, when given, sees each record as it arrives (on the thread that delivers it).
  explicit KeepingTrafficLink(boost::function<void(const Record&)> onDeliver = {})
      : onDeliver_(std::move(onDeliver)) {}

  void Deliver(const Record& record) override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      records_.push_back(record);
    }
    if (onDeliver_) onDeliver_(record);
  }
  void ReportError(int error) override {
    std::lock_guard<std::mutex> hold(lock_);
    errors_.push_back(error);
  }
  void ReportTimeout(int id) override {
    std::lock_guard<std::mutex> hold(lock_);
    timeouts_.push_back(id);
  }
  bool IsOnline() override { return online.load(); }

  std::vector<Record> Records() {
    std::lock_guard<std::mutex> hold(lock_);
    return records_;
  }
  template <class R>
  std::vector<boost::shared_ptr<R>> RecordsOf() {
    std::vector<boost::shared_ptr<R>> out;
    for (auto& e : Records()) {
      if (auto r = boost::dynamic_pointer_cast<R>(e)) out.push_back(r);
    }
    return out;
  }
  // The ids of the time-outs reported, in order.
  std::vector<int> Timeouts() {
    std::lock_guard<std::mutex> hold(lock_);
    return timeouts_;
  }
  std::vector<int> Errors() {
    std::lock_guard<std::mutex> hold(lock_);
    return errors_;
  }

  std::atomic<bool> online{true};

 private:
  boost::function<void(const Record&)> onDeliver_;
  std::mutex lock_;
  std::vector<Record> records_;
  std::vector<int> timeouts_;
  std::vector<int> errors_;
};
