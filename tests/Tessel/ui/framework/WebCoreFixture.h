// A running core for the web tests: its hidden window, a frame that records the UrlCommand events
// the core offers on, and the system's web origin configured as the loopback server's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../core/RecordingFrame.h"
#include "Tessel/core/Tessel.h"

namespace WebCoreTest {

struct Command {
  std::wstring command;
  std::vector<std::pair<std::wstring, std::wstring>> params;
  bool operator==(const Command& other) const { return command == other.command && params == other.params; }
};

class WebCore {
 public:
  // `systemOrigin` becomes the origin of a URL template in the configuration.
  explicit WebCore(const std::wstring& systemOrigin);
  ~WebCore();

  std::vector<Command> Commands() const;
  // Dispatches what the thread's queue holds.
  static void Pump();

  Tessel* core = Tessel::Instance();

 private:
  HWND window_ = nullptr;
  std::unique_ptr<CoreTest::RecordingFrame> frame_;
};

}  // namespace WebCoreTest
