#include "Tessel/ui/meeting/MeetPage_StartPage.h"

#include <ctime>

#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetRoles.h"

using htmlayout::dom::element;

namespace {

const wchar_t kStartTimePattern[] = L"%d-%d-%dT%d:%d:%d";

// A picture of the page is a file the task fetched into the user's folder; a network address is
// never handed to the engine.
bool IsLocalPicture(const std::wstring& path) {
  return !path.empty() && path.find(L"://") == std::wstring::npos && GetFileLength(path.c_str()) > 0;
}

std::wstring Description(const std::wstring& text) {
  if (text.size() <= CMeetPage_StartPage::kLongestDescription) return text;
  return text.substr(0, CMeetPage_StartPage::kShownDescription) + L"...";
}

std::wstring Subject(const UI::ClassInfoT<UI::UiData>& info) {
  if (info.bigcoursetypename.empty()) return info.smallcoursetypename;
  return info.bigcoursetypename + L" " + info.smallcoursetypename;
}

std::wstring TimeLine(const UI::ClassInfoT<UI::UiData>& info) {
  __time64_t start = CTools::ParseTime(info.start_time.c_str(), kStartTimePattern);
  if (start <= 0) start = static_cast<__time64_t>(std::time(nullptr));
  std::wstring text = GetLanguageTable().GetText(L"MEET_TITLE_TIME");
  ReplaceAll(text, L"%START%", CTools::FormatTime(start));
  ReplaceAll(text, L"%DURATION%", std::to_wstring(info.duration));
  return text;
}

}  // namespace

CMeetPage_StartPage::CMeetPage_StartPage(MEET::CMeetClient& client, int startButton)
    : CMeetPage(client), startButton_(startButton) {
  Register();
}

CMeetPage_StartPage::~CMeetPage_StartPage() { Unregister(); }

BOOL CMeetPage_StartPage::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                               LRESULT& result, DWORD mapId) {
  if (message == WM_HTMLCOMMAND && mapId == 0) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && wParam == HTMLCMD_BUTTON_CLICK && std::wstring(command->id) == L"BTN_START") {
      if (MeetRoles::IsStaff(OwnRole())) client_.DodoSetchairman(MEET::SelfUserId());
      result = 0;
      return TRUE;
    }
  }
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

BOOL CMeetPage_StartPage::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  if (type != UI::ClassInfoT<UI::UiData>::kType) return FALSE;
  const auto* info = dynamic_cast<const UI::ClassInfoT<UI::UiData>*>(event);
  if (!info) return FALSE;
  // Left to the later pages: the document page's home tab holds a start page too, and the class
  // information comes once, so whichever start page came first must not keep it from the other.
  ShowClassInfo(*info);
  if (handled) *handled = 0;
  result = 0;
  return TRUE;
}

void CMeetPage_StartPage::ShowClassInfo(const UI::ClassInfoT<UI::UiData>& info) {
  SetBodyAttribute("loading", L"false");
  if (info.class_title.empty()) {
    SetText("TEXT_TITLE", client_.GetConnectInfo().meetName);
  } else {
    SetText("TEXT_TITLE", info.class_title, &info.class_title);
  }
  if (!info.class_descp.empty()) SetText("TEXT_DESCP", Description(info.class_descp), &info.class_descp);
  SetText("TEXT_TIMER", TimeLine(info));
  const std::wstring subject = Subject(info);
  SetText("TEXT_SUBJECT", subject, &subject);
  SetPicture("CTRL_COVER", info.lesson_cover, L"bk_meet_info.png");
  SetText("TEXT_TEACHER_NAME", info.teacher_name);
  SetPicture("CTRL_AVATAR", info.teacher_picture, L"user_logo.png");
  ShowStartButton();
}

void CMeetPage_StartPage::SetText(const char* id, const std::wstring& text, const std::wstring* title) {
  element found = GetRootElement().find_first("[id='%s']", id);
  if (!found.is_valid()) return;
  found.set_text(text);
  if (title) found.set_attribute("title", title->c_str());
  found.update();
}

void CMeetPage_StartPage::SetPicture(const char* id, const std::wstring& path, const wchar_t* fallback) {
  element found = GetRootElement().find_first("[id='%s']", id);
  if (!found.is_valid()) return;
  const std::wstring source = IsLocalPicture(path) ? L"file://" + path : std::wstring(fallback);
  found.set_style_attribute("background-image", htmlayout::CssUrl(source).c_str());
  found.update(true);
}

void CMeetPage_StartPage::ShowStartButton() {
  element button = GetRootElement().find_first("[id='BTN_START']");
  if (!button.is_valid()) return;
  if (!startButton_) {
    button.set_style_attribute("display", L"none");
  } else {
    button.set_style_attribute("display", L"block");
    const bool staff = MeetRoles::IsStaff(OwnRole());
    button.set_text(GetLanguageTable().GetText(staff ? L"MSG_BTN_START_MASTER" : L"MSG_BTN_START_MEMBER"));
  }
  button.update(true);
}
