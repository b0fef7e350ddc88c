#include "Updrift/Stragglers.h"

#include <mutex>
#include <vector>

namespace Updrift {

void KeepForever(std::shared_ptr<void> object) {
  static std::mutex lock;
  // Never destroyed, not even at exit, while the threads may still use what it holds.
  static auto* kept = new std::vector<std::shared_ptr<void>>;
  std::lock_guard<std::mutex> guard(lock);
  kept->push_back(std::move(object));
}

}  // namespace Updrift
