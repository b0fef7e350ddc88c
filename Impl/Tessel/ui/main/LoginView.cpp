#include "Tessel/ui/main/LoginView.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "Common/CmdLine.h"
#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/RememberedLogin.h"
#include "Tessel/core/Task_CommandLine.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/main/PageImage.h"
#include "Tessel/ui/main/WebView.h"

using htmlayout::dom::element;

namespace {

const char* const kNoDragIds[] = {"BTN_MINIMIZE", "BTN_CLOSE",    "CTRL_AVATAR", "BTN_STATUS", "BTN_LOGIN",
                                  "CB_AUTOPWD",   "CB_AUTOLOGIN", "BOX_LOGIN",   "BTN_REGISTER", "BTN_GETPWD",
                                  "BTN_BAIDU",    "BTN_QQ",       "BTN_WEIBO",   "BTN_DOUBAN"};

// The outside accounts one may log in with, each a button and its [url] entry.
struct OutsideService {
  const char* button;
  const wchar_t* key;
};
const OutsideService kOutsideServices[] = {
    {"BTN_BAIDU", L"baidu"}, {"BTN_QQ", L"qq"}, {"BTN_WEIBO", L"weibo"}, {"BTN_DOUBAN", L"douban"}};

std::wstring Text(const wchar_t* text) { return text ? text : L""; }

std::wstring ValueText(const htmlayout::named_values& values, const wchar_t* name) {
  const auto it = values.find(name);
  return it == values.end() ? std::wstring() : it->second.to_string();
}

// Letters, digits and ". _ - @" only, and no "..": a name that stays inside its folder.
bool IsAccountFileName(const std::wstring& account) {
  if (account.empty() || account.find(L"..") != std::wstring::npos) return false;
  for (wchar_t c : account) {
    const bool plain = (c < 128 && std::iswalnum(c)) || c == L'.' || c == L'_' || c == L'-' || c == L'@';
    if (!plain) return false;
  }
  return true;
}

std::wstring LanguageText(const wchar_t* key) { return GetLanguageTable().GetText(key); }

// The secret store's login, when it is the account's; a login name may carry the institution's
// suffix that the window does not show.
std::wstring RememberedPasswordOf(const std::wstring& account) {
  const RememberedLogin::Login remembered = RememberedLogin::Load();
  if (account.empty() || remembered.account.empty()) return std::wstring();
  const bool same = SameTextNoCase(remembered.account, account) ||
                    SameTextNoCase(remembered.account.substr(0, remembered.account.find(L'@')), account);
  return same ? remembered.password : std::wstring();
}

}  // namespace

int CLoginView::reconnects_ = 0;
int CLoginView::waits_ = 0;

std::wstring CLoginView::GetCaption() const { return LanguageText(L"KIVO"); }

element CLoginView::Find(const char* id) const {
  element root = GetRootElement();
  return root.is_valid() ? root.find_first("[id='%s']", id) : element();
}

LRESULT CLoginView::OnDocumentComplete() {
  ClearNoDragElements();
  for (const char* id : kNoDragIds) {
    if (Find(id).is_valid()) AddNoDragElement(id);
  }
  ShowAvatar(account_);
  ShowOutsideServices();
  return 0;
}

// A button without its address would do nothing when pressed: only those configured show, and
// the row goes when none is.
void CLoginView::ShowOutsideServices() {
  element row = GetRootElement().is_valid() ? GetRootElement().find_first(".services") : element();
  bool any = false;
  for (const OutsideService& service : kOutsideServices) {
    element button = Find(service.button);
    if (!button.is_valid()) continue;
    const bool shown = !OutsideServiceUrl(service.key).empty();
    button.set_style_attribute("display", shown ? L"inline-block" : L"none");
    any = any || shown;
  }
  if (row.is_valid()) row.set_style_attribute("display", any ? L"block" : L"none");
}

