// The main page's pop-up menus: which items show, are enabled or checked each time one pops up,
// the recent meetings from the local database, and the items handled here (recent meeting,
// status, theme, language).
#include <cstring>
#include <ctime>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/Paths.h"
#include "Platform/kernel/Modules.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/main/MainView.h"

using htmlayout::dom::element;

namespace {

element Item(element menu, const char* id) { return menu.find_first("[id='%s']", id); }

void Show(element menu, const char* id, bool shown) {
  element item = Item(menu, id);
  if (item.is_valid()) item.set_style_attribute("display", shown ? L"block" : L"none");
}

void Enable(element menu, const char* id, bool enabled) {
  element item = Item(menu, id);
  if (!item.is_valid()) return;
  if (enabled) {
    item.set_state(0, STATE_DISABLED, false);
  } else {
    item.set_state(STATE_DISABLED, 0, false);
  }
}

void Check(element menu, const char* id, bool checked) {
  element item = Item(menu, id);
  if (!item.is_valid()) return;
  if (checked) {
    item.set_state(STATE_CHECKED, 0, false);
  } else {
    item.set_state(0, STATE_CHECKED, false);
  }
}

int ConfigInt(const wchar_t* key, int defaultValue) { return GetAppConfig()->GetInt(L"config", key, defaultValue); }

bool Configured(const wchar_t* key) { return !GetAppConfig()->GetString(L"im", key).empty(); }

bool IsAdministrator() { return Tessel::Instance()->GetRoles() == 1; }

// "MENUITEM_<family>_<n>" with n >= 1; 0 otherwise.
int FamilyNumber(const std::wstring& id, const wchar_t* format) {
  int n = 0;
  if (swscanf(id.c_str(), format, &n) != 1 || n < 1) return 0;
  return n;
}

std::wstring JoinTimeText(__time64_t joined) {
  const std::time_t t = static_cast<std::time_t>(joined);
  std::tm local{};
  wchar_t text[64] = L"";
  if (!localtime_r(&t, &local) || !std::wcsftime(text, 64, L"%y/%m/%d\t%H:%M:%S", &local)) return L"-";
  return text;
}

}  // namespace

BOOL CMainView::OnMenuPopup(const std::wstring& id, HELEMENT menu_) {
  element menu(menu_);
  if (id == L"MAIN_MENU_OPTIONS") {
    UpdateOptionsMenu(menu);
  } else if (id == L"MAIN_MENU_HELP") {
    UpdateHelpMenu(menu);
  } else if (id == L"MAIN_MENU_LANG") {
    UpdateLanguageMenu(menu);
  } else if (id == L"MAIN_MENU_STATUS2") {
    UpdateStatusMenu(menu);
  } else if (id == L"MAIN_MENU_CONTACT") {
    UpdateContactMenu(menu);
  } else if (id == L"MAIN_MENU_CONF") {
    UpdateConfMenu(menu);
  } else if (id == L"MAIN_MENU_RECENTCONF") {
    FillRecentMeetingsMenu(menu);
  } else {
    return FALSE;
  }
  return TRUE;
}

void CMainView::UpdateConfMenu(element menu) {
  const bool entry = IsAdministrator() || ConfigInt(L"enablemeetentry", 0) == 1;
  Show(menu, "MENUITEM_INSTANT_CONF", entry);
  Show(menu, "MENUITEM_JOINCONF", entry);
  Enable(menu, "MENUITEM_RECENTCONF", true);
  menu.update();
}

void CMainView::UpdateContactMenu(element menu) {
  Show(menu, "MENUITEM_CREATECATA", ConfigInt(L"enablecata", 0) == 1);
  const bool manage = IsAdministrator() || ConfigInt(L"enablecontact", 0) == 1;
  if (manage) Enable(menu, "MENUITEM_FRIENDMGR", true);
  Show(menu, "MENUITEM_FRIENDMGR", manage);
  Show(menu, "MENUITEM_SEARCHFRIEND", Configured(L"search"));
  menu.update();
}

void CMainView::UpdateHelpMenu(element menu) {
  Enable(menu, "MENUITEM_FAQ", ConfigInt(L"enablehelp", 1) == 1);
  Enable(menu, "MENUITEM_HOMEPAGE", Configured(L"home"));
  Enable(menu, "MENUITEM_ABOUT", ConfigInt(L"enableabout", 1) == 1);
  Enable(menu, "MENUITEM_SYSMSG", IsAdministrator());
  Enable(menu, "MENUITEM_LNG", ConfigInt(L"enablemultilanguage", 1) == 1);
  Show(menu, "MENUITEM_TEST", false);
  menu.update();
}

void CMainView::UpdateOptionsMenu(element menu) {
  Enable(menu, "MENUITEM_OPT_SYS", true);
  Enable(menu, "MENUITEM_CONF", true);
  if (ConfigInt(L"enablehelp", 1) < 1) {
    Show(menu, "MENUITEM_HELP", false);
  } else {
    Enable(menu, "MENUITEM_HELP", true);
  }
}

