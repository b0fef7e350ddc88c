#include "Tessel/ui/meeting/MeetSharePlayerCtrl.h"

#include <new>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Common/TextUtil.h"
#include "Tessel/core/Tools.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetShareWebCtrl.h"

using htmlayout::dom::element;

namespace {

const wchar_t kProgress[] = L"CTRL_PROGRESS";
// The open dialog's video and audio filters.
const DWORD kMediaFilters = 0x8 | 0x10;

}  // namespace

CMeetSharePlayerCtrl::CMeetSharePlayerCtrl(CMeetShareContainer* owner)
    : CMeetSharePluginCtrl(owner, L"CTRL_SHARE"), plugin_(new (std::nothrow) KivoShare_Player()) {
  if (!plugin_) return;
  plugin_->SetHandler(this);
  SetPlugin(plugin_.get());
}

CMeetSharePlayerCtrl::~CMeetSharePlayerCtrl() { SetPlugin(nullptr); }

BOOL CMeetSharePlayerCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                LRESULT& result, DWORD mapId) {
  if (mapId == 0 && message == UI::SharePageT<UI::UiData>::kType) {
    const auto* data = reinterpret_cast<SmartData::IData*>(wParam);
    const auto* share = dynamic_cast<const UI::SharePageT<UI::UiData>*>(data);
    if (share && OnUploaded(*share)) {
      result = 0;
      return FALSE;
    }
  }
  if (CMeetShareBaseCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_TIMER && wParam == kTimerId) {
    ShowTime();
    result = 0;
    return TRUE;
  }
  if (message != WM_HTMLCOMMAND || !lParam || wParam != HTMLCMD_COMMAND) return FALSE;
  const BOOL handled = OnHtmlCommand(*reinterpret_cast<const HtmlCommandRecord*>(lParam));
  if (handled) result = 0;
  return handled;
}

BOOL CMeetSharePlayerCtrl::OnHtmlCommand(const HtmlCommandRecord& command) {
  const std::wstring id = command.id;
  if (id != L"CMD_PLAY" && id != L"CMD_PAUSE" && id != L"CMD_STOP" && id != L"CMD_OPEN" && id != L"CMD_SNAPSHOT") {
    return FALSE;
  }
  if (!Presenting() || !plugin_) return TRUE;
  if (id == L"CMD_PLAY") {
    plugin_->Play(nullptr);
  } else if (id == L"CMD_PAUSE") {
    plugin_->Pause();
  } else if (id == L"CMD_STOP") {
    plugin_->Stop();
  } else if (id == L"CMD_OPEN") {
    Open();
  } else {
    // No picture is taken of a medium; the folder is there for the page's other snapshots.
    CreateFolderPath(CMeetShareWebCtrl::SnapshotFolder().c_str());
  }
  return TRUE;
}

void CMeetSharePlayerCtrl::Open() {
  std::wstring path;
  if (!CTools::FileDialog(m_hWnd, path, true, kMediaFilters)) return;
  if (GetFileLength(path.c_str()) == 0) return;
  // The others load it from the file server: it goes there before the page names it.
  localPath_ = path;
  fileUrl_.clear();
  StartUpload();
}

bool CMeetSharePlayerCtrl::OnUploaded(const UI::SharePageT<UI::UiData>& result) {
  if (!pageWindow_ || !shareFile_ || static_cast<ULONG>(result.value1) != pageId_) return false;
  StopTasks(0);
  SetBodyAttribute("load", L"false");
  if (result.code != 0 || result.url.empty()) {
    CTools::ShowMessage(nullptr, CTools::GetShareFileErrorText(result.code != 0 ? result.code : 4103).c_str());
    return true;
  }
  fileUrl_ = result.url;
  SetElementText(L"CTRL_URL", fileUrl_.c_str());
  if (plugin_) plugin_->Play(fileUrl_.c_str());
  return true;
}

// The page's "host" attribute is right only once the page file is there.
LRESULT CMeetSharePlayerCtrl::OnCreatePage() {
  if (plugin_) SetHost(hostId_);
  return CMeetShareBaseCtrl::OnCreatePage();
}

LRESULT CMeetSharePlayerCtrl::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  const HWND before = pageWindow_;
  CMeetSharePluginCtrl::OnCreateControl(request);
  if (!pageWindow_ || pageWindow_ == before) return 0;
  SetElementText(L"CTRL_URL", fileUrl_.c_str());
  ::SetTimer(m_hWnd, kTimerId, kTimerMs, nullptr);
  return 0;
}

LRESULT CMeetSharePlayerCtrl::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  const bool ours = pageWindow_ && notice->inoutControlHwnd == pageWindow_;
  CMeetSharePluginCtrl::OnDestroyControl(notice);
  if (ours) ::KillTimer(m_hWnd, kTimerId);
  return 0;
}

