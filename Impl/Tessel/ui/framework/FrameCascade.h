// Places frames of one size one after another down and to the right, 30 pixels at a time: from the
// work area's centre (CFrameCascade), or from 30 pixels inside its top left corner
// (CCornerCascade), going back to the start when a frame would pass the work area's right or bottom
// coordinate.
#pragma once

#include "Platform/user/UserTypes.h"

namespace htmlayout {

class CFrameCascade {
 public:
  CFrameCascade(int width, int height) : width_(width), height_(height) {}

  // The next frame's rectangle on the given work area. The centre found on the first call stays
  // the starting point until a wrap, even when the work area changes in between.
  RECT Next(const RECT& area);

 private:
  void Centre(const RECT& area);

  int width_;
  int height_;
  bool started_ = false;
  INT x_ = 0;  // offsets from the work area's left and top edges
  INT y_ = 0;
};

class CCornerCascade {
 public:
  CCornerCascade(int width, int height) : width_(width), height_(height) {}

  RECT Next(const RECT& area);

 private:
  int width_;
  int height_;
  INT x_ = 30;
  INT y_ = 30;
};

}  // namespace htmlayout
