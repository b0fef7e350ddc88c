#include "Tessel/ui/meeting/MeetSharePPTCtrl.h"

#include <boost/make_shared.hpp>

#include <cwchar>
#include <new>

#include "Common/LanguageTable.h"
#include "Common/LibKillProcDll.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"

using htmlayout::dom::element;

namespace {

// The open dialog's filter of slide decks.
const DWORD kPowerPointFilter = 0x2;
// The executable name of the presentation application's processes.
const char kPowerPointProcess[] = "POWERPNT.EXE";

}  // namespace

CMeetSharePPTCtrl::CMeetSharePPTCtrl(CMeetShareContainer* owner)
    : CMeetSharePluginCtrl(owner, L"CTRL_SHARE"), plugin_(new (std::nothrow) KivoShare_PPT()) {
  if (!plugin_) return;
  plugin_->SetHandler(this);
  SetPlugin(plugin_.get());
}

CMeetSharePPTCtrl::~CMeetSharePPTCtrl() {
  SetPlugin(nullptr);
  plugin_.reset();
  CLibKillProcDll library;
  if (library.IsLoaded()) library.KillProcByName(kPowerPointProcess);
}

BOOL CMeetSharePPTCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId) {
  if (CMeetShareBaseCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message != WM_HTMLCOMMAND || !lParam || wParam != HTMLCMD_COMMAND) return FALSE;
  const BOOL handled = OnHtmlCommand(static_cast<int>(wParam), *reinterpret_cast<const HtmlCommandRecord*>(lParam));
  if (handled) result = 0;
  return handled;
}

BOOL CMeetSharePPTCtrl::OnHtmlCommand(int, const HtmlCommandRecord& command) {
  const std::wstring id = command.id;
  if (id == L"CMD_OPEN") {
    OpenDeck();
  } else if (id == L"CMD_CLOSE") {
    AskToClose();
  } else if (!plugin_) {
    return FALSE;
  } else if (id == L"CMD_NEXT") {
    plugin_->Next();
  } else if (id == L"CMD_PREV") {
    plugin_->Previous();
  } else if (id == L"CMD_FIRST") {
    plugin_->First();
  } else if (id == L"CMD_LAST") {
    plugin_->Last();
  } else {
    return FALSE;
  }
  return TRUE;
}

// The page's "host" attribute is right only once the page file is there.
LRESULT CMeetSharePPTCtrl::OnCreatePage() {
  SetHost(hostId_);
  return CMeetShareBaseCtrl::OnCreatePage();
}

void CMeetSharePPTCtrl::OpenDeck() {
  if (!plugin_ || !owner_) return;
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, kPowerPointFilter) || path.empty()) return;
  owner_->AddPage(owner_->NewPageId(), kSlides, static_cast<ULONG>(MEET::SelfUserId()), path, std::wstring(),
                  std::string());
}

void CMeetSharePPTCtrl::AskToClose() {
  const std::wstring question = GetLanguageTable().GetText(L"MSGBOX_MEET_CLOSEPAGE");
  if (CTools::MsgBox(m_hWnd, question.c_str(), nullptr, MB_OKCANCEL) != IDOK || !owner_) return;
  auto close = boost::make_shared<UI::ClosePageT<UI::UiData>>();
  close->page = static_cast<int32_t>(pageId_);
  Tessel::Instance()->PostData(owner_->GetHostWindow(), close);
}

// The option's value reads "<slide>/<count>".
int CMeetSharePPTCtrl::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  const std::wstring value = element(source).attribute("value");
  const long slide = std::wcstol(value.c_str(), nullptr, 10);
  if (plugin_ && slide >= 0 && slide <= GetPageCount()) plugin_->Goto(static_cast<unsigned int>(slide));
  return CMeetShareBaseCtrl::OnSelectSelectionChanged(source, target);
}

// Any member steps the show shown to him.
BOOL CMeetSharePPTCtrl::OnElementKeyDown(HELEMENT, UINT keyCode) {
  if (!plugin_ || (keyCode != VK_LEFT && keyCode != VK_RIGHT)) return FALSE;
  if (keyCode == VK_LEFT) {
    plugin_->Previous();
  } else {
    plugin_->Next();
  }
  return TRUE;
}

HWND CMeetSharePPTCtrl::CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                                   const std::wstring& fileUrl) {
  if (!plugin_) return nullptr;
  LONG_PTR page = 0;
  plugin_->CreatePage(m_hWnd, pageId, static_cast<ULONG>(type), static_cast<ULONG>(MEET::SelfUserId()), creator,
                      localPath.empty() ? nullptr : localPath.c_str(), fileUrl.empty() ? nullptr : fileUrl.c_str(),
                      &page);
  if (!page) return nullptr;
  // The page object is new: the handler and the presenter are told to it again.
  plugin_->SetHandler(this);
  plugin_->SetHost(hostId_);
  if (!waiting_.empty() && GetPageCount() > 0) {
    const std::string info = std::move(waiting_);
    waiting_.clear();
    plugin_->ParsePageInfo(info.c_str());
  }
  OnPagesChanged();
  // The class learns of the deck once it shows here, with the address it is fetched from.
  if (Presenting() && GetPageCount() > 0) SendPageInfo(nullptr, 0);
  return reinterpret_cast<HWND>(page);
}

void CMeetSharePPTCtrl::OnPageAction(const char* text, int length) {
  if (Presenting()) SendPageInfo(text, length);
}

void CMeetSharePPTCtrl::ParsePageInfo(const char* text, int length) {
  if (!text) return;
  if (plugin_ && GetPageCount() == 0) waiting_ = text;
  CMeetSharePluginCtrl::ParsePageInfo(text, length);
}

void CMeetSharePPTCtrl::OnPagesChanged() {
  RefreshPageSelector();
  SetBodyAttribute("deck", plugin_ && GetPageCount() > 0 ? L"true" : L"false");
}

int CMeetSharePPTCtrl::GetPageCount() { return plugin_ ? static_cast<int>(plugin_->GetPageCount()) : 1; }

int CMeetSharePPTCtrl::GetCurrentPosition() { return plugin_ ? static_cast<int>(plugin_->GetCurrentPositon()) : 1; }
