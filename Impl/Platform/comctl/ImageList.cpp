#include <mutex>
#include <set>

#include "Platform/comctl/CommCtrl.h"

struct HIMAGELIST__ {
  int cx;
  int cy;
  int count;
};

namespace {

std::mutex g_lock;
std::set<HIMAGELIST> g_lists;

HIMAGELIST__* Find(HIMAGELIST list) { return g_lists.count(list) ? list : nullptr; }

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST list = new HIMAGELIST__{cx, cy, 0};
  g_lists.insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!Find(list)) return FALSE;
  g_lists.erase(list);
  delete list;
  return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF) {
  BITMAP info{};
  if (!GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info)) return -1;
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  if (!found || info.bmWidth < found->cx || info.bmHeight < found->cy) return -1;
  const int first = found->count;
  found->count += info.bmWidth / found->cx;
  return first;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  return found ? found->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  if (!found || !cx || !cy) return FALSE;
  *cx = found->cx;
  *cy = found->cy;
  return TRUE;
}
