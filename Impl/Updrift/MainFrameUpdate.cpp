// The main window's side of an update: starting it, and what the engine's messages show.
#include <cwchar>

#include "Common/TextUtil.h"
#include "Platform/kernel/Shell.h"
#include "Platform/user/User.h"
#include "Platform/wininet/WinInet.h"
#include "Updrift/MainFrame.h"
#include "Updrift/ServerList.h"
#include "Updrift/TrayIconWnd.h"
#include "Updrift/UpdateAddress.h"
#include "Updrift/UpdriftMessages.h"

namespace Updrift {

namespace {

// A share in percent; a total of 0 (a download that announced no length) shows 0.
int Percent(long long done, long long total) { return total > 0 ? static_cast<int>(done * 100 / total) : 0; }

const wchar_t* FailureKey(int kind) {
  switch (kind) {
    case kFailDownload: return L"IDT_TITLE_DOWNFAILED";
    case kFailApply: return L"IDT_TITLE_UPDATEFAILED";
    case kFailNewVersion: return L"IDT_TITLE_NEW_VERSION";
    case kFailManifest: return L"IDT_TITLE_READCONFIGFAILED";
    case kFailServerList: return L"IDT_TITLE_INITSVRFAILED";
    case kFailUnsigned: return L"IDT_TITLE_UNSIGNED";
    default: return nullptr;
  }
}

const wchar_t* StageKey(int stage) {
  switch (stage) {
    case kStageDownload: return L"IDT_TITLE_DOWNLOADSTATE";
    case kStageUnpack: return L"IDT_TITLE_UNZIPSTATE";
    case kStageApply: return L"IDT_TITLE_EXECUTESTATE";
    default: return nullptr;
  }
}

}  // namespace

// The server list is fetched here, before the window shows; the first server does the rest.
void CMainFrame::StartUpdate() {
  if (order_->type == 0) {
    SendMessageW(m_hWnd, kMsgFailed, kFailNewVersion, 0);
    return;
  }
  if (!settings_.caFile.empty()) Platform::SetInternetTrustedCaFile(settings_.caFile);
  const bool installer = order_->type == CUpdriftServer::kInstall;
  const ListLoad load = LoadServerList(order_->server, m_hWnd, settings_, installer, servers_);
  if (load == ListLoad::kLoaded) {
    servers_.front()->Start(order_->type);
    return;
  }
  SendMessageW(m_hWnd, kMsgFailed, load == ListLoad::kUnsigned ? kFailUnsigned : kFailServerList, 0);
}

void CMainFrame::OnTotalProgress(WPARAM count, LPARAM index) {
  const int percent = Percent(static_cast<long long>(index), static_cast<long long>(count));
  SetBar("progress_total", percent);
  SetCaption(Text(L"IDT_TITLE_APP") + L"-(" + std::to_wstring(percent) + L"%)");
}

void CMainFrame::OnFileProgress(int stage, const FileProgress* record) {
  if (!record) return;
  const int percent = Percent(record->done, record->total);
  SetBar("progress_current", percent);
  const wchar_t* key = StageKey(stage);
  std::wstring status = key ? Text(key) : std::wstring();
  status = Replaced(Replaced(status, L"%FILENAME%", record->name), L"%PROGRESS%", std::to_wstring(percent));
  SetStatus(status);
}

void CMainFrame::OnFailure(int kind) {
  const wchar_t* key = FailureKey(kind);
  const std::wstring text = key ? Text(key) : std::wstring();
  ShowFailureText(text);
  // The person may go to the product's page for the installer; where that is, the installation says.
  const bool ok = MessageBoxW(nullptr, text.c_str(), Text(L"IDT_TITLE_MSGBOX").c_str(), MB_OK) == IDOK;
  if (ok && IsWebAddress(settings_.downloadPage))
    ShellExecuteW(nullptr, L"open", settings_.downloadPage.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

// The status line counts up to three dots and starts again.
void CMainFrame::OnStatusTimer() {
  dots_ = dots_ + 1 > 3 ? 0 : dots_ + 1;
  SetElementText("update_state", status_ + std::wstring(static_cast<size_t>(dots_), L'.'));
}

}  // namespace Updrift