HWND CMeetSharePlayerCtrl::CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                                      const std::wstring& fileUrl) {
  if (!plugin_) return nullptr;
  plugin_->SetHost(hostId_);
  // Without a file of our own the address came from the page list: the page shows, empty,
  // when it is none of the file server's.
  const std::wstring url = localPath.empty() && !OnFileServer(fileUrl) ? std::wstring() : fileUrl;
  LONG_PTR page = 0;
  plugin_->CreatePage(m_hWnd, pageId, static_cast<ULONG>(type), static_cast<ULONG>(MEET::SelfUserId()), creator,
                      localPath.c_str(), url.c_str(), &page);
  return reinterpret_cast<HWND>(page);
}

void CMeetSharePlayerCtrl::ParsePageInfo(const char* text, int length) {
  PageInfoReading reading;
  const char* url = text && ReadPageInfo(text, &reading) && reading.content ? reading.content->Attribute("url") : nullptr;
  if (url && !OnFileServer(Platform::Utf8ToWide(url))) return;
  CMeetSharePluginCtrl::ParsePageInfo(text, length);
}

bool CMeetSharePlayerCtrl::OnFileServer(const std::wstring& url) const {
  if (!IsWebAddress(url)) return false;
  const std::wstring server =
      uploadAddress_.empty() ? GetAppConfig()->GetString(L"domain", L"file", nullptr) : uploadAddress_;
  std::wstring host, serverHost, path, scheme;
  WORD port = 0;
  if (server.empty() || !SplitUrl(url.c_str(), host, path, port, scheme)) return false;
  // A bare "host[:port]" has no path yet, which the split wants.
  const size_t schemeEnd = server.find(L"://");
  const size_t slash = server.find(L'/', schemeEnd == std::wstring::npos ? 0 : schemeEnd + 3);
  const std::wstring withPath = slash == std::wstring::npos ? server + L"/" : server;
  return SplitUrl(withPath.c_str(), serverHost, path, port, scheme) && host == serverHost;
}

int CMeetSharePlayerCtrl::OnClick(HELEMENT target, int x, int) {
  element clicked(target);
  element bar = clicked;
  while (bar.is_valid() && bar.get_attribute("id") != std::wstring(kProgress)) bar = bar.parent();
  if (!bar.is_valid() || !Presenting()) return 0;
  const RECT at = clicked.get_location(ROOT_RELATIVE | BORDER_BOX);
  const RECT bounds = bar.get_location(ROOT_RELATIVE | BORDER_BOX);
  SeekAt(at.left + x, bounds.left, bounds.right);
  return 0;
}

void CMeetSharePlayerCtrl::SeekAt(int x, int left, int right) {
  if (!plugin_ || right <= left) return;
  const double duration = plugin_->GetDuration();
  if (duration <= 0) return;
  int percent = (x - left) * 100 / (right - left);
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  SetElementValue(kProgress, std::to_wstring(percent).c_str());
  plugin_->SetPosition(duration * percent / 100.0);
  GetRootElement().update(true);
}

std::wstring CMeetSharePlayerCtrl::TimeText(double position, double duration) {
  return CTools::FormatDuration(static_cast<DWORD>(position)) + L"/" + CTools::FormatDuration(static_cast<DWORD>(duration));
}

void CMeetSharePlayerCtrl::ShowTime() {
  if (!plugin_ || !plugin_->IsPlay()) return;
  const double position = plugin_->GetPosition();
  const double duration = plugin_->GetDuration();
  if (position <= 0 || duration <= 0) return;
  SetElementText(L"CTRL_TIME", TimeText(position, duration).c_str());
  SetElementValue(kProgress, std::to_wstring(static_cast<int>(position * 100 / duration)).c_str());
  GetRootElement().update(true);
}

const wchar_t* CMeetSharePlayerCtrl::StateKey(int state) {
  static const wchar_t* const kKeys[] = {
      L"MSG_WMP_UNDEFINED",   L"MSG_WMP_STOPPED",      L"MSG_WMP_PAUSED",    L"MSG_WMP_PLAYING",
      L"MSG_WMP_SCANFORWARD", L"MSG_WMP_SCANREVERSE",  L"MSG_WMP_BUFFERING", L"MSG_WMP_WAITING",
      L"MSG_WMP_MEDIAEND",    L"MSG_WMP_TRANSITIONING", L"MSG_WMP_READY",     L"MSG_WMP_RECONNECTING",
      L"MSG_WMP_LAST",
  };
  return state >= 0 && state <= 12 ? kKeys[state] : kKeys[0];
}

void CMeetSharePlayerCtrl::OnStateChanged(int state, double) {
  SetElementText(L"CTRL_STATE", GetLanguageTable().GetText(StateKey(state)).c_str());
  SetBodyAttribute("state", state);
  GetRootElement().update(true);
}

// Followers do not echo the presenter's page info back into the meeting.
void CMeetSharePlayerCtrl::OnPageAction(const char* text, int length) {
  if (Presenting()) SendPageInfo(text, length);
}
