#include "Tessel/ui/framework/FrameCascade.h"

namespace htmlayout {

void CFrameCascade::Centre(const RECT& area) {
  x_ = (area.right - area.left - width_) / 2;
  y_ = (area.bottom - area.top - height_) / 2;
}

RECT CFrameCascade::Next(const RECT& area) {
  if (!started_) Centre(area);
  started_ = true;
  x_ += 30;
  y_ += 30;
  // Compared with the right and bottom coordinates, without sign: offsets that went negative on an
  // unreadable work area count as far out and go back to the centre.
  if (static_cast<UINT>(x_ + width_) > static_cast<UINT>(area.right) ||
      static_cast<UINT>(y_ + height_) > static_cast<UINT>(area.bottom)) {
    Centre(area);
  }
  return RECT{area.left + x_, area.top + y_, area.left + x_ + width_, area.top + y_ + height_};
}

RECT CCornerCascade::Next(const RECT& area) {
  if (area.right < x_ + width_ + 30 || area.bottom < y_ + height_ + 30) {
    x_ = 30;
    y_ = 30;
  } else {
    x_ += 30;
    y_ += 30;
  }
  return RECT{area.left + x_, area.top + y_, area.left + x_ + width_, area.top + y_ + height_};
}

}  // namespace htmlayout
