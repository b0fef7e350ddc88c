#include "Platform/user/DialogTemplate.h"

#include <map>
#include <mutex>

#include "Platform/user/Window.h"

namespace Platform {
namespace {

std::mutex g_lock;
std::map<int, const DialogTemplate*> g_tables;

}  // namespace

bool RegisterDialogTemplate(int id, const DialogTemplate* table) {
  std::lock_guard<std::mutex> guard(g_lock);
  return table && g_tables.emplace(id, table).second;
}

const DialogTemplate* FindDialogTemplate(int id) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_tables.find(id);
  return found == g_tables.end() ? nullptr : found->second;
}

// The cell of the dialog fonts at 96 dots per inch: 6 x 13 for 8 points, in proportion otherwise.
SIZE DialogBaseUnits(const DialogTemplate& table) {
  const int points = table.pointSize > 0 ? table.pointSize : 8;
  return SIZE{(6 * points + 4) / 8, (13 * points + 4) / 8};
}

}  // namespace Platform
