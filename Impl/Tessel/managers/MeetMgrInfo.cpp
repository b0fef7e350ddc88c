// Creating meetings and fetching what joining one needs, both at the directory servers.
#include <ctime>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include <tinyxml.h>
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/meeting/MeetConnectInfo.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

typedef ROOT::NewMeetingT<ROOT::RootData> NewMeeting;
typedef ROOT::GetMeetingT<ROOT::RootData> GetMeeting;

const int kPrivateMeeting = 17;
const int kClassMeeting = 1;

std::vector<std::wstring> SplitList(const std::wstring& list) {
  std::vector<std::wstring> entries;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t bar = list.find(L'|', start);
    const size_t end = bar == std::wstring::npos ? list.size() : bar;
    entries.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

bool Holds(const std::wstring& list, const std::wstring& ownId, const std::wstring& ownAccount) {
  if (list.empty()) return false;
  for (const std::wstring& entry : SplitList(LowerText(list))) {
    if (entry == ownId || entry == ownAccount) return true;
  }
  return false;
}

std::wstring Setting(const wchar_t* section, const wchar_t* key) { return GetAppConfig()->GetString(section, key); }

void Notify(const std::wstring& text) { MsgrMgr::Instance()->ShowNotify(text, 3); }

// The entry text of the first meeting server; empty when there is none.
std::wstring LocalEntryText() {
  const std::vector<DB::tEntry> entries = CommonMgr::Instance()->funcDB_GetEntrysByType(L"MMCU");
  if (entries.empty()) return std::wstring();
  const DB::tEntry& entry = entries.front();
  CLogHelper::Log(1, L"MeetMgr::funcRoot_NewMeeting()", L"MMCU:%hs", entry.entry_addr.ToString().c_str());
  auto* element = new TiXmlElement("Entry");
  element->SetAttribute("server_id", entry.server_id);
  const std::wstring fileServer = Setting(L"config", L"filesvr");
  if (!fileServer.empty()) element->SetAttribute("ftp_addr", (Platform::WideToUtf8(fileServer) + ":21").c_str());
  TiXmlDocument document;
  auto* root = new TiXmlElement("R");
  root->LinkEndChild(element);
  document.LinkEndChild(root);
  return Platform::Utf8ToWide(CTools::XmlToString(document));
}

// "host:port" of an address attribute, resolved to IPv4; empty when missing or unresolvable.
std::wstring AddressAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  Netlib::SocketAddress address;
  if (!text || !*text || !NetHelper::ParseAddress(text, &address)) return std::wstring();
  return Platform::Utf8ToWide(address.ToString());
}

std::wstring TextAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text ? Platform::Utf8ToWide(text) : std::wstring();
}

std::wstring EntryAddress(const std::vector<DB::tEntry>& entries) {
  return entries.empty() ? std::wstring() : Platform::Utf8ToWide(entries.front().entry_addr.ToString());
}

// The addresses of the meeting server the directory named by id, from the local entries.
bool AddressesOfServer(MeetMgr::MeetInfo& info, int serverId) {
  CommonMgr* common = CommonMgr::Instance();
  info.svrid = serverId;
  if (info.kind != kPrivateMeeting) {
    info.mcu_addr = EntryAddress(common->funcDB_FindEntryBySvr(serverId, L"CMCU"));
    return !info.mcu_addr.empty();
  }
  info.mcu_addr = EntryAddress(common->funcDB_FindEntryBySvr(serverId, L"MMCU"));
  if (info.mcu_addr.empty()) return false;
  const std::wstring audio = EntryAddress(common->funcDB_FindEntryBySvr(serverId, L"MAUD"));
  const std::wstring video = EntryAddress(common->funcDB_FindEntryBySvr(serverId, L"MVDO"));
  if (!audio.empty()) info.audio_addr = audio;
  if (!video.empty()) info.video_addr = video;
  return true;
}

