// The meeting window's desktop recording: started from the page into a file the user chose in
// the user's course files, marked paused, stopped after a question, and stopped with the window.
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

// The save dialog offers recordings.
const DWORD kRecordingFilter = 0x80;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

std::wstring& RecorderLibraryName() {
  static std::wstring name = L"libvidora.dll";
  return name;
}

}  // namespace

const wchar_t* CMeetView::RecorderLibrary() { return RecorderLibraryName().c_str(); }

void CMeetView::UseRecorderLibrary(const std::wstring& library) {
  RecorderLibraryName() = library.empty() ? L"libvidora.dll" : library;
}

std::wstring CMeetView::ProposedRecordingPath() {
  const std::wstring folder = GetUserDataFolder(MEET::SelfUserId(), L"CourseFiles");
  if (!folder.empty()) CreateFolderPath(folder.c_str());
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t name[64];
  swprintf(name, sizeof name / sizeof name[0], L"%04d%02d%02d_%02d%02d_%04d.mp4", now.wYear, now.wMonth, now.wDay,
           now.wHour, now.wMinute, now.wMilliseconds);
  return folder + name;
}

// A chosen name without ".mp4", or with it only as its first characters (a hidden file's name),
// records into the name with ".mp4" appended.
std::wstring CMeetView::WithMp4Extension(const std::wstring& path) {
  const size_t nameAt = path.size() - GetFileNameFromPath(path.c_str()).size();
  return path.find(L".mp4", nameAt + 1) == std::wstring::npos ? path + L".mp4" : path;
}

// A recording already running is resumed from a pause, never started twice. The body shows
// "start" only once the recorder holds a recording; a start that failed says so.
LRESULT CMeetView::OnCmd_RecordStart(const HtmlCommandRecord&, int) {
  if (IsRecording()) {
    if (recordPaused_) SetBodyAttribute("record", L"start");
    recordPaused_ = false;
    return 0;
  }
  RECT desktop{};
  ::GetClientRect(::GetDesktopWindow(), &desktop);
  const int width = desktop.right - desktop.left;
  const int height = desktop.bottom - desktop.top;
  std::wstring path = ProposedRecordingPath();
  if (!CTools::FileDialog(m_hWnd, path, false, kRecordingFilter)) return 0;
  path = WithMp4Extension(path);
  StartRecord(GetShortPath(path.c_str()).c_str(), 32000, 2, 0, 0, width, height, 0, 0, width, height, 2048, 15);
  if (!IsRecording()) {
    CTools::ShowMessage(m_hWnd, Text(L"MSG_RECORD_FAILED").c_str());
    return 0;
  }
  SetBodyAttribute("record", L"start");
  return 0;
}

// The recorder itself has no pause: the page shows the mark, the file goes on.
LRESULT CMeetView::OnCmd_RecordPause(const HtmlCommandRecord&, int) {
  recordPaused_ = IsRecording();
  SetBodyAttribute("record", L"pause");
  return 0;
}

LRESULT CMeetView::OnCmd_RecordStop(const HtmlCommandRecord&, int) {
  if (!IsRecording()) return 0;
  if (CTools::MsgBox(m_hWnd, Text(L"MSGBOX_REC_CLOSE").c_str(), nullptr, MB_OKCANCEL) != IDOK) return 0;
  StopRecord();
  recordPaused_ = false;
  SetBodyAttribute("record", L"stop");
  return 0;
}
