#include "Common/WindowEdges.h"

#include "Platform/user/Messages.h"

int EdgeHitCode(const RECT& client, POINT point, int band) {
  const bool left = point.x < client.left + band, right = point.x >= client.right - band;
  const bool top = point.y < client.top + band, bottom = point.y >= client.bottom - band;
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return HTCLIENT;
}
