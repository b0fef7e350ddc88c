// A slide-show page for the slide-cast page to cast, without the office: a share host control of
// type 5 whose page window holds the windows the presentation application's page holds, a
// "PPT_AX_CONTAINER" and inside it the show's window of class "screenClass", painted all over in
// one colour. Installed as the factory's control of type 5 while an Install object lives.
#pragma once

#include <cstdint>

#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

namespace SlideCastTest {

class SlideShowStandIn : public CMeetShareBaseCtrl {
 public:
  // What the show's window is painted in, 0xRRGGBB.
  static constexpr uint32_t kSlideColour = 0x2e7d32;

  explicit SlideShowStandIn(CMeetShareContainer* owner) : CMeetShareBaseCtrl(owner) {}
  std::wstring GetHtmlFile() const override { return L"skinempty.htm"; }
  // The page's windows at once: there is no file to bring.
  LRESULT OnCreatePage() override;
  int GetPageCount() override { return 1; }
  int GetCurrentPosition() override { return 1; }

  HWND Show() const { return show_; }
  // A show's window by itself: a child of `parent`, or a top-level window without one.
  static HWND MakeShowWindow(HWND parent, int width, int height);
  // The last one made.
  static SlideShowStandIn* Last();

  struct Install {
    Install();
    ~Install();
  };

 private:
  HWND show_ = nullptr;
};

}  // namespace SlideCastTest