BOOL CLoginView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  int* answer = reinterpret_cast<int*>(lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kProgressTimer) {
        ShowProgress();
        result = 0;
        return TRUE;
      }
      if (wParam != kRetryTimer) return FALSE;
      if (Tessel::Instance()->GetClientState() == Tessel::kOffline) {
        PostMessageW(m_hWnd, kMsgAutoLogin, 0, 0);
      } else {
        KillTimer(m_hWnd, kRetryTimer);
      }
      result = 0;
      return TRUE;
    case kMsgAutoLogin:
      if (OnLogin()) KillTimer(m_hWnd, kRetryTimer);
      result = 0;
      return TRUE;
    case WM_HTMLCOMMAND: {
      const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (!record) return FALSE;
      result = 0;
      return OnCommand(record->id, static_cast<int>(wParam), record->element);
    }
    case UI::PersonInfoChangedT<UI::UiData>::kType:
      if (answer) *answer = 1;
      result = 0;
      return TRUE;
    case UI::ClientStateChangedT<UI::UiData>::kType: {
      const auto* changed = dynamic_cast<const UI::ClientStateChangedT<UI::UiData>*>(
          reinterpret_cast<SmartData::IData*>(wParam));
      frame_ = window;  // the frame's own handle, also when the view has no window
      if (changed) OnClientStateChanged(changed->state, changed->code);
      return FALSE;  // the broadcast goes on to the other frames
    }
    case UI::UrlCommandT<UI::UiData>::kType:
      // A link's command the core kept for a login: one that names an account shows it here.
      if (Tessel::Instance()->GetClientState() == Tessel::kOffline) RunPendingLogin();
      return FALSE;
    case UI::CloseQueryT<UI::UiData>::kType:
      PostMessageW(Tessel::Instance()->GetHwnd(), Tessel::kMsgExit, 0, 0);
      if (answer) *answer = 1;
      result = 1;
      return TRUE;
  }
  return FALSE;
}

BOOL CLoginView::OnCommand(const std::wstring& id, int code, HELEMENT element_) {
  if (code == HTMLCMD_POPUP_REQUEST) {
    if (id != L"LOGIN_MENU_STATUS") return FALSE;
    UpdateStatusMenu(element(element_));
    return TRUE;
  }
  if (code != HTMLCMD_BUTTON_CLICK) return FALSE;
  CConfigMgr* config = GetAppConfig();
  if (id == L"BTN_LOGIN") {
    // The user's own try: a failure of it waits the shortest time again.
    KillTimer(m_hWnd, kRetryTimer);
    reconnects_ = waits_ = 0;
    OnLogin();
  } else if (id == L"BTN_REGISTER" || id == L"BTN_GETPWD") {
    const std::wstring url = config->GetString(L"url", id == L"BTN_REGISTER" ? L"register" : L"getpwd");
    CTools::OpenUrl(url.c_str());
  } else if (id == L"BTN_CANCEL_LOGIN") {
    Tessel::Instance()->CancelLogin();
  } else if (id == L"BTN_CLEAR_EMAIL" || id == L"BTN_CLEAR_PWD") {
    element box = Find(id == L"BTN_CLEAR_EMAIL" ? "CTRL_USEREMAIL" : "CTRL_USERPWD");
    box.set_value(json::value(L""));
    if (id == L"BTN_CLEAR_PWD") password_.clear();
  } else if (id == L"CB_AUTOLOGIN") {
    element autoLogin = Find("CB_AUTOLOGIN");
    if (autoLogin.get_value().to_string() == L"true") {
      element autoPwd = Find("CB_AUTOPWD");
      autoPwd.set_value(json::value(true));
      TellWhenNotRemembered(true);
    }
  } else if (id == L"CB_AUTOPWD") {
    // the box keeps its own state; it is read at the login
    TellWhenNotRemembered(Find("CB_AUTOPWD").get_value().to_string() == L"true");
  } else {
    for (const OutsideService& service : kOutsideServices) {
      if (id != Platform::Utf8ToWide(service.button)) continue;
      OpenOutsideService(service.key);
      return TRUE;
    }
    return FALSE;
  }
  return TRUE;
}

void CLoginView::OpenOutsideService(const wchar_t* key) {
  const std::wstring url = OutsideServiceUrl(key);
  if (url.empty()) return;
  CWebFrame::OpenFrame(GetParent(m_hWnd), 0, 0, url.c_str(), SW_SHOW);
}

void CLoginView::TellWhenNotRemembered(bool asked) {
  if (asked && !RememberedLogin::Available()) SetAlert(L"LOGIN_NOT_REMEMBERED");
}

void CLoginView::SetAlert(const std::wstring& key) {
  element alert = Find("alert");
  alert.set_text(key.empty() ? std::wstring() : LanguageText(key.c_str()));
  alert.update();
}

