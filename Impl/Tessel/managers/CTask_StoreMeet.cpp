#include "Tessel/managers/CTask_StoreMeet.h"

#include <cstdio>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef Netlib::TaskImpl<CTask_StoreMeet, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> StoreTask;

bool ReadWhole(const std::wstring& path, std::vector<uint8_t>& bytes) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  bool ok = size >= 1;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

}  // namespace

void CTask_StoreMeet::Start(int meetingId, int delaySeconds) {
  (new StoreTask(nullptr, meetingId))->Execute(delaySeconds);
}

std::wstring CTask_StoreMeet::ContextFolder(int meetingId) {
  const std::wstring temp = GetUserDataFolder(Tessel::Instance()->GetUserId(), L"Temp");
  return temp.empty() ? temp : temp + L"local_context/" + std::to_wstring(meetingId) + L"/";
}

void CTask_StoreMeet::DoComplete() {
  ClearCache();
  SaveContext();
}

void CTask_StoreMeet::ClearCache() {
  const std::wstring cache = MEET::CMeetClient::CacheFolderOf(meetingId_);
  if (!cache.empty()) DeleteFolderContents(cache.c_str(), nullptr, 1);
}

bool CTask_StoreMeet::SaveContext() {
  const std::wstring folder = ContextFolder(meetingId_);
  if (folder.empty()) return false;
  // "local_context/<id>.zip" beside the folder.
  const std::wstring archive = folder.substr(0, folder.size() - 1) + L".zip";
  if (!CTools::ZipFolder(folder.c_str(), archive.c_str())) return false;
  ROOT::StoreMeetContextT<ROOT::RootData> request;
  request.meeting = meetingId_;
  if (!ReadWhole(archive, request.context)) return false;
  return Tessel::Instance()->RootExecute(request) != FALSE;
}