// Reads the servers of the meeting from its entry text, or from the local entries when the text
// is not XML.
bool ReadServers(MeetMgr::MeetInfo& info, const std::wstring& entryText) {
  info.svrid = 0;
  info.auth_url.clear();
  TiXmlDocument document;
  document.Parse(Platform::WideToUtf8(entryText).c_str(), nullptr, TIXML_ENCODING_UTF8);
  int serverId = 0;
  std::wstring mcu, audio, video, cast;
  if (document.Error()) {
    const std::vector<DB::tEntry> entries =
        CommonMgr::Instance()->funcDB_GetEntrysByType(info.kind == kPrivateMeeting ? L"MMCU" : L"CMCU");
    if (entries.empty()) return false;
    serverId = entries.front().server_id;
    mcu = EntryAddress(entries);
    CLogHelper::Log(1, L"MeetMgr::funcMeet_InitMeetInfo()", L"MCU:%ls", mcu.c_str());
  } else if (const TiXmlElement* root = document.RootElement()) {
    if (const TiXmlElement* entry = root->FirstChildElement()) {
      if (const char* id = entry->Attribute("server_id")) serverId = std::atoi(id);
      mcu = AddressAttribute(*entry, "mcu_addr");
      audio = AddressAttribute(*entry, "audio_addr");
      video = AddressAttribute(*entry, "video_addr");
      cast = AddressAttribute(*entry, "cast_addr");
      info.auth_url = TextAttribute(*entry, "auth_url");
      info.file_server = TextAttribute(*entry, "file_server");
      info.class_url = TextAttribute(*entry, "class_url");
    }
  }
  if (serverId != 0) {
    if (!AddressesOfServer(info, serverId)) return false;
  } else {
    if (mcu.empty() || audio.empty() || video.empty()) return false;
    info.mcu_addr = mcu;
    info.audio_addr = audio;
    info.video_addr = video;
  }
  if (!cast.empty()) info.cast_addr = cast;
  CLogHelper::Log(1, L"MeetMgr::funcMeet_InitMeetInfo()", L"MCU:%ls", info.mcu_addr.c_str());
  CLogHelper::Log(1, L"MeetMgr::funcMeet_InitMeetInfo()", L"Audio:%ls", info.audio_addr.c_str());
  CLogHelper::Log(1, L"MeetMgr::funcMeet_InitMeetInfo()", L"Video:%ls", info.video_addr.c_str());
  return true;
}

void ApplyPages(MeetMgr::MeetInfo& info) {
  if (info.kind == kClassMeeting) return;
  if (!info.auth_url.empty()) info.auth_url = Setting(L"ws", L"ws_1");
  if (info.class_url.empty()) {
    info.class_url = Setting(L"conf", L"default");
    return;
  }
  CTools::ExpandUrl(info.class_url);
  ReplaceAll(info.class_url, L"%meetid%", std::to_wstring(info.meet_id));
}

void RecordRecent(const MeetMgr::MeetInfo& info) {
  DB::tMeeting row;
  row.meet_id = info.meet_id;
  const bool stored = LocalDB::Instance().Find(row);
  if (!stored && info.kind == kPrivateMeeting) return;
  row.meet_name = info.name;
  row.join_time = static_cast<__time64_t>(std::time(nullptr));
  row.duration = 0;
  if (stored) {
    LocalDB::Instance().Update(row);
  } else {
    LocalDB::Instance().Insert(row);
  }
}

}  // namespace

int MeetMgr::funcRoot_NewMeeting(const wchar_t* name, int16_t kind, const wchar_t* creator, int number1, int number2) {
  NewMeeting request;
  request.name = name ? name : L"";
  request.kind = kind;
  request.creator = creator ? creator : L"";
  request.number1 = number1;
  request.number2 = number2;
  request.server_entry = Setting(L"meet", L"meetsvr");
  if (request.server_entry.empty()) request.server_entry = LocalEntryText();
  if (request.server_entry.empty()) return 0;
  if (!Tessel::Instance()->RootExecute(request)) return 0;
  return request.meet_id;
}