bool CLoginView::ShowPage(const wchar_t* page, const wchar_t* view) {
  page_ = page;
  LoadPage();
  element bottom = Find("form-bottom");
  if (!bottom.is_valid()) return false;
  bottom.set_attribute("view", view);
  bottom.update();
  return true;
}

void CLoginView::OnClientStateChanged(int state, int code) {
  KillTimer(m_hWnd, kProgressTimer);
  switch (state) {
    case Tessel::kOffline:
      ShowPage(L"login.htm", L"offline");
      LoadLoginSettings(code);
      break;
    case Tessel::kLoggingIn:
      KillTimer(m_hWnd, kRetryTimer);
      ShowPage(L"logining.htm", L"logining");
      // The user-interface thread is free while the login works on: the bar follows it.
      shownProgress_ = -1;
      ShowProgress();
      SetTimer(m_hWnd, kProgressTimer, kProgressPeriodMs, nullptr);
      break;
    case Tessel::kOnline:
      reconnects_ = waits_ = 0;
      OnClientOnline();
      break;
    case Tessel::kLoggingOff:
      ShowPage(L"loginoff.htm", L"logoff");
      break;
  }
}

void CLoginView::ShowProgress() {
  const int progress = Tessel::Instance()->GetLoginProgress();
  if (progress == shownProgress_) return;
  element bar = Find("CTRL_PROGRESS");
  if (!bar.is_valid()) return;
  shownProgress_ = progress;
  bar.set_style_attribute("width", (std::to_wstring(progress) + L"%").c_str());
  bar.set_attribute("value", std::to_wstring(progress).c_str());
  bar.update();
}

void CLoginView::LoadLoginSettings(int code) {
  element root = GetRootElement();
  if (!root.is_valid()) return;
  htmlayout::named_values values;
  htmlayout::get_values(root, values);
  FillInstitutions();
  // The institution was just chosen; the value read before must not undo it.
  values.erase(L"SELECT_INS");
  Tessel* core = Tessel::Instance();
  CConfigMgr* config = GetAppConfig();
  if (account_.empty()) account_ = core->GetAccount();
  if (account_.empty()) account_ = config->GetString(L"config", L"defaultuser");
  if (!institution_.empty()) {
    account_ = StripInstitutionSuffix(account_, Text(GetInstitutionList().GetSuffix(institution_.c_str())));
  }
  if (!account_.empty()) {
    element account = Find("CTRL_USEREMAIL");
    account.set_text(account_);
    values[L"CTRL_USEREMAIL"] = json::value(account_);
    ShowAvatar(account_);
  }
  const std::wstring autoPwd = config->GetString(L"config", L"autopwd");
  values[L"CB_AUTOPWD"] = json::value(autoPwd == L"true");
  values[L"CB_AUTOLOGIN"] = json::value(config->GetString(L"config", L"autologin") == L"true");
  if (password_.empty()) {
    // The core and the secret store keep the remembered form, which the core accepts back.
    password_ = core->GetPassword();
    if (password_.empty()) password_ = RememberedPasswordOf(account_);
    passwordRemembered_ = !password_.empty();
  }
  // Logging in again by itself, the window needs the password the lost session had.
  const bool reconnecting = code == 3 || code == 4 || (code == 2 && reconnects_ > 0);
  if (!password_.empty() && (reconnecting || autoPwd == L"true")) values[L"CTRL_USERPWD"] = json::value(password_);
  ShowStatusButton(config->GetInt(L"config", L"default_status", 0));
  TellWhenNotRemembered(autoPwd == L"true" || config->GetString(L"config", L"autologin") == L"true");
  switch (code) {
    case 1:
      reconnects_ = waits_ = 0;
      SetAlert(L"ERROR_AUTHFAILED");
      values[L"CTRL_USERPWD"] = json::value(L"");
      password_.clear();
      break;
    case 2:
      // While reconnecting, a messenger server that does not answer yet is the same outage.
      if (reconnecting) {
        ScheduleRetry(false);
      } else {
        SetAlert(L"ERROR_ONLINE_FAILED");
      }
      break;
    case 3:
    case 4:
      ScheduleRetry(attempts_ == 0);
      break;
  }
  htmlayout::set_values(root, values);
  root.update();
  PostMessageW(GetParent(m_hWnd), Tessel::kFrameBringToFront, 1, 0);
  RunPendingLogin();
}

