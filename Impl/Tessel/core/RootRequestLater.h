// A directory-server request made on an engine worker, so that no window waits for the servers
// (one at a time: each holds a worker while it waits):
// the answer comes back on the thread that asked, from its message loop, once the request is
// done (answered, or given up by every server). Windows may close meanwhile; the answer does not
// need them.
#pragma once

#include <functional>
#include <memory>

#include "Tessel/net/root/RootMessages.h"

namespace RootRequestLater {

// `done` gets whether a server answered, the reply fields then filled in `request`. Called on a
// thread with a message loop (the user-interface thread).
void Execute(std::shared_ptr<ROOT::RootData> request, std::function<void(bool answered)> done);

}  // namespace RootRequestLater
