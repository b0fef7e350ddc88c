#include "Tessel/ui/meeting/CTask_GetClassInfo.h"

#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <cstring>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/Download.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/QRMeetingLib/Quarne_Meeting_API.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

typedef Netlib::TaskImpl<CTask_GetClassInfo, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> Task;

std::wstring Attribute(const TiXmlElement& row, const char* name) {
  const char* value = row.Attribute(name);
  return value ? Platform::Utf8ToWide(value) : std::wstring();
}

// Both parts present, one after the other; empty otherwise.
std::wstring Joined(const TiXmlElement& row, const char* first, const char* second) {
  const std::wstring a = Attribute(row, first), b = Attribute(row, second);
  return a.empty() || b.empty() ? std::wstring() : a + b;
}

bool IsWebAddress(const std::wstring& url) {
  return SameTextNoCase(url.substr(0, 7), L"http://") || SameTextNoCase(url.substr(0, 8), L"https://");
}

// The extension the picture's first bytes call for; null for anything the pages cannot show.
const wchar_t* PictureExtension(const char* body, DWORD length) {
  const auto starts = [&](const char* magic, size_t size) { return length >= size && std::memcmp(body, magic, size) == 0; };
  if (starts("\x89PNG\r\n\x1a\n", 8)) return L"png";
  if (starts("\xFF\xD8\xFF", 3)) return L"jpg";
  if (starts("BM", 2)) return L"bmp";
  return nullptr;
}

// A user id is a whole number of 1 or more; anything else is an account.
int UserIdOf(const std::wstring& text) {
  wchar_t* end = nullptr;
  const long id = std::wcstol(text.c_str(), &end, 10);
  return !text.empty() && *end == L'\0' && id >= 1 && id < 0x7FFFFFFF ? static_cast<int>(id) : 0;
}

}  // namespace

void CTask_GetClassInfo::Start(HWND owner, int meetingId, const std::wstring& teacher) {
  (new Task(nullptr, owner, meetingId, teacher))->Execute(0);
}

bool CTask_GetClassInfo::ParseClassInfo(const std::string& xml, int meetingId, ClassInfo& info) {
  TiXmlDocument document;
  ParseUtf8Text(document, xml);
  const TiXmlElement* root = document.RootElement();
  if (document.Error() || !root || std::strcmp(root->Value(), "root") != 0) return false;
  const TiXmlElement* row = root->FirstChildElement("row");
  int id = 0;
  if (!row || row->QueryIntAttribute("meet_id", &id) != TIXML_SUCCESS || id != meetingId) return false;
  info.meet_id = id;
  info.class_title = Attribute(*row, "class_title");
  info.class_descp = Attribute(*row, "class_descp");
  info.start_time = Attribute(*row, "start_time");
  int duration = 0;
  if (row->QueryIntAttribute("duration", &duration) == TIXML_SUCCESS) info.duration = duration;
  info.bigcoursetypename = Attribute(*row, "bigcoursetypename");
  info.smallcoursetypename = Attribute(*row, "smallcoursetypename");
  info.lesson_cover = Joined(*row, "lesson_web_path", "lesson_cover");
  info.teacher_name = Attribute(*row, "realname");
  if (info.teacher_name.empty()) info.teacher_name = Attribute(*row, "fullname");
  if (!info.teacher_name.empty()) info.teacher_picture = Joined(*row, "web_path", "origin_head_pic_path");
  return true;
}

void CTask_GetClassInfo::LookUpTeacher(const std::wstring& teacher, ClassInfo& info) {
  Tessel* core = Tessel::Instance();
  int userId = UserIdOf(teacher);
  std::wstring account, preferred, full;
  if (userId) {
    ROOT::GetUser3T<ROOT::RootData> user;
    user.user_id = userId;
    if (!core->RootExecute(user) || user.user_id < 1) return;
    account = user.email;
    preferred = user.realname;
    full = user.fullname;
  } else {
    ROOT::FindUser3T<ROOT::RootData> user;
    user.email = teacher;
    if (!core->RootExecute(user) || user.user_id < 1) return;
    userId = user.user_id;
    account = teacher;
    preferred = user.realname;
    full = user.fullname;
  }
  info.teacher_name = preferred.empty() ? full : preferred;
  std::wstring picture = GetAppConfig()->GetString(L"im", L"user_head");
  if (picture.empty()) return;
  // Another user's picture: the address gets no secrets of the own login.
  CTools::ExpandUrl(picture, userId, account.c_str(), false);
  info.teacher_picture = picture + L"&size=60&type=1";
}

std::wstring CTask_GetClassInfo::FetchPicture(const std::wstring& url, const std::wstring& folder, const wchar_t* name) {
  if (!IsWebAddress(url) || folder.empty() || CreateFolderPath(folder.c_str()) != 1) return std::wstring();
  const std::wstring staging = folder + name + L".picture";
  const wchar_t* extension = nullptr;
  const auto accept = [&](const char* body, DWORD length) {
    extension = PictureExtension(body, length);
    return extension != nullptr;
  };
  if (!DownloadToFile(url.c_str(), staging.c_str(), accept)) return std::wstring();
  const std::wstring path = folder + name + L"." + extension;
  if (MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return path;
  DeleteFileW(staging.c_str());
  return std::wstring();
}

void CTask_GetClassInfo::DoComplete() {
  const std::wstring address = GetAppConfig()->GetString(L"url", L"meet_api");
  if (address.empty()) return;
  char* text = nullptr;
  Quarne_Meeting_API service(address.c_str());
  if (service.GetInfo(Tessel::Instance()->GetUserId(), meetingId_, &text) != 0 || !text) return;
  auto info = boost::make_shared<ClassInfo>();
  const bool parsed = ParseClassInfo(text, meetingId_, *info);
  service.FreeData(text);
  if (!parsed) {
    CLogHelper::Log(2, L"CTask_GetClassInfo::DoComplete()", L"No class information for meet[%d]", meetingId_);
    return;
  }
  if (info->teacher_name.empty() && !teacher_.empty()) LookUpTeacher(teacher_, *info);
  const std::wstring pictures = MEET::CMeetClient::CacheFolderOf(meetingId_);
  const std::wstring folder = pictures.empty() ? pictures : pictures + L"pictures/";
  info->lesson_cover = FetchPicture(info->lesson_cover, folder, L"cover");
  info->teacher_picture = FetchPicture(info->teacher_picture, folder, L"teacher");
  Tessel::Instance()->PostData(owner_, info);
}
