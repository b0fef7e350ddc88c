// What the update engine tells the main window, as window messages, and the failure kinds the
// window shows.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"

namespace Updrift {

enum : UINT {
  // Sent: wParam the file count, lParam the current index; with one file its total and done bytes.
  kMsgTotalProgress = 4025,
  // Sent: wParam the stage, lParam a FileProgress valid during the call.
  kMsgFileProgress = 4026,
  // Posted: every download done (manifest mode), or the package started (install mode).
  kMsgDownloaded = 4027,
  // Posted: the update is in place.
  kMsgApplied = 4028,
  // Sent: wParam the failure kind.
  kMsgFailed = 4034,
};

enum Stage : int { kStageDownload = 1, kStageUnpack = 2, kStageApply = 3 };

enum FailureKind : int {
  kFailDownload = 0,
  kFailApply = 1,
  kFailNewVersion = 2,     // the client passed mode 0: it is up to date
  kFailManifest = 3,       // manifest unreadable, or nothing to update
  kFailServerList = 4,
  kFailUnsigned = 5,       // no key installed, or a document without a valid signature
};

struct FileProgress {
  std::wstring name;  // the entry's file name, else its address's
  int total;
  int done;
};

}  // namespace Updrift
