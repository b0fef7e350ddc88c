// Switching pen mode on: on an engine worker the pen library is initialised again and asked for
// a device; the progress window shown meanwhile gets 2025 with the status, and the document
// control gets UI::PenDetected, which turns pen mode on for the share page when a device answers.
#pragma once

#include <atomic>
#include <memory>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TaskImpl.h"

class CTask_ReloadPen : public Netlib::TaskBase {
 public:
  // A device answers with 0, or tells that its port is already open.
  static constexpr uint32_t kPortAlreadyOpen = 0xE1000004u;
  static bool Detected(uint32_t status) { return status == 0 || status == kPortAlreadyOpen; }

  void Init(HWND control, HWND progress);
  // Set once the task has told both windows; shared, so a waiter may outlive the task.
  std::shared_ptr<std::atomic<bool>> Done() const { return done_; }

  void DoExecute() override;
  void DoComplete() override;

 private:
  Netlib::CompletionRecord record_{};
  HWND control_ = nullptr;
  HWND progress_ = nullptr;
  std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
};

typedef Netlib::TaskImpl<CTask_ReloadPen, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    ReloadPenTask;