bool MeetMgr::funcRoot_GetMeetingMade(int meetingId, Made& made) {
  GetMeeting meeting;
  meeting.meet_id = meetingId;
  if (!Tessel::Instance()->RootExecute(meeting) || meeting.result <= 0) return false;
  made.name = meeting.name;
  made.kind = meeting.kind;
  made.creator = meeting.masters.empty() ? std::wstring() : SplitList(meeting.masters).front();
  return true;
}

MeetMgr::Role MeetMgr::DecideRole(const std::wstring& masters, const std::wstring& members, int kind,
                                  const std::wstring& ownId, const std::wstring& ownAccount, int userType) {
  Role decided;
  if (Holds(members, ownId, ownAccount)) decided.role = 1;
  if (kind == kClassMeeting) decided.role = 2;
  if (userType == 1) decided.role = 2;
  if (masters.empty()) return decided;
  const std::vector<std::wstring> entries = SplitList(LowerText(masters));
  const std::wstring account = LowerText(ownAccount);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == ownId || entries[i] == account) decided.role = i == 0 ? 3 : 2;
  }
  decided.master = entries.front();
  return decided;
}

bool MeetMgr::IsDenied(const std::wstring& denied, const std::wstring& ownId, const std::wstring& ownAccount) {
  return Holds(denied, ownId, ownAccount);
}

bool MeetMgr::funcMeet_InitMeetInfo(MeetInfo& info) {
  GetMeeting meeting;
  meeting.meet_id = info.meet_id;
  if (!Tessel::Instance()->RootExecute(meeting)) return false;
  CLogHelper::Log(1, L"MeetMgr::funcMeet_InitMeetInfo()", L"--GET ROOT MEETINFO - result:%d--", meeting.result);
  const CLanguageTable& texts = GetLanguageTable();
  if (meeting.result == 0) {
    Notify(texts.GetText(L"ERROR_GETMEET_FAILED"));
    return false;
  }
  if (meeting.result < 0) {
    Notify(texts.GetText(L"ERROR_JOINMEET_DENIED"));
    return false;
  }
  info.name = meeting.name;
  info.kind = meeting.kind;
  info.number = meeting.number2;

  const Tessel* core = Tessel::Instance();
  const std::wstring ownId = std::to_wstring(core->GetUserId());
  const std::wstring& ownAccount = core->GetAccount();
  if (IsDenied(meeting.denied, ownId, ownAccount)) {
    Notify(Replaced(texts.GetText(L"ERROR_JOINMEET_DENIED"), L"%MEETID%", std::to_wstring(info.meet_id)));
    return false;
  }
  const Role role = DecideRole(meeting.masters, meeting.members, info.kind, ownId, ownAccount, core->GetRoles());
  info.role = role.role;
  if (!meeting.masters.empty()) info.master = role.master;

  if (!ReadServers(info, meeting.server_entry)) return false;
  ApplyPages(info);
  RecordRecent(info);
  return true;
}

bool MeetMgr::GetMeetInfo(MeetConnectInfo& connect) {
  MeetInfo info;
  info.meet_id = static_cast<int>(connect.meetId);
  if (!InitForJoin(info)) return false;
  connect.meetId = static_cast<uint32_t>(info.meet_id);
  connect.meetKind = static_cast<uint32_t>(info.kind);
  connect.meetValue = static_cast<uint32_t>(info.number);
  connect.role = static_cast<uint32_t>(info.role);
  connect.meetNumber = static_cast<uint32_t>(info.number4);
  connect.meetName = info.name;
  connect.text2 = info.text2;
  connect.text3.clear();
  connect.classUrl = info.class_url;
  connect.fileServer = info.file_server;
  connect.serverId = static_cast<uint32_t>(info.svrid);
  connect.authUrl = info.auth_url;
  connect.masterAccount = info.master;
  NetHelper::ParseAddressW(info.mcu_addr.c_str(), &connect.mcuEndpoint);
  NetHelper::ParseAddressW(info.audio_addr.c_str(), &connect.audioEndpoint);
  NetHelper::ParseAddressW(info.video_addr.c_str(), &connect.videoEndpoint);
  NetHelper::ParseAddressW(info.cast_addr.c_str(), &connect.castEndpoint);
  return true;
}
