// What the meeting's file tasks share: the window told with message 2026 (stage, per cent) while
// it exists, the caller's three values, and the one UI::SharePage result.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class CSharePageTask : public Netlib::SimpleTask {
 public:
  // Task progress message: wParam the stage (a share-file code), lParam the per cent; (0, 0)
  // says that a transfer has finished.
  static constexpr UINT kMsgTaskProgress = 2026;

  // `total` is 0 when the transfer's size is unknown (a web answer without Content-Length).
  virtual void OnProgress(double done, double total) = 0;
  virtual void Finish(int code) = 0;

  // The progress callback of the transfers, for this task.
  static void ProgressCallback(double done, double total, void* task);

 protected:
  // The share of `total` that `done` is, in whole per cent; 0 while the total is unknown.
  static int Percent(double done, double total);
  void SetCaller(HWND notify, int value1, int value2, int value3);
  void PostStage(int stage, int percent) const;
  void PostResult(const std::wstring& path, const std::wstring& url, int code) const;

  HWND notify_ = nullptr;
  int values_[3] = {0, 0, 0};
};
