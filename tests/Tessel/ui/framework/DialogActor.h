// Runs a test's steps from inside a modal loop, on the dialog window of the given title once it
// shows (the steps run once; the actor keeps looking while the loop runs without it). A dialog
// the steps leave open is ended after a bounded real time and the test fails, so that no test
// waits for ever on a dialog that nobody answers.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "Platform/user/User.h"

class DialogActor {
 public:
  DialogActor(std::wstring title, std::function<void(HWND)> steps);
  ~DialogActor();
  DialogActor(const DialogActor&) = delete;
  DialogActor& operator=(const DialogActor&) = delete;

  // The steps ran, and the dialog was not left for the actor to end.
  bool Acted() const { return actedOn_ != nullptr && !ended_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Act();
  HWND ShownDialog() const;

  std::wstring title_;
  std::function<void(HWND)> steps_;
  HWND window_ = nullptr;
  HWND actedOn_ = nullptr;
  std::chrono::steady_clock::time_point actedAt_;
  bool ended_ = false;
};
