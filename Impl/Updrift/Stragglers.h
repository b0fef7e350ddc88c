// Worker objects whose thread did not end when it was asked to: threads are never killed, so such
// an object is kept for the rest of the process, never freed under its running thread.
#pragma once

#include <memory>

namespace Updrift {

void KeepForever(std::shared_ptr<void> object);

}  // namespace Updrift
