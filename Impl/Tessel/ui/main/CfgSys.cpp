#include "Tessel/ui/main/CfgSys.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/RegistrySettings.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/UserInfoChange.h"
#include "Tessel/ui/framework/CfgAV.h"

using htmlayout::dom::element;

namespace {

const wchar_t kSection[] = L"config";
const wchar_t kAutoRunName[] = L"Kivo";

// The switches stored as "true"/"false" under the key of the same place.
struct Switch {
  const wchar_t* control;
  const wchar_t* key;
};
const Switch kSwitches[] = {{L"CTRL_AUTORUN", L"autorun"},         {L"CTRL_AUTOLOGIN", L"autologin"},
                            {L"CTRL_AUTOMERIDEL", L"automeridel"}, {L"CTRL_SAVEGROUPMSG", L"savegroupmsg"},
                            {L"CTRL_SAVECHATMSG", L"savechatmsg"}};
const Switch kLaterSwitches[] = {{L"CTRL_CHANGESTATUS2LEAVE", L"change2leave"}, {L"CTRL_AUTOMSG", L"automsg"}};

// The bits of a bit set and the check box of each.
struct Bit {
  const wchar_t* control;
  int bit;
};
const Bit kNotifyBits[] = {{L"CTRL_ONLINENOTIFY", 4}, {L"CTRL_MSGNOTIFY", 2}};
const Bit kSoundBits[] = {{L"CTRL_SND_ALERT", 1},
                          {L"CTRL_SND_ONLINE", 2},
                          {L"CTRL_SND_MESSAGE", 4},
                          {L"CTRL_SND_MEET", 16},
                          {L"CTRL_SND_VOIP", 32}};

CConfigMgr& Config() { return *GetAppConfig(); }

// The engine's plain text of a value, parsed back as it does when a page loads.
json::value Parsed(const std::wstring& text) { return json::value::from_string(text); }

bool IsTrue(const htmlayout::named_values& values, const wchar_t* name) {
  auto found = values.find(name);
  return found != values.end() && found->second.to_string() == L"true";
}

// Writes the control's value in simple text form; a control the page lacks changes nothing.
void Store(const htmlayout::named_values& values, const wchar_t* control, const wchar_t* key) {
  auto found = values.find(control);
  if (found != values.end()) Config().SetString(kSection, key, found->second.to_string().c_str());
}

template <size_t N>
void ReadBits(htmlayout::named_values& values, const wchar_t* key, const Bit (&bits)[N]) {
  const int set = Config().GetInt(kSection, key, 0);
  for (const Bit& bit : bits) values[bit.control] = json::value((set & bit.bit) != 0);
}

template <size_t N>
void WriteBits(const htmlayout::named_values& values, const wchar_t* key, const Bit (&bits)[N]) {
  int set = 0;
  for (const Bit& bit : bits) {
    if (IsTrue(values, bit.control)) set |= bit.bit;
  }
  Config().SetInt(kSection, key, set);
}

template <size_t N>
void ReadSwitches(htmlayout::named_values& values, const Switch (&switches)[N]) {
  for (const Switch& s : switches) values[s.control] = Parsed(Config().GetString(kSection, s.key));
}

template <size_t N>
void WriteSwitches(const htmlayout::named_values& values, const Switch (&switches)[N]) {
  for (const Switch& s : switches) Store(values, s.control, s.key);
}

}  // namespace

std::wstring CCfgSys::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_SYSCFG"); }

element CCfgSys::Find(const char* id) const {
  element root = GetRootElement();
  return root.is_valid() ? root.find_first("[id='%s']", id) : element();
}

BOOL CCfgSys::Reload() {
  Tessel* core = Tessel::Instance();
  htmlayout::named_values values;
  ReadSwitches(values, kSwitches);
  ReadBits(values, L"notify", kNotifyBits);
  ReadBits(values, L"sound", kSoundBits);
  std::wstring folder = Config().GetString(kSection, L"folder");
  if (folder.empty()) {
    folder = GetUserDataFolder(core->GetUserId(), L"Files");
    CreateFolderPath(folder.c_str());
  }
  values[L"CTRL_FILEFOLDER"] = json::value(folder);
  RebuildQuickMessages(0);
  values[L"CTRL_IDELTIME"] = json::value(Config().GetInt(kSection, L"ideltime", 3));
  ReadSwitches(values, kLaterSwitches);
  RebuildAutoReplies();
  if (element version = Find("TEXT_VERSION")) version.set_text(L"Version:" + core->GetLocalVersionText());
  values[L"CTRL_FRIENDAUTH"] = json::value(core->GetFlags());
  if (element root = GetRootElement()) htmlayout::set_values(root, values);
  return TRUE;
}

void CCfgSys::Update() {
  element root = GetRootElement();
  if (!root.is_valid()) return;
  htmlayout::named_values values;
  htmlayout::get_values(root, values);
  WriteSwitches(values, kSwitches);
  if (IsTrue(values, L"CTRL_AUTORUN")) {
    SetAutoRun(kAutoRunName, GetModulePath().c_str());
  } else {
    RemoveAutoRun(kAutoRunName);
  }
  WriteBits(values, L"notify", kNotifyBits);
  WriteBits(values, L"sound", kSoundBits);
  Store(values, L"CTRL_FILEFOLDER", L"folder");
  Store(values, L"CTRL_IDELTIME", L"ideltime");
  WriteSwitches(values, kLaterSwitches);
  StoreAutoReplies();
  auto auth = values.find(L"CTRL_FRIENDAUTH");
  ChangeFriendAuth(auth == values.end() ? 0 : IntegerValue(auth->second));
  Config().Save();
}

BOOL CCfgSys::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                   DWORD mapId) {
  if (CCfgPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message != WM_HTMLCOMMAND) return FALSE;
  const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
  if (!record || !OnCommand(static_cast<int>(wParam), record->id)) return FALSE;
  result = 0;
  return TRUE;
}

bool CCfgSys::OnCommand(int kind, const std::wstring& id) {
  if (kind == HTMLCMD_COMMAND && id == L"CMD_AV") {
    CCfgAV::OpenForUser();
    return true;
  }
  if (kind != HTMLCMD_BUTTON_CLICK) return false;
  if (id == L"BTN_BROWSE") {
    OnBrowse();
  } else if (id == L"BTN_ADDQUICKMSG") {
    OnAddQuickMsg();
  } else if (id == L"BTN_DELQUICKMSG") {
    OnDelQuickMsg();
  } else if (id == L"BTN_ADDAUTOMSG") {
    OnAddAutoMsg();
  } else if (id != L"BTN_DELAUTOMSG") {  // which row it should remove is not settled: no effect
    return false;
  }
  return true;
}

void CCfgSys::OnBrowse() {
  std::wstring folder;
  if (!CTools::BrowseFolder(m_hWnd, folder)) return;
  if (element field = Find("CTRL_FILEFOLDER")) {
    field.set_value(json::value(folder));
    field.update();
  }
}
