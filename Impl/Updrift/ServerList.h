// The update server list: an XML document whose root holds the servers (the first element named
// "Server" and every element after it), each with the texts Install, InstallMd5 and UpdateFolder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"
#include "Updrift/UpdateSettings.h"
#include "Updrift/UpdriftServer.h"

namespace Updrift {

enum class ListLoad { kLoaded, kNoServers, kUnsigned };

// Fetches the list at `address` and appends its servers, each reporting to `receiver`. Only an
// https address on the host and port of the installation's [update] server is fetched; anything
// else has no servers, without any request. With `signedOnly` (the list names an installer,
// code the updater runs) the list counts only with a valid signature.
ListLoad LoadServerList(const std::wstring& address, HWND receiver, const UpdateSettings& settings, bool signedOnly,
                        std::vector<std::shared_ptr<CUpdriftServer>>& servers);
// The servers of a list's text; false when it is not XML with a root.
bool ReadServerList(const std::string& text, HWND receiver, const UpdateSettings& settings,
                    std::vector<std::shared_ptr<CUpdriftServer>>& servers);

}  // namespace Updrift
