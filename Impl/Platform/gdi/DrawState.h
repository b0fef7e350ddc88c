// Inside the gdi area: what a device context keeps for drawing besides its bitmap and font.
#pragma once

#include <memory>
#include <vector>

#include "Platform/gdi/Gdi.h"

namespace Platform {

struct DrawState {
  HGDIOBJ pen = nullptr;    // null: the stock black pen
  HGDIOBJ brush = nullptr;  // null: the stock white brush
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
  int stretchMode = 1;
  int rop2 = 13;              // R2_COPYPEN
  POINT brushOrigin{0, 0};    // device coordinates
  POINT position{0, 0};
  POINT viewport{0, 0};
  bool clipped = false;
  std::vector<RECT> clip;  // device coordinates; empty and clipped means nothing is drawn
};

// The drawing state of a context, living as long as the context; null for no context.
std::shared_ptr<DrawState> DeviceDrawState(HDC dc);
// Selects a pen or a brush; false (nothing changed) for another object.
bool SelectDrawObject(DrawState& state, HGDIOBJ object, HGDIOBJ* previous);

}  // namespace Platform
