// What the messenger manager's event and reply handlers share: database work that logs its own
// failure under the handler's name so the rest of an event is still handled, the OLE dates of the
// records as seconds, and the entry address of a user's messenger server.
#pragma once

#include <exception>
#include <string>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/user/UserTypes.h"

namespace SmartData {
class IData;
}

namespace MsgrEvents {

// Runs `work`; a database error is logged as "Error %s" under `method` and reported as false.
template <class Work>
bool Guarded(const wchar_t* method, Work work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    CLogHelper::Log(1, method, L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
    return false;
  }
}

// The address of the first stored "MSGR" entry of that server, empty when none.
std::wstring MsgrEntryOf(int serverId);
// Fills an empty entry address from the stored entries of the user's messenger server.
void FillEntryAddress(std::wstring& entryAddr, int serverId);
// Hands the event to the window: its result, and in `handled` whether it took it. With no window
// the event counts as taken and nothing is done with it.
LRESULT HandTo(HWND window, SmartData::IData* data, BOOL& handled);

}  // namespace MsgrEvents
