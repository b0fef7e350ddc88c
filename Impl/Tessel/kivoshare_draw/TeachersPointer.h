// The teacher's pointer: a red arrow the presenter places on the page with a click in pointer
// mode, kept as fractions of the page area so that it stays on the same spot of the page at any
// zoom. Its image (the resource bitmap "TEACHERPOINTER1") gives only its size.
#pragma once

#include <memory>

#include "Platform/gdi/Gdi.h"
#include "Platform/gdiplus/GdiPlus.h"

// A rectangle kept as fractions of an area, and in pixels of the area it was last measured
// against.
class PercentRect {
 public:
  // Measures the rectangle against a new area: the fractions are brought up to date with the
  // pixels and the last area, then the pixels taken from the fractions and the new area. The
  // first area of positive size only gives the fractions.
  void SetFrame(const RECT& area);
  // New pixels, whose fractions are taken against the last area.
  void SetRect(const RECT& rect);
  const RECT& Rect() const { return rect_; }
  double Left() const { return left_; }
  double Top() const { return top_; }

 private:
  void MeasureAgainst(const RECT& area);
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  RECT rect_{0, 0, 0, 0};
  RECT area_{0, 0, 0, 0};
  bool valid_ = false;
};

class CTeachersPointer {
 public:
  CTeachersPointer() = default;
  virtual ~CTeachersPointer() = default;
  CTeachersPointer(const CTeachersPointer&) = delete;
  CTeachersPointer& operator=(const CTeachersPointer&) = delete;

  // Hands the image to the caller, who frees it.
  virtual std::unique_ptr<Gdiplus::Bitmap> Detach() { return std::move(image_); }
  virtual void Release() { image_.reset(); }

  // The image from the resource library, in place of any before; false when it has none.
  bool LoadImage();
  void SetImage(std::unique_ptr<Gdiplus::Bitmap> image) { image_ = std::move(image); }
  bool HasImage() const { return image_ != nullptr; }

  // A click at a client point: the arrow's tip goes there (canvas coordinates: the point plus
  // the scroll position). Without an image the pointer has no size and nothing is placed.
  bool Place(POINT click, POINT scroll, const RECT& pageArea);
  // Painted on the page's context in client coordinates; nothing without an image.
  void Draw(HDC dc, POINT scroll, const RECT& pageArea);
  // The rectangle in canvas coordinates, measured against the page area.
  RECT Rect(const RECT& pageArea);
  // Where the pointer stands as the page description gives it: fractions of the page area for
  // its top-left corner, a size in pixels; a size below 1 keeps the pointer's own.
  void Apply(double x, double y, int width, int height, const RECT& pageArea);
  // Its top-left corner as fractions of the page area.
  double FractionX() const { return frame_.Left(); }
  double FractionY() const { return frame_.Top(); }

 private:
  std::unique_ptr<Gdiplus::Bitmap> image_;
  PercentRect frame_;
};
