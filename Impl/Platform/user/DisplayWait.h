// Inside the window system: the queue wait of the display's thread.
#pragma once

#include <memory>

#include "Platform/user/QueueWait.h"

namespace Platform {
namespace user {

// Waits in GLib's default main context; made and used on the display's thread.
std::unique_ptr<QueueWait> MakeDisplayQueueWait();

}  // namespace user
}  // namespace Platform