void CMainView::UpdateStatusMenu(element menu) {
  const int status = Tessel::Instance()->GetMyStatus();
  for (int n = 0; n < 4; ++n) {
    const std::string id = "MENUITEM_STATUS_" + std::to_string(n + 1);
    Check(menu, id.c_str(), n == status);
  }
  menu.update();
}

void CMainView::UpdateLanguageMenu(element menu) {
  const std::wstring current = GetAppConfig()->GetString(L"config", L"language");
  Check(menu, "CHS", current.empty() || current == L"CHS");
  const struct {
    const char* id;
    const wchar_t* library;
  } languages[] = {{"CHT", L"ResCHT.dll"}, {"ENG", L"ResENG.dll"}, {"JPN", L"ResJPN.dll"}};
  for (const auto& language : languages) {
    const std::wstring path = Platform::ResolveProgramPath(language.library);
    if (GetFileLength(path.c_str()) == 0) {
      Enable(menu, language.id, false);
      continue;
    }
    Enable(menu, language.id, true);
    Check(menu, language.id, current == std::wstring(language.id, language.id + 3));
  }
  menu.update();
}

void CMainView::FillRecentMeetingsMenu(element menu) {
  menu.set_text(L"");
  std::vector<DB::tMeeting> rows;
  MeetMgr::Instance()->funcDB_GetRecentMeetings(rows);
  // Read as unsigned: a negative count lists every row.
  const unsigned count = static_cast<unsigned>(ConfigInt(L"recentmeetingcount", 3));
  for (size_t i = 0; i < count && i < rows.size(); ++i) {
    const DB::tMeeting& row = rows[i];
    wchar_t label[512];
    swprintf(label, 512, L"(%d) \t %ls \t (%ls)", row.meet_id, row.meet_name.c_str(), JoinTimeText(row.join_time).c_str());
    element item = element::create("li", label);
    menu.append(item);
    item.set_attribute("id", (L"MENUITEM_RCONF_" + std::to_wstring(row.meet_id)).c_str());
  }
  menu.update();
}

// The options menu's "Meetings" and "Help" open those menus where the options menu was.
void CMainView::OpenMenuAt(const char* id, HELEMENT anchor) {
  element menu = Find(id);
  if (!menu.is_valid()) return;
  OnMenuPopup(std::wstring(id, id + std::strlen(id)), menu);
  menu.show_popup(anchor);
}

int CMainView::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  const std::wstring id = element(item).attribute("id");
  if (id == L"MENUITEM_CONF" || id == L"MENUITEM_HELP") {
    OpenMenuAt(id == L"MENUITEM_CONF" ? "MAIN_MENU_CONF" : "MAIN_MENU_HELP", source);
    return 1;
  }
  if (const int meeting = FamilyNumber(id, L"MENUITEM_RCONF_%d")) {
    MeetMgr::Instance()->JoinMeeting(meeting);
    return 1;
  }
  if (const int status = FamilyNumber(id, L"MENUITEM_STATUS_%d")) {
    SetMyStatus(status - 1);
    return 1;
  }
  if (const int theme = FamilyNumber(id, L"MENUITEM_THEME_%d")) {
    SetTheme(theme);
    return 1;
  }
  return CHTMLViewBase::OnMenuItemClick(source, item);
}

void CMainView::SetMyStatus(int status) {
  Tessel* core = Tessel::Instance();
  if (status != core->GetMyStatus()) core->ChangeMyInfo(nullptr, nullptr, nullptr, status, -1);
  SetBodyAttribute("status", status);
  element root = GetRootElement();
  if (root.is_valid()) root.update();
}

void CMainView::SetTheme(int theme) {
  element root = GetRootElement();
  if (!root.is_valid()) return;
  const struct {
    const char* selector;
    const wchar_t* picture;
  } parts[] = {{"div[name='main_top']", L"url(bkg_top_%d.png)"}, {"div[name='main_bottom']", L"url(bkg_bottom_%d.png)"}};
  for (const auto& part : parts) {
    element el = root.find_first(part.selector);
    if (!el.is_valid()) continue;
    wchar_t value[64];
    swprintf(value, 64, part.picture, theme);
    el.set_style_attribute("foreground-image", value);
  }
  root.update();
}

// The choice is compared with the language in use: the configured one, else the system's, so a
// user can also switch back to the system's language.
void CMainView::ChangeLanguage(const std::wstring& code) {
  CConfigMgr* config = GetAppConfig();
  std::wstring current = config->GetString(L"config", L"language");
  if (current.empty()) current = GetLanguageCode(0);
  if (code == current) return;
  const std::wstring text = GetLanguageTable().GetText(L"MSGBOX_RESTARTKIVO");
  if (CTools::MsgBox(m_hWnd, text.c_str(), nullptr, MB_OKCANCEL) != IDOK) return;
  config->SetString(L"config", L"language", code.c_str());
  config->Save();
  CLibResource* library = GetLibResource();
  const CLibResource::Data table = library ? library->LoadFileResource((code + L".xml").c_str()) : CLibResource::Data();
  if (!table) return;
  GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  Tessel::Instance()->Logoff(true);
}
