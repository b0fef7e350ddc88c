// What the file-transfer window shows (state, name, size, progress, speed, caption) and the
// datagrams, questions and notices it sends and shows.
#include <algorithm>
#include <cwchar>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/framework/HTMLSkin.h"

namespace {

constexpr int kNoticeSeconds = 3;
constexpr int kTextBuffer = 260;
constexpr double kKB = 1024.0;
constexpr double kMB = 1048576.0;
constexpr DWORD kTimerMs = 1000;

template <class... A>
std::wstring Format(const wchar_t* format, A... args) {
  wchar_t text[kTextBuffer];
  std::swprintf(text, kTextBuffer, format, args...);
  return text;
}

const wchar_t* BodyState(int state, int role) {
  switch (state) {
    case 0: return role == 1 ? L"filerequest_1" : L"filerequest_2";
    case 1: return L"fileping";
    case 2: return L"filetrans";
    case 3: return role == 1 ? L"filecomplete_1" : L"filecomplete_2";
  }
  return nullptr;
}

}  // namespace

std::wstring CFileView::SizeText(int bytes) {
  if (bytes / kMB > 1) return Format(L"%1.2fMB", bytes / kMB);
  if (bytes / kKB > 1) return Format(L"%1.2fKB", bytes / kKB);
  return Format(L"%dBytes", bytes);
}

std::wstring CFileView::ProgressText(DWORD done, int size) {
  if (done == 0 || size <= 0) return std::wstring();
  if (size / kMB > 1) return Format(L"%1.2fMB/%1.2fMB", done / kMB, size / kMB);
  if (size / kKB > 1) return Format(L"%1.2f KB/%1.2fKB", done / kKB, size / kKB);
  return Format(L"%d Bytes/%dBytes", static_cast<int>(done), size);
}

std::wstring CFileView::SpeedText(DWORD done, DWORD seconds) {
  const double elapsed = seconds == 0 ? 1.0 : static_cast<double>(seconds);
  const double perSecond = done / elapsed;
  if (perSecond / kMB > 1) return Format(L"%1.2fMB/S", perSecond / kMB);
  if (perSecond / kKB > 1) return Format(L"%dKB/S", static_cast<int>(perSecond / kKB));
  return Format(L"%dBytes/S", static_cast<int>(perSecond));
}

void CFileView::SetSizes() {
  sizeKB_ = static_cast<float>(info_->file_size / kKB);
  sizeMB_ = static_cast<float>(info_->file_size / kMB);
}

std::wstring CFileView::CaptionText() const {
  std::wstring text = GetLanguageTable().GetText(info_->role == 1 ? L"CAPTION_FILE_USER1" : L"CAPTION_FILE_USER2");
  ReplaceAll(text, L"%USERNAME%", peer_.fullname);
  return text;
}

void CFileView::UpdatePanel() {
  const std::wstring caption = CaptionText();
  if (m_hWnd)
    ::SendMessageW(::GetParent(m_hWnd), htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
  htmlayout::dom::element root = GetRootElement();
  if (!root.is_valid() || !root.find_first("body").is_valid()) return;
  const int state = info_->state;
  if (state == 2) ::SetTimer(m_hWnd, kTimerProgress, kTimerMs, nullptr);
  if (state == 3) ::KillTimer(m_hWnd, kTimerProgress);
  if (const wchar_t* body = BodyState(state, info_->role)) SetBodyAttribute("state", body);
  SetElementText(L"TEXT_FILENAME", info_->file_name.c_str());
  SetElementAttribute(L"TEXT_FILENAME", L"title", info_->path.c_str());
  SetElementText(L"TEXT_FILESIZE", SizeText(info_->file_size).c_str());
  SetElementValue(L"BTN_AUTOCLOSE", autoClose_ ? L"true" : L"false");
  root.update(true);
}

void CFileView::OnProgress(DWORD done, int size) {
  if (size <= 0) return;
  const int percent = static_cast<int>(done * 100.0 / size);
  if (percent <= 0) return;
  SetElementValue(L"CTRL_PROGRESS", std::to_wstring(percent).c_str());
  SetElementStyle(L"CTRL_PROGRESS_FILL", L"width", (std::to_wstring(std::min(percent, 100)) + L"%").c_str());
  const DWORD now = GetTickCount();
  if (speedStart_ == 0) speedStart_ = now;
  SetElementText(L"TEXT_TRANSBYTES", ProgressText(done, size).c_str());
  SetElementText(L"TEXT_TRANSSPEED", SpeedText(done, (now - speedStart_) / 1000).c_str());
  const std::wstring caption = Format(L"%ls (%d%%)", CaptionText().c_str(), percent);
  ::SendMessageW(::GetParent(m_hWnd), htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
  htmlayout::dom::element root = GetRootElement();
  if (root.is_valid()) root.update(true);
}

int CFileView::SendAck(bool accepted) {
  FileTransAck ack;
  ack.sender = Tessel::Instance()->GetUserId();
  ack.file_id = info_->file_id;
  ack.answer = accepted ? 1 : 0;
  return Tessel::Instance()->SendToServer(info_->peer_id, &ack);
}

void CFileView::SendCancel() {
  FileTransCancel cancel;
  cancel.sender = Tessel::Instance()->GetUserId();
  cancel.file_id = info_->file_id;
  Tessel::Instance()->SendToServer(info_->peer_id, &cancel);
}

std::wstring CFileView::Notice(const wchar_t* key) {
  std::wstring text = GetLanguageTable().GetText(key);
  ReplaceAll(text, L"%FILENAME%", info_->file_name);
  MsgrMgr::Instance()->ShowNotify(text, kNoticeSeconds);
  return text;
}

bool CFileView::Ask(const wchar_t* key) {
  return CTools::MsgBox(m_hWnd, GetLanguageTable().GetText(key).c_str(), nullptr, MB_OKCANCEL) == IDOK;
}

void CFileView::CloseFrame() {
  if (m_hWnd) Tessel::Instance()->CloseFrame(::GetParent(m_hWnd));
}
