// What an application and the presentations it opened share: whether it quit, and the folder that
// holds the copies of the decks it opened.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "Platform/office/PrivateFolder.h"
#include "Platform/ole/DispatchObject.h"

namespace Platform {
namespace office {

struct PowerPointSession {
  std::atomic<bool> quit{false};
  PrivateFolder decks;
};

// The presentations collection of an application.
DispatchObject* CreatePresentations(std::shared_ptr<PowerPointSession> session);

}  // namespace office
}  // namespace Platform
