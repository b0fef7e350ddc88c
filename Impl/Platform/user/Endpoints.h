// Inside the window system: windows seen across processes. Each top-level window of this process
// listens on a Unix-domain socket in the user's runtime folder; windows of the user's other
// processes are reached through theirs and appear here as proxy handles.
#pragma once

#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace user {

// An own top-level window becomes reachable; the endpoint's name, empty when it cannot be.
std::string OpenEndpoint(HWND window);
// The endpoint vanishes at once (its listener closes soon after).
void CloseEndpoint(const std::string& endpoint);

struct RemoteWindow {
  std::string endpoint;
  std::wstring className;
  std::wstring title;
};
// Live windows of the user's other processes; endpoints left by dead processes are removed.
std::vector<RemoteWindow> ListRemoteWindows();
// The proxy handle that stands for a remote window here (the same one each time).
HWND ProxyFor(const RemoteWindow& remote);
bool RemoteAlive(const std::string& endpoint);
DWORD EndpointProcess(const std::string& endpoint);

// Both false with the last error set when the message did not arrive or was not handled.
bool RemotePost(const std::string& endpoint, UINT message, WPARAM wParam, LPARAM lParam);
// The caller waits as for a send to another thread: what is sent to it meanwhile is handled.
bool RemoteSend(const std::string& endpoint, HWND proxy, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                DWORD timeoutMs, LRESULT* result);

}  // namespace user
}  // namespace Platform
