// Directory requests made for the user-interface thread but not on it: they run one after
// another on a thread of their own. Not on the engine's workers either, since a request waits for
// completions that only those workers carry out: requests holding every worker would wait for
// ever.
#pragma once

#include <cstddef>
#include <functional>

namespace DirectoryQueue {

// At most this many jobs wait; a flood beyond it is dropped.
constexpr size_t kMaxJobs = 256;

// Runs the job after those before it; false, the job dropped, when the queue is full.
bool Post(std::function<void()> job);

}  // namespace DirectoryQueue
