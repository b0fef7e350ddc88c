#include "Tessel/core/RootServerList.h"

#include <cstdio>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LogHelper.h"
#include "Common/Process.h"
#include "Common/TextUtil.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootClientSocket.h"

BOOL RootServerList::Init(const std::wstring& domain) {
  const std::wstring loginDomain = domain.empty() ? GetDomainList()->GetDefault() : domain;
  std::vector<Entry> entries;
  for (int n = 0;; ++n) {
    const std::wstring key = L"root_" + std::to_wstring(n);
    std::wstring value = GetAppConfig()->GetString(L"domain", key.c_str());
    if (value.empty()) break;
    if (!loginDomain.empty()) ReplaceAll(value, L"%domain%", loginDomain);
    Entry entry;
    if (!NetHelper::ParseAddressW(value.c_str(), &entry.address)) continue;
    CLogHelper::Log(8, L"Tessel::InitRootAddr()", L"root= %s ", entry.address.ToString().c_str());
    entries.push_back(entry);
  }
  std::lock_guard<std::mutex> guard(lock_);
  entries_.swap(entries);
  ++generation_;
  return TRUE;
}

BOOL RootServerList::Execute(ROOT::RootData& request, int ownUserId) {
  std::vector<Entry> entries;
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    entries = entries_;
    generation = generation_;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // Read again before each try: other requests of this login count failures meanwhile.
    if (Failures(generation, i, entries[i].failures) > kMaxFailures) continue;
    if (ROOT::ExecuteRequest(entries[i].address, request, request) == 0) return TRUE;
    CountFailure(generation, i);
    const std::string address = entries[i].address.ToString();
    CLogHelper::Log(8, L"Tessel::RootExecute()", L"Failed【%ls】【%s】", request.GetName(),
                    address.c_str());
    char tag[64];
    std::snprintf(tag, sizeof tag, "root-execute-u%d-n%d", ownUserId,
                  static_cast<int16_t>(request.GetType()));
    RunCheckServerScript(tag, address.c_str());
  }
  return FALSE;
}

std::vector<RootServerList::Entry> RootServerList::Entries() const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_;
}

uint16_t RootServerList::Failures(unsigned generation, size_t index, uint16_t fallback) const {
  std::lock_guard<std::mutex> guard(lock_);
  if (generation != generation_) return fallback;
  return entries_[index].failures;
}

void RootServerList::CountFailure(unsigned generation, size_t index) {
  std::lock_guard<std::mutex> guard(lock_);
  if (generation == generation_ && entries_[index].failures < 0xFFFF) ++entries_[index].failures;
}