void CLoginView::ScheduleRetry(bool atOnce) {
  ++reconnects_;
  if (atOnce) {
    PostMessageW(m_hWnd, kMsgAutoLogin, 0, 0);
    return;
  }
  UINT wait = kFirstRetryMs;
  for (int i = 0; i < waits_ && wait < kLongestRetryMs; ++i) wait *= 2;
  ++waits_;
  wait = std::min(wait, kLongestRetryMs);
  SetTimer(m_hWnd, kRetryTimer, wait, nullptr);
  element alert = Find("alert");
  alert.set_text(GetFilledText(L"MSG_RECONNECTING", L"%SECONDS%", std::to_wstring(wait / 1000)));
  alert.update();
}

void CLoginView::RunPendingLogin() {
  if (IsPendingCommandEmpty()) return;
  const CCmdLine::Params params = GetPendingCommand().GetParams();
  const auto get = [&params](const wchar_t* key) {
    const auto it = params.find(key);
    return it == params.end() ? std::wstring() : it->second;
  };
  const bool byToken = TextToInt(get(L"userid")) > 0 && !get(L"token").empty();
  if (byToken) {
    CTask_CommandLine::Start();  // the core asks the person before it logs anyone in
  } else if (!get(L"user").empty()) {
    AskPasswordOf(get(L"user"));
  }
}

// Anyone can write a link, so a password it carries is never used: the window shows the account
// it names and asks the person for the password. What else the command asks for waits for that
// login, without the password; a command that only asked for the login is done.
void CLoginView::AskPasswordOf(const std::wstring& account) {
  CCmdLine::Params params = TakePendingCommand();
  const std::wstring command = params[L"cmd"];
  params.erase(L"cmd");
  params.erase(L"password");
  if (LowerText(command).find(L"dologin") == std::wstring::npos) ReplacePendingCommand(command, params);
  account_ = account;
  password_.clear();
  passwordRemembered_ = false;
  element user = Find("CTRL_USEREMAIL");
  element password = Find("CTRL_USERPWD");
  user.set_value(json::value(account_));
  password.set_value(json::value(L""));
  ShowAvatar(account_);
  SetAlert(L"LOGIN_LINK_PASSWORD");
  if (password.is_valid()) password.set_state(STATE_FOCUS, 0, true);
  element root = GetRootElement();
  if (root.is_valid()) root.update();
}

int CLoginView::FillInstitutions() {
  if (institution_.empty()) institution_ = GetAppConfig()->GetString(L"config", L"defaultins");
  element root = GetRootElement();
  element select = root.is_valid() ? root.find_first("select[name='SELECT_INS']") : element();
  if (!select.is_valid()) return 0;
  element caption = select.find_first("caption");
  element popup = select.find_first("popup[type='select']");
  if (!caption.is_valid() || !popup.is_valid()) {
    select.set_style_attribute("display", L"none");
    return 0;
  }
  popup.clear();
  if (!LoadInstitutionList()) {
    select.set_style_attribute("display", L"none");
    return 0;
  }
  for (const auto& item : GetInstitutionList()) {
    element option = element::create("option", item->name.c_str());
    option.set_attribute("domain", item->domain.c_str());
    option.set_attribute("suffix", item->suffix.c_str());
    option.set_attribute("value", item->id.c_str());
    popup.append(option);
    const bool chosen = institution_.empty() ? &item == &GetInstitutionList().front()
                                             : LowerAscii(item->id) == LowerAscii(institution_);
    if (!chosen) continue;
    option.set_attribute("selected", L"");
    caption.set_text(item->name);
    select.set_value(json::value(item->id));
    ShowBanner(item->banner);
  }
  select.set_style_attribute("display", L"block");
  select.update();
  return 1;
}

