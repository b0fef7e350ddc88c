// What other programs hand to the running client with WM_COPYDATA. The window layer delivers it
// only from programs of the same user.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/TesselCommands.h"
#include "Tessel/core/events/UiEvents.h"

namespace {

// The NUL-terminated strings of the buffer; false when the last one runs past its end.
bool SplitStrings(const char* bytes, DWORD length, std::vector<std::string>& strings) {
  DWORD start = 0;
  for (DWORD i = 0; i < length; ++i) {
    if (bytes[i] != '\0') continue;
    strings.emplace_back(bytes + start, i - start);
    start = i + 1;
  }
  return start == length && !strings.empty();
}

// The command first, then keys and values; a key without a value behind it is dropped.
boost::shared_ptr<UI::UrlCommandT<UI::UiData>> ParseUrlCommand(const COPYDATASTRUCT& copy) {
  std::vector<std::string> strings;
  if (!copy.lpData || !SplitStrings(static_cast<const char*>(copy.lpData), copy.cbData, strings)) return nullptr;
  auto command = boost::make_shared<UI::UrlCommandT<UI::UiData>>();
  command->command = Platform::Utf8ToWide(strings[0]);
  for (size_t i = 1; i + 1 < strings.size(); i += 2) {
    UI::UrlCommandParamT<SmartData::IData> param;
    param.name = Platform::Utf8ToWide(strings[i]);
    param.value = Platform::Utf8ToWide(strings[i + 1]);
    command->params.push_back(param);
  }
  return command;
}

}  // namespace

void Tessel::OnCopyData(const COPYDATASTRUCT* copy) {
  if (!copy) return;
  if (copy->dwData == kCopyUpdaterExit) {
    PostMessageW(m_hWnd, kMsgExit, 0, 0);
    return;
  }
  if (copy->dwData != kCopyUrlCommand) return;
  // Data that is not a list of terminated strings within its length is not a loader's command.
  auto command = ParseUrlCommand(*copy);
  if (!command) return;
  TesselCommands::DropOrigin(*command);
  PostDataToSelf(command);
}
