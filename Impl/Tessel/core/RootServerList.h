// The directory servers of the current login and how often each has failed. Every directory
// request of the client goes through Execute, from any thread; a login rebuilds the list while
// requests of the previous login may still run, so the list is guarded and such a request counts
// nothing against the new list.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/root/RootData.h"
#include "Tessel/net/engine/SocketAddress.h"

class RootServerList {
 public:
  // A server that failed more often is no longer tried until the list is rebuilt.
  static const uint16_t kMaxFailures = 3;

  // Rebuilds the list from "domain"/"root_0", "root_1"... up to the first missing or empty key;
  // "%domain%" in a value becomes `domain`, or the default login domain when `domain` is empty.
  // Values that do not parse as host:port are skipped. Always TRUE.
  BOOL Init(const std::wstring& domain);

  // Runs the request against each server in order, skipping those that failed too often, until
  // one answers (TRUE, the reply is in `request`). Each failure is counted, logged and reported to
  // the server check script with the own user number.
  BOOL Execute(ROOT::RootData& request, int ownUserId);

  struct Entry {
    Netlib::SocketAddress address;
    uint16_t failures = 0;
  };
  std::vector<Entry> Entries() const;

 private:
  // The entry's failure count now; `fallback` when the list was rebuilt since it was read.
  uint16_t Failures(unsigned generation, size_t index, uint16_t fallback) const;
  void CountFailure(unsigned generation, size_t index);

  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  unsigned generation_ = 0;  // grows with every rebuild
};
