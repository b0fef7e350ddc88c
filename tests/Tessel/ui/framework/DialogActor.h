// Runs a test's steps from inside a modal loop, on the dialog window of the given title once it is
// open (the steps run once; the actor keeps looking while the loop runs without it).
#pragma once

#include <functional>
#include <string>

#include "Platform/user/User.h"

class DialogActor {
 public:
  DialogActor(std::wstring title, std::function<void(HWND)> steps);
  ~DialogActor();
  DialogActor(const DialogActor&) = delete;
  DialogActor& operator=(const DialogActor&) = delete;

  bool Acted() const { return acted_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Act();

  std::wstring title_;
  std::function<void(HWND)> steps_;
  HWND window_ = nullptr;
  bool acted_ = false;
};
