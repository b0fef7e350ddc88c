#include "Tessel/managers/CTask_StoreMeet.h"

#include <cstdio>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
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

std::wstring CTask_StoreMeet::TempFolder() const {
  return GetUserDataFolder(Tessel::Instance()->GetUserId(), L"Temp");
}

void CTask_StoreMeet::DoComplete() {
  ClearCache();
  SaveContext();
}

void CTask_StoreMeet::ClearCache() {
  const std::wstring cache = TempFolder() + L"cache/" + std::to_wstring(meetingId_) + L"/";
  DeleteFolderContents(cache.c_str(), nullptr, 1);
}

bool CTask_StoreMeet::SaveContext() {
  const std::wstring contexts = TempFolder() + L"local_context/";
  const std::wstring folder = contexts + std::to_wstring(meetingId_) + L"/";
  const std::wstring archive = contexts + std::to_wstring(meetingId_) + L".zip";
  if (!CTools::ZipFolder(folder.c_str(), archive.c_str())) return false;
  ROOT::StoreMeetContextT<ROOT::RootData> request;
  request.meeting = meetingId_;
  if (!ReadWhole(archive, request.context)) return false;
  return Tessel::Instance()->RootExecute(request) != FALSE;
}
