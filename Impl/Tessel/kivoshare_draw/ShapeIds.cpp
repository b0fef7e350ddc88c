#include "Tessel/kivoshare_draw/ShapeIds.h"

#include <algorithm>
#include <mutex>

#include "Platform/kernel/Clock.h"

namespace DRAW_SHAPE {
namespace {

std::mutex g_lock;
ULONG g_last = 0;
bool g_any = false;

}  // namespace

ULONG reserve_shape_ids(ULONG count) {
  std::lock_guard<std::mutex> guard(g_lock);
  const ULONG tick = GetTickCount();
  const ULONG base = g_any ? std::max(tick, g_last + 1) : tick;
  g_last = base + count;
  g_any = true;
  return base;
}

ULONG next_shape_id() { return reserve_shape_ids(0); }

}  // namespace DRAW_SHAPE
