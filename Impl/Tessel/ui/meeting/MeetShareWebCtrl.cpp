#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

#include <boost/make_shared.hpp>

#include <new>

#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Debug.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"

namespace {

const wchar_t kAddressBox[] = L"CTRL_URL";

}  // namespace

CMeetShareWebCtrl::CMeetShareWebCtrl(CMeetShareContainer* owner)
    : CMeetSharePluginCtrl(owner, L"CTRL_BROWSER"), plugin_(new (std::nothrow) KivoShare_Browser()) {
  if (!plugin_) return;
  plugin_->SetHandler(this);
  SetPlugin(plugin_.get());
}

CMeetShareWebCtrl::~CMeetShareWebCtrl() { SetPlugin(nullptr); }

BOOL CMeetShareWebCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId) {
  if (CMeetShareBaseCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message != WM_HTMLCOMMAND || !lParam) return FALSE;
  const BOOL handled = OnHtmlCommand(static_cast<int>(wParam), *reinterpret_cast<const HtmlCommandRecord*>(lParam));
  if (handled) result = 0;
  return handled;
}

BOOL CMeetShareWebCtrl::OnHtmlCommand(int kind, const HtmlCommandRecord& command) {
  const std::wstring id = command.id;
  if (kind == HTMLCMD_BUTTON_CLICK && id == L"BTN_GO") {
    Go();
  } else if (kind == HTMLCMD_BUTTON_CLICK && id == L"BTN_CLEAR") {
    WriteAddress(L"");
  } else if (kind == HTMLCMD_COMMAND && id == L"CMD_REFRESH") {
    Refresh();
  } else if (kind == HTMLCMD_COMMAND && id == L"CMD_GO") {
    Go();
  } else if (kind == HTMLCMD_COMMAND && id == L"CMD_SNAPSHOT") {
    Snapshot();
  } else {
    return FALSE;
  }
  return TRUE;
}

// The page's "host" attribute is right only once the page file is there.
LRESULT CMeetShareWebCtrl::OnCreatePage() {
  if (plugin_) SetHost(hostId_);
  return CMeetShareBaseCtrl::OnCreatePage();
}

LRESULT CMeetShareWebCtrl::OnDestoryPage() {
  ClosePage();
  OutputDebugStringW(L"OnDestoryPage\n");
  return 0;
}

// The page info a share page hands over before the page exists waits in the plug-in: it is applied
// once the page is there, after the page's own address, so that the presenter's latest address wins
// over the listed one and a page listed without one still opens the presenter's.
HWND CMeetShareWebCtrl::CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring&,
                                   const std::wstring& fileUrl) {
  const HWND page = CreatePluginPage(pageId, type, creator);
  if (!page || !plugin_) return page;
  const bool typed = Presenting() && fileUrl.find_first_not_of(L" \t\r\n") != std::wstring::npos;
  // A listed address came from the meeting: like page info, only a web page is opened.
  const std::wstring address = typed ? AddressRule(fileUrl) : fileUrl;
  if (IsWebAddress(address)) plugin_->OpenURL(address.c_str());
  plugin_->ParsePageInfo("");
  return page;
}

void CMeetShareWebCtrl::SetHost(ULONG userId) {
  CMeetSharePluginCtrl::SetHost(userId);
  if (Presenting()) {
    RemoveElementAttribute(kAddressBox, L"readonly");
  } else {
    SetElementAttribute(kAddressBox, L"readonly", L"");
  }
}

std::wstring CMeetShareWebCtrl::AddressRule(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  const size_t last = text.find_last_not_of(L" \t\r\n");
  const std::wstring trimmed = first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
  return IsWebAddress(trimmed) ? trimmed : L"http://" + trimmed;
}

std::wstring CMeetShareWebCtrl::ReadAddress() { return AddressRule(GetElementValue(kAddressBox)); }

void CMeetShareWebCtrl::WriteAddress(const std::wstring& text) {
  SetElementValue(kAddressBox, AddressRule(text).c_str());
  GetRootElement().update(true);
}

void CMeetShareWebCtrl::Go() {
  if (!plugin_) return;
  const std::wstring address = ReadAddress();
  if (address.empty()) return;
  fileUrl_ = address;
  plugin_->OpenURL(address.c_str());
}

void CMeetShareWebCtrl::Refresh() {
  if (!plugin_) return;
  const std::wstring address = ReadAddress();
  if (!address.empty()) plugin_->OpenURL(address.c_str());
}

std::wstring CMeetShareWebCtrl::SnapshotFolder() {
  return GetUserDataFolder(MEET::SelfUserId(), L"Temp") + L"cache/";
}

void CMeetShareWebCtrl::Snapshot() {
  if (!plugin_) return;
  const std::wstring folder = SnapshotFolder();
  const std::wstring guid = CTools::CreateGuidString();
  if (guid.empty() || !CreateFolderPath(folder.c_str())) return;
  const std::wstring name = guid + L".jpg";
  plugin_->Snapshot(folder.c_str(), name.c_str());
}

void CMeetShareWebCtrl::OnSnapshot(const wchar_t* path) {
  if (!path || !owner_) return;
  auto image = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  image->path = path;
  image->name = GetFileNameFromPath(path);
  Tessel::Instance()->PostData(owner_->GetHostWindow(), image);
  SetBodyAttribute("snapshot", L"true");
}

void CMeetShareWebCtrl::OnUrlChanged(const wchar_t* url) {
  if (!url) return;
  WriteAddress(url);
  SetBodyAttribute("snapshot", L"false");
}

// Followers do not echo the presenter's page info back into the meeting.
void CMeetShareWebCtrl::OnPageAction(const char* text, int length) {
  if (Presenting()) SendPageInfo(text, length);
}
