#include "printer/rasterwell/rasterwell.h"

#include <new>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/user/Dialogs.h"
#include "Platform/vcl/Classes.h"
#include "Platform/vcl/GifImage.h"
#include "Platform/vcl/SysUtils.h"
#include "printer/rasterwell/JPGImage.h"
#include "printer/rasterwell/PCX.h"
#include "printer/rasterwell/PngUnit.h"
#include "printer/rasterwell/Receivers.h"
#include "printer/rasterwell/TIF.h"

namespace {

const wchar_t kCaption[] = L"Rasterwell";

std::wstring Trim(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

}  // namespace

std::wstring DumpPathFor(const std::wstring& commandLine, const std::wstring& systemFolder) {
  const std::wstring fallback = systemFolder + L"/scandata.tmp";
  const std::wstring named = Trim(commandLine);
  // The name is checked in upper case but used as given: file names have their case here.
  if (named.empty() || !Vcl::FileExists(named) || LowerText(named).find(L".tmp") == std::wstring::npos) return fallback;
  return named;
}

bool IsReleaseNotesRequest(const std::wstring& commandLine) { return SameTextNoCase(Trim(commandLine), L"/NOTE"); }

void ShowReleaseNotes() {
  const std::wstring notes =
      L"Version 3.6.0.0 updates:\r\n"
      L"1)Start now, PCX Format is Supported.\r\n"
      L"Version 3.5.0.5 updates:\r\n"
      L"1)Delete scandata.tmp at the end of conversion.\r\n"
      L"Version 3.5.0.4 updates:\r\n"
      L"1) Start this version, release note can be read by type 'Rasterwell.exe  /note' under command line.\r\n"
      L"2) By replacing dynamic memory allocation for each page. the coversion is much faster.\r\n"
      L"3) When client app, specified in 'After Print' does not exist, it display a message.";
  MessageBoxW(nullptr, notes.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
}

TPrintJob::TPrintJob(const std::wstring& commandLine) : commandLine_(commandLine) {}

TPrintJob::~TPrintJob() = default;

int TPrintJob::Run() {
  try {
    if (!StartUp()) return rwDone;
    if (PageLoop()) EndOfJob();
    return rwDone;
  } catch (const Vcl::Exception& error) {
    form_.Close();
    MessageBoxW(nullptr, error.Message().c_str(), kCaption, MB_OK | MB_ICONERROR);
  } catch (const std::bad_alloc&) {
    form_.Close();
    MessageBoxW(nullptr, L"Out of memory", kCaption, MB_OK | MB_ICONERROR);
  }
  DeleteDump();
  return rwFailed;
}

// False when there is no dump to convert.
bool TPrintJob::StartUp() {
  InitPaperTables();
  dumpPath_ = DumpPathFor(commandLine_, Platform::SystemFolder());
  if (!Vcl::FileExists(dumpPath_)) return false;
  pcxPath_ = GetParentFolder(dumpPath_.c_str()) + L"/vanebwpnt.tmp";
  store_ = ChooseSettingsStore();
  TDumpHeader header;
  if (!ReadDumpHeader(dumpPath_, &header)) throw Vcl::Exception(L"The print data has no header: " + dumpPath_);
  const TPageGeometry geometry = LookupPaperSize(header.paperCode, header.resolution, header.orientation);
  if (!geometry.Usable()) {
    throw Vcl::Exception(L"The print data's paper size \"" + Platform::Utf8ToWide(header.paperCode) + L"\" at resolution " +
                         std::to_wstring(header.resolution) + L" is not known.");
  }
  pages_ = std::make_unique<TDumpPages>(header, geometry);
  ReadSettings();
  StoreSetting(store_, kImageOutput, L"0", L"Page_Number");
  if (showProcess_ == 1) form_.Open();
  page_.SetSize(geometry.width, geometry.height);
  const int mapWidth = LoadSettingInt(store_, kImageOutput, 0, L"MAP_TO_WIDTH");
  const int mapHeight = mapWidth > 0 ? LoadSettingInt(store_, kImageOutput, 0, L"MAP_TO_HEIGHT") : 0;
  pages_->SetMap(mapWidth, mapHeight);
  if (form_.Exists()) pagesInDump_ = pages_->CountPages(dumpPath_);
  return true;
}

void TPrintJob::ReadSettings() {
  noMargin_ = LoadSettingInt(store_, kImageOutput, 0, L"No_Margin");
  ask_ = LoadSettingInt(store_, kImageOutput, 0, L"Ask_OUTPUT_FILE");
  format_ = LoadSettingInt(store_, kImageOutput, 101, L"IMAGE_OUTPUT_FORMAT");
  showProcess_ = LoadSettingInt(store_, kImageOutput, 1, L"Show_Process");
  multipage_ = format_ == 121 || (format_ >= 220 && format_ <= 224);
}

// False when the job ended early: the save dialog or the status window cancelled it.
bool TPrintJob::PageLoop() {
  std::wstring path;
  for (;;) {
    page_.SetWidth(pages_->Geometry().width);
    const TPageResult read = pages_->ReadDumpPage(dumpPath_, readPosition_, page_, noMargin_ != 0);
    ++pageCount_;
    if (read == prPage) {
      path = BuildOutputFileName(store_, format_, ask_);
      if (path.empty()) {
        form_.Close();
        DeleteDump();
        return false;
      }
      form_.ShowPage(pageCount_, pagesInDump_);
      Show(L"Checking data for page " + std::to_wstring(pageCount_));
      WritePage(path);
      if (firstImage_) {
        StoreSetting(store_, kImageOutput, path, L"First_Image_File_This_Session");
        firstImagePath_ = path;
        firstImage_ = false;
      }
    }
    StoreSetting(store_, kImageOutput, std::to_wstring(pageCount_), L"Page_Number");
    Show(L"converting " + path);
    if (form_.Exists() && form_.Cancelled()) {
      form_.Close();
      DeleteDump();
      return false;
    }
    if (read == prNoPage) return true;
  }
}

void TPrintJob::WritePage(const std::wstring& path) {
  const int resolution = pages_->Header().resolution;
  if (format_ == 120) {
    WritePcxFile(path, page_);
  } else if (format_ == 121) {
    WriteDcxPage(path);
  } else if (format_ >= 200 && format_ <= 205) {
    WriteTiffPage(page_, path, format_, resolution, false);
  } else if (format_ >= 220 && format_ <= 224) {
    WriteTiffPage(page_, path, format_ - 20, resolution, true);
  } else if (format_ == 225) {
    WriteTiffPage(page_, path, tkPackBits2, resolution, false);
  } else if (format_ == 300) {
    Vcl::TGIFImage gif;
    gif.Assign(page_);
    gif.SaveToFile(path);
  } else if (format_ == 400) {
    SavePngFile(page_, path);
  } else if (format_ == 500) {
    SaveJpegFile(page_, path, LoadSettingInt(store_, kImageOutput, 80, L"Jpeg_Quality"));
  } else {
    // 100, 101 and codes of no format of their own: the bitmap's BMP form.
    page_.SaveToFile(path);
  }
}

// Every page becomes a PCX file of its own, appended to the job's DCX file and listed in it.
void TPrintJob::WriteDcxPage(const std::wstring& path) {
  if (firstImage_) CreateDcxFile(path);
  DeleteFileW(pcxPath_.c_str());
  WritePcxFile(pcxPath_, page_);
  AddDcxPage(path, AppendFileData(path, pcxPath_));
}

void TPrintJob::EndOfJob() {
  if (multipage_) {
    const int next = LoadSettingInt(store_, kImageOutput, 1, L"Next_Image_File_Count");
    if (next != 0) StoreSetting(store_, kImageOutput, std::to_wstring(next + 1), L"Next_Image_File_Count");
  }
  StoreSetting(store_, kImageOutput, L"0", L"Page_Number");
  form_.ShowPage(pagesInDump_, pagesInDump_);
  form_.JobDone();
  Show(L"Print job is completed.");
  if (!firstImage_) {
    if (store_.kind == ssRegistry) {
      RunAfterPrintAction(firstImagePath_, form_.m_hWnd);
    } else {
      // The path as the settings hold it, which the printer's other parts may have read too.
      const std::wstring first = LoadSettingText(store_, kImageOutput, L"", L"First_Image_File_This_Session");
      NotifyReceiverWindow(kClassroomReceiver, first, nullptr);
      NotifyReceiverWindow(kAssistantReceiver, first, nullptr);
    }
  }
  form_.Close();
  DeleteDump();
}

void TPrintJob::Show(const std::wstring& text) {
  statuses_.push_back(text);
  form_.ShowProcessStatus(text);
}

// A job's printed content does not stay behind once the job is over.
void TPrintJob::DeleteDump() {
  if (!dumpPath_.empty()) DeleteFileW(dumpPath_.c_str());
}
