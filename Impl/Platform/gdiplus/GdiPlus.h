// The 2-D graphics interface that painting code above uses (lines, curves, areas, pictures and
// text with anti-aliasing), on cairo and pango. A Graphics paints on a memory device context's
// bitmap or on a 32-bit ARGB Bitmap; coordinates are pixels, y grows downwards, angles are degrees
// clockwise from the positive x axis.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/WinTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;
typedef int PixelFormat;

enum Status {
  Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, NotImplemented = 6, Win32Error = 7,
  FileNotFound = 10, FontFamilyNotFound = 14
};
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4 };
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3, LineCapArrowAnchor = 20 };
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };
enum SmoothingMode {
  SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2, SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4
};
enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3, TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5
};
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum InterpolationMode {
  InterpolationModeDefault = 0, InterpolationModeLowQuality = 1, InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3, InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7
};
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

const PixelFormat PixelFormat32bppARGB = 0x26200A;

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
// Nothing to start here; the token is not used.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

class Color {
 public:
  Color() : argb_(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : argb_(argb) {}
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }
  ARGB GetValue() const { return argb_; }
  BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(argb_); }

 private:
  ARGB argb_;
};

struct PointF {
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  REAL X = 0, Y = 0;
};
struct Point {
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
  INT X = 0, Y = 0;
};
struct RectF {
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};
struct Rect {
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT X = 0, Y = 0, Width = 0, Height = 0;
};

class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f) : color_(color), width_(width) {}
  Status SetDashStyle(DashStyle style) {
    dash_ = style;
    return Ok;
  }
  Status SetStartCap(LineCap cap) { startCap_ = cap; return Ok; }
  Status SetEndCap(LineCap cap) { endCap_ = cap; return Ok; }
  Status SetDashCap(DashCap cap) { dashCap_ = cap; return Ok; }
  Status SetLineJoin(LineJoin join) { join_ = join; return Ok; }
  Status SetColor(const Color& color) { color_ = color; return Ok; }
  Status SetWidth(REAL width) { width_ = width; return Ok; }
  REAL GetWidth() const { return width_; }
  DashStyle GetDashStyle() const { return dash_; }
  LineCap GetStartCap() const { return startCap_; }
  LineCap GetEndCap() const { return endCap_; }
  DashCap GetDashCap() const { return dashCap_; }
  LineJoin GetLineJoin() const { return join_; }
  Color GetColor() const { return color_; }

 private:
  Color color_;
  REAL width_;
  DashStyle dash_ = DashStyleSolid;
  LineCap startCap_ = LineCapFlat;
  LineCap endCap_ = LineCapFlat;
  DashCap dashCap_ = DashCapFlat;
  LineJoin join_ = LineJoinMiter;
};

class Brush {
 public:
  virtual ~Brush() = default;
  virtual Color GetFillColor() const = 0;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : color_(color) {}
  Color GetFillColor() const override { return color_; }
  Status SetColor(const Color& color) { color_ = color; return Ok; }

 private:
  Color color_;
};

class Graphics;

// Figures of lines and curves, kept as cairo path data in pixels.
class GraphicsPath {
 public:
  GraphicsPath();
  ~GraphicsPath();
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;

  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2) {
    return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
  }
  Status AddLines(const Point* points, INT count);
  Status AddRectangle(const Rect& rect);
  Status AddRectangle(const RectF& rect);
  Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
  Status AddEllipse(INT x, INT y, INT width, INT height) {
    return AddEllipse(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                  startAngle, sweepAngle);
  }
  // A cardinal spline through the points (tension 0.5), as cubic Béziers.
  Status AddCurve(const Point* points, INT count);
  Status AddCurve(const PointF* points, INT count);
  Status AddPolygon(const Point* points, INT count);
  Status CloseFigure();
  Status StartFigure();
  // Whether (x, y) lies on the outline as the pen would stroke it (its width, joins and caps);
  // the graphics is not needed here and may be null.
  BOOL IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics* graphics = nullptr) const;
  BOOL IsVisible(INT x, INT y, const Graphics* graphics = nullptr) const;
  Status GetLastStatus() const { return status_; }

  // Inside the platform layer: appends the figures to a context's current path.
  void AppendTo(cairo_t* cr) const;

 private:
  Status AddPoints(const std::vector<PointF>& points, bool closed);
  cairo_t* cr_;
  bool figureOpen_ = false;
  Status status_ = Ok;
};

