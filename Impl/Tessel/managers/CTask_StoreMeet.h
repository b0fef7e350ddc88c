// After a meeting that asked for it: removes the meeting's cache and stores its local context, as
// one zip archive, at the directory servers. Runs on an engine worker; every failure ends it
// silently. Made as TaskImpl<CTask_StoreMeet, NullOwner, NullOwnerCanceled<NullOwner>>.
#pragma once

#include <string>

#include "Tessel/net/engine/SimpleTask.h"

class CTask_StoreMeet : public Netlib::SimpleTask {
 public:
  explicit CTask_StoreMeet(int meetingId) : meetingId_(meetingId) {}
  void DoComplete() override;

  // Deletes the folder "cache/<meeting id>/" below the user's Temp folder with all it holds.
  void ClearCache();
  // Zips "local_context/<meeting id>/" into "local_context/<meeting id>.zip" and sends the
  // archive; true when a directory server took it. The folder and the archive stay.
  bool SaveContext();

  // Starts a task for the meeting after that many seconds; nobody keeps it.
  static void Start(int meetingId, int delaySeconds);
  // "local_context/<meeting id>/" below the logged-in user's Temp folder, where the meeting's
  // pages save their context when the chairman leaves; empty without a documents folder.
  static std::wstring ContextFolder(int meetingId);

 private:
  int meetingId_;
};
