#include "Tessel/ui/meeting/CTask_ReloadMeet.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

typedef Netlib::TaskImpl<CTask_ReloadMeet, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> Task;

boost::shared_ptr<UI::ReloadContextT<UI::UiData>> ReloadOf(const std::wstring& folder) {
  auto reload = boost::make_shared<UI::ReloadContextT<UI::UiData>>();
  reload->path = folder;
  return reload;
}

}  // namespace

void CTask_ReloadMeet::Start(HWND owner, int meetingId) { (new Task(nullptr, owner, meetingId))->Execute(0); }

bool CTask_ReloadMeet::SaveBufferToFile(const std::wstring& name, const void* data, int length) {
  if (name.empty() || !data || length < 1) return false;
  FILE* file = _wfopen(name.c_str(), L"wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
  return std::fclose(file) == 0 && written;
}

int CTask_ReloadMeet::CountFiles(const std::wstring& folder) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator entry(Platform::WideToUtf8(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_directory(error)) ++count;
  }
  return count;
}

// SendMessage from this thread waits until the window has asked; a window that is gone answers 0.
bool CTask_ReloadMeet::Ask(const wchar_t* key) {
  return ::SendMessageW(owner_, CMeetView::kMsgAskFromTask, reinterpret_cast<WPARAM>(key), 0) == IDOK;
}

void CTask_ReloadMeet::DoComplete() {
  if (!ReloadCache()) ReloadServerContext();
}

bool CTask_ReloadMeet::ReloadCache() {
  const std::wstring cache = MEET::CMeetClient::CacheFolderOf(meetingId_);
  if (cache.empty() || CountFiles(cache) < 1 || !Ask(L"MSGBOX_LOADCACHE")) return false;
  Tessel::Instance()->PostData(owner_, ReloadOf(cache));
  return true;
}

void CTask_ReloadMeet::ReloadServerContext() {
  Tessel* core = Tessel::Instance();
  const std::wstring temp = GetUserDataFolder(core->GetUserId(), L"Temp");
  if (temp.empty()) return;
  const std::wstring id = std::to_wstring(meetingId_);
  const std::wstring folder = temp + L"cloud_context/" + id + L"/";
  const std::wstring archive = temp + L"cloud_context/" + id + L".zip";
  CreateFolderPath(folder.c_str());
  ROOT::LoadMeetContextT<ROOT::RootData> request;
  request.meeting = meetingId_;
  if (!core->RootExecute(request) || request.context.empty()) return;
  if (!SaveBufferToFile(archive, request.context.data(), static_cast<int>(request.context.size()))) return;
  if (!CTools::UnzipFile(archive.c_str(), folder.c_str()) || !Ask(L"MSGBOX_LOADCONTEXT")) return;
  core->PostDataToSelf(ReloadOf(folder));
}
