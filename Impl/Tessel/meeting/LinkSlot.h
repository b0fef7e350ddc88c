// Where the meeting client keeps a socket-library link: the link, owned, and the link's identity,
// which the links' workers compare the reporting link with while the client's thread replaces or
// closes it. The identity is cleared before the link goes and set before the new one starts its
// worker, so a worker never reads the owning pointer.
#pragma once

#include <atomic>
#include <memory>

#include "Tessel/meeting/ClientInterface.h"

namespace MEET {

class LinkSlot {
 public:
  // Puts the link there is away (its worker joined) and takes `link` over, not yet started.
  void reset(IClientInterface* link = nullptr) {
    identity_ = nullptr;
    link_.reset(link);
    identity_ = link ? dynamic_cast<const void*>(link) : nullptr;
  }
  IClientInterface* get() const { return link_.get(); }
  IClientInterface* operator->() const { return link_.get(); }
  explicit operator bool() const { return static_cast<bool>(link_); }
  // From any thread: whether `link`, as it reports itself, is the one kept here.
  bool Is(const void* link) const { return link && link == identity_.load(); }

 private:
  std::unique_ptr<IClientInterface> link_;
  std::atomic<const void*> identity_{nullptr};
};

}  // namespace MEET
