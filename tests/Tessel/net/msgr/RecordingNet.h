// A transport double that keeps every datagram it is given instead of sending it. Each send gets
// a live, findable engine task as a real send would, so an acknowledgement can cancel it; the
// double holds the tasks until it is destroyed.
#pragma once

#include <mutex>
#include <vector>

#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"

class RecordingNet : public MSGR::MsgrNet {
 public:
  using SendTask = Netlib::TaskImpl<Netlib::SearchableTask<Netlib::SyncTask>, Netlib::NullOwner,
                                    Netlib::NullOwnerCanceled<Netlib::NullOwner>>;
  struct Sent {
    Netlib::SocketAddress to;
    std::vector<uint8_t> bytes;  // as handed over, before any rewrite
    int id;
    SendTask* task;
    MSGR::MsgrHeader Header() const { return MSGR::ReadMsgrHeader(bytes.data()); }
  };

  ~RecordingNet() override {
    for (Sent& s : sent_) s.task->Release();
  }
  SOCKET GetSocket() override { return 1; }
  void Attach(SOCKET) override {}
  int Close() override { return 0; }
  int GetOutstanding() override { return 0; }
  using MSGR::MsgrNet::Send;
  int Send(const Netlib::SocketAddress& to, const MSGR::MsgrBuffer& buffer, int length,
           const MSGR::SendStarting& starting) override {
    SendTask* task = new SendTask();
    task->AddRef();
    if (starting) starting(task->id);
    std::lock_guard<std::mutex> hold(lock_);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
    sent_.push_back(Sent{to, std::vector<uint8_t>(bytes, bytes + length), task->id, task});
    return task->id;
  }

  std::vector<Sent> SentSoFar() {
    std::lock_guard<std::mutex> hold(lock_);
    return sent_;
  }

 private:
  std::mutex lock_;
  std::vector<Sent> sent_;
};
