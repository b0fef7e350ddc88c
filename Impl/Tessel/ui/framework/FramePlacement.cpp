#include "Tessel/ui/framework/FramePlacement.h"

#include "Platform/user/SystemSettings.h"

namespace htmlayout {

namespace {

RECT WorkArea() {
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

void PlaceAtWorkAreaTopRight(RECT& rect, int width, int height) {
  const RECT area = WorkArea();
  rect.right = area.right - 30;
  rect.left = rect.right - width;
  rect.top = area.top + 10;
  rect.bottom = rect.top + height;
}

void PlaceAtWorkAreaCentre(RECT& rect, int width, int height) {
  const RECT area = WorkArea();
  rect.left = area.left + (area.right - area.left - width) / 2;
  rect.top = area.top + (area.bottom - area.top - height) / 2;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

}  // namespace htmlayout
