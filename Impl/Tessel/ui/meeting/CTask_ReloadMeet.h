// When the chairman starts the class: offers to reload the pages of an earlier class, on an
// engine worker. A cache of the meeting's shared pages is offered first; without one (or when
// the user declines it) the context the directory stored for the meeting is fetched, unpacked
// into "cloud_context/<id>/" and offered. The questions are asked on the meeting window's thread
// while the task waits; an accepted folder goes to the pages as UI 8722. Every failure ends the
// task silently. Made as TaskImpl<CTask_ReloadMeet, NullOwner, NullOwnerCanceled<NullOwner>>.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class CTask_ReloadMeet : public Netlib::SimpleTask {
 public:
  CTask_ReloadMeet(HWND owner, int meetingId) : owner_(owner), meetingId_(meetingId) {}
  void DoComplete() override;

  // Runs a task at once for the meeting window `owner`; nobody keeps it.
  static void Start(HWND owner, int meetingId);
  // False when the name or the data is missing or the length below 1; else the file is created
  // or truncated and the bytes written.
  static bool SaveBufferToFile(const std::wstring& name, const void* data, int length);
  // The folder's entries that are not folders ("." and ".." are folders); 0 for a missing one.
  static int CountFiles(const std::wstring& folder);

 private:
  bool ReloadCache();
  void ReloadServerContext();
  // The OK/Cancel question of that language key, asked by the window; false when the window is
  // gone or the answer is not OK.
  bool Ask(const wchar_t* key);

  HWND owner_;
  int meetingId_;
};
