// The updater's window, made by its own class on its own resources (the gallery carries them as
// the updater does), through an update: starting, downloading a file in English and Chinese,
// putting it in place, done, and a failed download.
#include <map>
#include <memory>
#include <string>

#include "Common/LanguageTable.h"
#include "Gallery.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Updrift/MainFrame.h"
#include "Updrift/UpdriftMessages.h"

namespace {

using Updrift::CMainFrame;

const CLanguageTable& Texts(const std::wstring& code) {
  static std::map<std::wstring, CLanguageTable> tables;
  auto found = tables.find(code);
  if (found != tables.end()) return found->second;
  CLanguageTable& table = tables[code];
  if (HRSRC resource = FindResourceW(nullptr, code.c_str(), L"xml"))
    table.LoadXml(LockResource(LoadResource(nullptr, resource)), static_cast<int>(SizeofResource(nullptr, resource)));
  return table;
}

// One window at a time: the gallery has destroyed the last state's before it asks for the next.
HWND Open(const wchar_t* language, void (*fill)(CMainFrame&, const CLanguageTable&)) {
  static std::unique_ptr<CMainFrame> frame;
  frame.reset(new CMainFrame(Texts(language), nullptr, Updrift::UpdateSettings()));
  HWND window = frame->Create();
  if (window && fill) fill(*frame, Texts(language));
  return window;
}

void Progress(CMainFrame& frame, int stage, const wchar_t* name, int total, int done, int files, int index) {
  Updrift::FileProgress record{name, total, done};
  SendMessageW(frame, Updrift::kMsgFileProgress, static_cast<WPARAM>(stage), reinterpret_cast<LPARAM>(&record));
  SendMessageW(frame, Updrift::kMsgTotalProgress, static_cast<WPARAM>(files), static_cast<LPARAM>(index));
}

void Downloading(CMainFrame& frame, const CLanguageTable&) {
  Progress(frame, Updrift::kStageDownload, L"a.dll", 1000, 400, 1000, 400);
}

void Applying(CMainFrame& frame, const CLanguageTable&) { Progress(frame, Updrift::kStageApply, L"a.dll", 1, 1, 4, 3); }

void Completed(CMainFrame& frame, const CLanguageTable& texts) {
  Progress(frame, Updrift::kStageApply, L"a.dll", 1, 1, 1, 1);
  frame.SetStatus(texts.GetText(L"IDT_TITLE_UPDATECOMPLETE"));
}

void Failed(CMainFrame& frame, const CLanguageTable& texts) {
  Progress(frame, Updrift::kStageDownload, L"a.dll", 1000, 400, 1000, 400);
  frame.ShowFailureText(texts.GetText(L"IDT_TITLE_DOWNFAILED"));
}

const bool registered = Gallery::Register({"updater", {
    Gallery::Shown("initialising", [] { return Open(L"ENG", nullptr); }),
    Gallery::Shown("downloading", [] { return Open(L"ENG", Downloading); }),
    Gallery::Shown("downloading-chs", [] { return Open(L"CHS", Downloading); }),
    Gallery::Shown("applying", [] { return Open(L"ENG", Applying); }),
    Gallery::Shown("completed", [] { return Open(L"ENG", Completed); }),
    Gallery::Shown("failed", [] { return Open(L"ENG", Failed); }),
}});

}  // namespace
