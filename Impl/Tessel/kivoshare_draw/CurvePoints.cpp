#include "Tessel/kivoshare_draw/CurvePoints.h"

#include <cmath>

namespace DRAW_SHAPE {
namespace {

const float kTwoPiF = 6.2831855f;
const double kPi = 3.14159265358979323846;
const double kHalfPiF = 1.5707963705062866;

LONG Trunc(double v) { return static_cast<LONG>(std::trunc(v)); }

// One period over `length` pixels along the main axis; `offset` across it is mid - f·half.
void Wave(bool cosine, int from, int length, int mid, int half, bool vertical, std::vector<POINT>& out) {
  auto point = [&](int j) {
    const float angle = kTwoPiF * static_cast<float>(j) / static_cast<float>(length);
    const float f = cosine ? std::cos(angle) : std::sin(angle);
    const LONG across = Trunc(static_cast<float>(mid) - f * static_cast<float>(half));
    out.push_back(vertical ? POINT{across, from + j} : POINT{from + j, across});
  };
  int j = 2;
  point(j);
  while (j + 2 < length) {
    j += 2;
    point(j);
  }
}

// The central tangent branch along the main axis from `start` to `end`, centred in the box, its
// values across taken from `base` + half ± g.
void Tangent(bool mirrored, int start, int end, int length, int base, int half, bool vertical, std::vector<POINT>& out) {
  auto angle_at = [&](int c) { return kPi * static_cast<double>(c - start - length / 2) / length; };
  auto g = [&](int c) { return std::tan(angle_at(c)) * length / kPi / 2; };
  auto add = [&](int c, double value) {
    const LONG across = Trunc(mirrored ? base + half + value : base + half - value);
    out.push_back(vertical ? POINT{across, c} : POINT{c, across});
  };
  int c = start + 2;
  double value = 0;
  for (; c <= end; c += 2) {
    value = g(c);
    if (std::fabs(value) <= half) break;
  }
  add(c, value);
  for (c += 2; c <= end; c += 2) {
    value = g(c);
    if (std::fabs(value) > half || angle_at(c) > kHalfPiF) break;
    add(c, value);
  }
}

void Exponential(bool fromRight, int x1, int y1, int x2, int y2, int w, int h, std::vector<POINT>& out) {
  const double k = h / std::exp(static_cast<double>(w / 50));
  for (int m = 2;; m += 2) {
    const LONG y = Trunc(y2 - k * std::exp((m - 2) / 50.0));
    if (m > 2 && (m > w || y < y1)) break;
    out.push_back(POINT{fromRight ? x2 - m : x1 + m, y});
  }
}

void Logarithm(bool falling, int x1, int y1, int y2, int w, int h, std::vector<POINT>& out) {
  const double k = h / std::log10(10.0 * w);
  out.push_back(POINT{x1 + 1, falling ? y1 : y2});
  if (w < 2) return;
  for (int m = 2; m <= w; m += 2) {
    const double v = std::log10(10.0 * m) * k;
    out.push_back(POINT{x1 + m, Trunc(falling ? y1 + v : y2 - v)});
  }
}

void Parabola(int x1, int y2, int w, int h, std::vector<POINT>& out) {
  const int half = w / 2;
  const double e = 4.0 * h / (static_cast<double>(w) * w);
  out.push_back(POINT{x1, Trunc(y2 - e * half * half)});
  if (w < 2) return;
  for (int j = 1; j <= w / 2; ++j) {
    const double t = 2 * j - half;
    out.push_back(POINT{x1 + 2 * j, Trunc(y2 - e * t * t)});
  }
}

bool KnownKind(int kind) { return (kind >= 1 && kind <= 8) || (kind >= 16 && kind <= 19) || kind == 32; }

}  // namespace

void make_curve_points(int kind, int x1, int y1, int x2, int y2, std::vector<POINT>& points) {
  if (!KnownKind(kind)) return;
  points.clear();
  if (x1 == x2 || y1 == y2) return;
  const int w = x2 - x1, h = y2 - y1;
  switch (kind) {
    case 1:
    case 2: Wave(kind == 2, x1, w, y1 + h / 2, h / 2, false, points); break;
    case 5:
    case 6: Wave(kind == 6, y1, h, x1 + w / 2, w / 2, true, points); break;
    case 3:
    case 4: Tangent(kind == 4, x1, x2, w, y1, h / 2, false, points); break;
    case 7:
    case 8: Tangent(kind == 8, y1, y2, h, x1, w / 2, true, points); break;
    case 16:
    case 17: Exponential(kind == 17, x1, y1, x2, y2, w, h, points); break;
    case 18:
    case 19: Logarithm(kind == 19, x1, y1, y2, w, h, points); break;
    case 32: Parabola(x1, y2, w, h, points); break;
  }
}

}  // namespace DRAW_SHAPE