typedef GUID CLSID;

// One image encoder: PNG (the first), JPEG (EncoderQuality 0-100, 75 by default) and BMP.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};
// The count of encoders and the bytes GetImageEncoders needs for them.
Status GetImageEncodersSize(UINT* count, UINT* size);
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

enum EncoderParameterValueType { EncoderParameterValueTypeLong = 4 };
// Internal linkage: every library that includes this has its own copy of the value.
const GUID EncoderQuality{0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};

class Image {
 public:
  // A picture read from a file (PNG, BMP, JPEG, GIF, TIFF: its first frame); on failure the
  // status is FileNotFound or InvalidParameter and the picture has no size.
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE) {
    return new Image(filename, useEmbeddedColorManagement);
  }
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  // Encodes with the encoder `clsid` names (the parameters are the encoder's to read: JPEG takes
  // EncoderQuality) into `bytes`, which stand for a memory stream; `bytes` is left empty on failure.
  Status Save(std::vector<BYTE>* bytes, const CLSID* clsid, const EncoderParameters* params = nullptr) const;
  Status Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters* params = nullptr) const;
  UINT GetWidth() const;
  UINT GetHeight() const;
  Status GetLastStatus() const { return status_; }
  // Inside the platform layer: the pixels (premultiplied ARGB32).
  cairo_surface_t* Surface() const { return surface_; }

 protected:
  Image() = default;
  cairo_surface_t* surface_ = nullptr;
  Status status_ = Ok;
};

// Pixels of 32 bits with alpha, transparent when made.
class Bitmap : public Image {
 public:
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE)
      : Image(filename, useEmbeddedColorManagement) {}
  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
  // An opaque copy of a GDI bitmap's pixels (the palette is not used); null for no bitmap.
  static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
};

// A font family at a size; the family is matched to an installed face (Windows' Chinese faces
// to Noto CJK).
class Font {
 public:
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();
  Status GetLastStatus() const { return Ok; }
  REAL GetSize() const { return size_; }
  INT GetStyle() const { return style_; }
  // Inside the platform layer: the pango font description (the size in device pixels).
  const void* Description() const { return description_; }

 private:
  void* description_;
  REAL size_;
  INT style_;
};

class StringFormat {};

class Graphics {
 public:
  // The bitmap selected into a memory device context; on another context painting does nothing
  // and the status is InvalidParameter.
  explicit Graphics(HDC dc);
  explicit Graphics(Image* image);
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return smoothing_; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return textHint_; }
  // How stretched pictures are sampled: nearest neighbour, else smooth.
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return interpolation_; }

  Status Clear(const Color& color);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
  }
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height); }
  Status FillRectangle(const Brush* brush, const RectF& rect);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
  Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status DrawCurve(const Pen* pen, const Point* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  Status FillPolygon(const Brush* brush, const Point* points, INT count);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);
  Status FillPath(const Brush* brush, const GraphicsPath* path);

  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status ResetTransform();

  // Stretched to width × height at (x, y).
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, INT x, INT y);

  // Laid out in the rectangle's width (wrapping at words; no wrap for a width of 0); a height of 0
  // leaves it unbounded. `length` -1 measures to the terminating zero.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                       const StringFormat* format, RectF* bounds) const;
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                    const StringFormat* format, const Brush* brush);

  Status GetLastStatus() const { return status_; }

 private:
  Status Stroke(const Pen* pen, const GraphicsPath& path);
  Status Fill(const Brush* brush, const GraphicsPath& path);
  bool Ready(const void* tool);
  cairo_t* cr_ = nullptr;
  SmoothingMode smoothing_ = SmoothingModeDefault;
  TextRenderingHint textHint_ = TextRenderingHintSystemDefault;
  InterpolationMode interpolation_ = InterpolationModeDefault;
  mutable Status status_ = Ok;
};

}  // namespace Gdiplus
