// The share pages' container of the gallery's host controls: no meeting, so nothing it sends
// goes anywhere and it adds no pages of its own.
#pragma once

#include <string>

#include "Tessel/ui/meeting/MeetShareContainer.h"

namespace Gallery {

class ShareContainer : public CMeetShareContainer {
 public:
  HWND GetHostWindow() override { return nullptr; }
  CMeetShareBaseCtrl* AddPage(ULONG, int, ULONG, const std::wstring&, const std::wstring&,
                              const std::string&) override {
    return nullptr;
  }
  void RemovePage(ULONG) override {}
};

// One for the whole gallery; its controls' page ids differ by gallery.
inline ShareContainer& SharedContainer() {
  static ShareContainer* container = new ShareContainer;
  return *container;
}

}  // namespace Gallery