int CLoginView::OnLogin() {
  if (Tessel::Instance()->GetClientState() != Tessel::kOffline) return 0;
  element root = GetRootElement();
  if (!root.is_valid()) return 0;
  htmlayout::named_values values;
  htmlayout::get_values(root, values);
  LoginForm form;
  form.account = ValueText(values, L"CTRL_USEREMAIL");
  form.password = ValueText(values, L"CTRL_USERPWD");
  element select = root.find_first("select[name='SELECT_INS']");
  form.institution = select.is_valid() ? GetSelectValue(select) : std::wstring();
  form.autoPwd = ValueText(values, L"CB_AUTOPWD");
  form.autoLogin = ValueText(values, L"CB_AUTOLOGIN");
  // Still what the window filled in: the core's remembered form goes back as such.
  form.remembered = passwordRemembered_ && form.password == password_;
  const LoginSubmission submitted = Submit(form);
  if (!submitted.alertKey.empty()) {
    SetAlert(submitted.alertKey);
    if (submitted.alertKey != L"ERROR_INVALID_DOMAIN") password_.clear();
    return 0;
  }
  account_ = form.account;
  password_ = form.password;
  passwordRemembered_ = form.remembered;
  institution_ = form.institution;
  loginName_ = submitted.loginName;
  domain_ = submitted.domain;
  fileServer_ = submitted.fileServer;
  ++attempts_;
  return submitted.result;
}

void CLoginView::OnClientOnline() {
  Tessel* core = Tessel::Instance();
  if (chosenStatus_ != -1 && chosenStatus_ != core->GetMyStatus()) {
    core->ChangeMyInfo(nullptr, nullptr, nullptr, chosenStatus_, -1);
  }
  // Never a null handle: that would close every frame.
  HWND frame = frame_ ? frame_ : GetParent(m_hWnd);
  if (frame) core->CloseFrame(frame);
}

void CLoginView::ShowAvatar(const std::wstring& account) {
  element avatar = Find("CTRL_AVATAR");
  if (!avatar.is_valid()) return;
  std::wstring picture;
  if (IsAccountFileName(account)) {
    const std::wstring path = GetUserDataFolder(0, L"Users") + account + L".jpg";
    if (GetFileLength(path.c_str()) > 0) picture = L"file://" + path;
  }
  if (picture.empty()) picture = L"user_logo.png";
  avatar.set_style_attribute("background-image", CssUrl(picture).c_str());
  avatar.update();
}

void CLoginView::ShowBanner(const std::wstring& banner) {
  element box = Find("CTRL_BANNER");
  if (!box.is_valid() || banner.empty() || !IsPageImageAddress(banner)) return;
  box.set_style_attribute("foreground-image", CssUrl(banner).c_str());
  box.set_attribute("banner", L"1");  // the page then hides the product's title behind it
  box.update();
}

void CLoginView::ShowStatusButton(int status) {
  element button = Find("BTN_STATUS");
  if (button.is_valid()) {
    button.set_attribute("status", std::to_wstring(status).c_str());
    GetRootElement().update();
  }
  if (status == chosenStatus_) return;
  chosenStatus_ = status;
  GetAppConfig()->SetInt(L"config", L"default_status", status);
  GetAppConfig()->Save();
}

void CLoginView::UpdateStatusMenu(element menu) {
  for (int n = 1; n <= 4; ++n) {
    element item = menu.find_first("[id='MENUITEM_STATUS_%d']", n);
    if (!item.is_valid()) continue;
    if (n == chosenStatus_ + 1) {
      item.set_state(STATE_CHECKED, 0, false);
    } else {
      item.set_state(0, STATE_CHECKED, false);
    }
  }
  menu.update();
}

int CLoginView::OnEditValueChanged(HELEMENT target, BOOL handled) {
  element el(target);
  const std::wstring id = el.attribute("id");
  if (id == L"CTRL_USEREMAIL") {
    SetAlert(std::wstring());
    const std::wstring account = el.get_value().to_string();
    if (!account.empty()) ShowAvatar(account);
    element pwd = Find("CTRL_USERPWD");
    pwd.set_value(json::value(L""));
    return TRUE;
  }
  if (id == L"CTRL_USERPWD") {
    SetAlert(std::wstring());
    return TRUE;
  }
  return CHTMLViewBase::OnEditValueChanged(target, handled);
}

int CLoginView::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  element select = Find("SELECT_INS");
  if (!select.is_valid()) return CHTMLViewBase::OnSelectSelectionChanged(source, target);
  const std::wstring id = GetSelectValue(select);
  if (!id.empty()) ShowBanner(Text(GetInstitutionList().GetBanner(id.c_str())));
  return TRUE;
}

int CLoginView::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  int n = 0;
  const std::wstring id = element(item).attribute("id");
  if (swscanf(id.c_str(), L"MENUITEM_STATUS_%d", &n) == 1 && n >= 1) {
    ShowStatusButton(n - 1);
    return TRUE;
  }
  return CHTMLViewBase::OnMenuItemClick(source, item);
}
