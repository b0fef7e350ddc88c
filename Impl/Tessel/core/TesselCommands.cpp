// Commands handed in from outside: the command line, the URL-protocol loader and web pages. The
// core never claims the event, so the frames see it after the core.
#include <algorithm>

#include "Common/CmdLine.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Common/TextUtil.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/TesselCommands.h"
#include "Tessel/core/Tools.h"

namespace {

typedef UI::UrlCommandT<UI::UiData> UrlCommand;

const wchar_t kMethod[] = L"Tessel::OnUiData_UrlCommand()";

const TesselCommands::Row* commandRows = nullptr;
size_t commandCount = 0;

void BringMainToFront(Tessel& core) {
  if (HWND main = core.QueryFrame(FrameKind::kMain, 0, 0, nullptr)) {
    PostMessageW(main, Tessel::kFrameBringToFront, 1, 0);
  }
}

// Who the command is for, and how that user logs in.
struct CommandUser {
  explicit CommandUser(const UrlCommand& command)
      : account(GetCommandParam(command, L"user")),
        userId(TesselCommands::ParamInt(command, L"userid")),
        token(GetCommandParam(command, L"token")),
        domain(GetCommandParam(command, L"domain")) {}

  bool ByToken() const { return userId > 0 && !token.empty(); }
  bool ByAccount() const { return !account.empty(); }

  std::wstring account;
  int userId;
  std::wstring token;
  std::wstring domain;
};

// Commands that end the session make no sense once a later login has started one.
bool EndsSession(const std::wstring& text) {
  return text.find(L"kivoexit") != std::wstring::npos || text.find(L"logoff") != std::wstring::npos;
}

// A link's password is not kept: it is never used.
void KeepPending(const UrlCommand& command) {
  CCmdLine::Params params;
  for (const auto& param : command.params) {
    if (!SameTextNoCase(param.name, L"password")) params[param.name] = param.value;
  }
  ReplacePendingCommand(command.command, params);
}

// OK to log the current user off for the one the command names, or, offline, to log that one in.
bool ConfirmLogin(const CommandUser& user, bool online) {
  const std::wstring name = user.account.empty() ? std::to_wstring(user.userId) : user.account;
  std::wstring text = GetFilledText(L"MSGBOX_SWITCHUSER", L"%USERNAME%", name);
  if (!online) text = Replaced(GetLanguageTable().GetText(L"LOGIN_CONFIRM_COMMAND"), L"%s", name);
  return CTools::MsgBox(nullptr, text.c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

// The command stays pending through the login, unless it only asked for the login; a login that
// fails leaves it for the next one. Anyone can write a link, so a password it carries is never
// used: the command waits, and the login window, filled with the account, asks the person for it.
void LoginForCommand(Tessel& core, const UrlCommand& command, const std::wstring& text) {
  const CommandUser user(command);
  if (!user.ByToken() && !user.ByAccount()) {
    TesselCommands::ShowText(L"ERROR_INVALID_PARAM");
    return;
  }
  const bool online = core.GetClientState() == Tessel::kOnline;
  if (!user.ByToken()) {
    if (online && !ConfirmLogin(user, true)) return;
    KeepPending(command);
    if (online) core.TermClient(5);
    return;
  }
  // Nobody is logged in unseen.
  if (!ConfirmLogin(user, online)) {
    CLogHelper::Log(8, kMethod, L"log-in as another user declined");
    return;
  }
  if (online) core.TermClient(5);
  core.BindUser(user.userId, user.token.c_str());
  // Kept once the login has begun, so that a command task still running from before leaves it.
  if (text.find(L"dologin") == std::wstring::npos) KeepPending(command);
}

}  // namespace

namespace TesselCommands {

int ParamInt(const UrlCommand& command, const wchar_t* name) {
  return TextToInt(GetCommandParam(command, name));
}

void ShowText(const wchar_t* key) { CTools::ShowMessage(nullptr, GetLanguageTable().GetText(key).c_str()); }

void SetTable(const Row* rows, size_t count) {
  commandRows = rows;
  commandCount = count;
}

void Run(Tessel& core, const UrlCommand& command, const std::wstring& text) {
  for (size_t i = 0; i < commandCount; ++i) {
    if (text.find(commandRows[i].name) == std::wstring::npos) continue;
    commandRows[i].run(core, command);
    return;
  }
  BringMainToFront(core);
}

void DropOrigin(UrlCommand& command) {
  auto& params = command.params;
  params.erase(std::remove_if(params.begin(), params.end(),
                              [](const auto& param) {
                                return SameTextNoCase(param.name, L"origin") || SameTextNoCase(param.name, L"browser");
                              }),
               params.end());
}

// The parse lowers the keys.
void DropOrigin(CCmdLine& command) {
  CCmdLine::Params params = command.GetParams();
  if (params.erase(L"origin") + params.erase(L"browser") == 0) return;
  command.Clear();
  for (const auto& param : params) command.SetValue(param.first, param.second);
}

}  // namespace TesselCommands

BOOL Tessel::OnUiData_UrlCommand(SmartData::IData* data) {
  const auto* command = dynamic_cast<const UrlCommand*>(data);
  if (!command) return FALSE;
  const std::wstring text = LowerAscii(command->command);
  const CommandUser user(*command);
  // Without a session every named user is one to log in, even the one who was logged in last.
  const bool session = state_.load() != kOffline;
  const bool otherUser = (user.userId > 0 && (!session || user.userId != userId_)) ||
                         (!user.account.empty() && (!session || !SameTextNoCase(user.account, account_)));
  if (otherUser) {
    LoginForCommand(*this, *command, text);
    return FALSE;
  }
  if (state_.load() != kOnline) {
    // Kept for the command task, which runs it once the login now under way (or the next) is online.
    if (!EndsSession(text)) KeepPending(*command);
    TesselCommands::ShowText(L"ERROR_OFFLINE");
    return FALSE;
  }
  TesselCommands::Run(*this, *command, text);
  return FALSE;
}
