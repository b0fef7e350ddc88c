// What an application and the presentations it opened share: whether it quit, the folder that
// holds the copies of the decks it opened, and the name its office runs go by. An embedded
// presentation has a session of its own, which never quits.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/office/PrivateFolder.h"
#include "Platform/ole/DispatchObject.h"

namespace Platform {
namespace office {

class OpenDeck;

struct PowerPointSession {
  std::atomic<bool> quit{false};
  PrivateFolder decks;
  std::atomic<int> opened{0};
  // The decks opened in it, whose shows end when the application quits.
  std::mutex lock;
  std::vector<std::weak_ptr<OpenDeck>> open;

  // Ended when the application quits, and known by the application's executable name.
  RunOwner Runs() const { return {this, kPowerPointProcess}; }
};

// The presentations collection of an application.
DispatchObject* CreatePresentations(std::shared_ptr<PowerPointSession> session);

}  // namespace office
}  // namespace Platform
