// Messages the database could not take for want of disk, kept until it can: in memory, and in a
// journal beside the database file ("<file>.journal") whose room is taken on the disk when it is
// made, so that it still takes entries once the disk has filled up. Each entry is a line of
// tab-separated fields (the texts in Base64) written behind those before it; the rest of the
// reserved room holds zeros, which end what a reader takes. User-interface thread only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Tessel/db/tMessage.h"

namespace DB {

class MessageJournal {
 public:
  static constexpr long kReservedBytes = 1L << 20;

  MessageJournal() = default;
  ~MessageJournal() { Close(); }
  MessageJournal(const MessageJournal&) = delete;
  MessageJournal& operator=(const MessageJournal&) = delete;

  // Opens the journal of the database at `databasePath`, making and reserving it when missing;
  // what an earlier run kept in it comes back in Pending.
  void Open(const std::wstring& databasePath);
  void Close();
  // Keeps a row in memory and in the journal; false when the journal has no room (or none could
  // be made): the row is then held in memory only.
  bool Keep(const tMessage& row);
  const std::vector<tMessage>& Pending() const { return pending_; }
  // Forgets the rows kept, which are stored now, and empties the journal.
  void Clear();

  // One entry's line and back; false for a line that is not an entry.
  static std::string Entry(const tMessage& row);
  static bool ReadEntry(const std::string& line, tMessage& row);

 private:
  void ReadBack();

  FILE* file_ = nullptr;
  long used_ = 0;  // bytes of entries at the start of the journal
  std::vector<tMessage> pending_;
};

}  // namespace DB
