// The print processor's run: a print job's dump becomes one image file per page (or one file of
// all pages), named and stored as the printer settings say, while the status window shows how far
// it is; at the end the classroom client (INI store) or the configured client application
// (registry store) hears of the first image.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/vcl/Graphics.h"
#include "printer/rasterwell/Frmproces.h"
#include "printer/rasterwell/scanutil.h"
#include "printer/rasterwell/vaneUtility.h"

// Ends of a run.
enum { rwDone = 0, rwFailed = 1 };

// The dump a command line names: the whole line, trimmed, when it names an existing file whose
// name holds ".TMP" in any case; else "scandata.tmp" of the system folder.
std::wstring DumpPathFor(const std::wstring& commandLine, const std::wstring& systemFolder);
// Whether the command line asks for the release notes ("/NOTE" in any case).
bool IsReleaseNotesRequest(const std::wstring& commandLine);
void ShowReleaseNotes();

class TPrintJob {
 public:
  explicit TPrintJob(const std::wstring& commandLine);
  ~TPrintJob();
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  // rwDone, also for a job that ends early (no dump, cancelled); rwFailed when an error ended it
  // (its text was shown).
  int Run();
  // The texts the job showed as its status, in order.
  const std::vector<std::wstring>& Statuses() const { return statuses_; }

 private:
  bool StartUp();
  void ReadSettings();
  bool PageLoop();
  void WritePage(const std::wstring& path);
  void WriteDcxPage(const std::wstring& path);
  void EndOfJob();
  void Show(const std::wstring& text);
  void DeleteDump();

  std::wstring commandLine_;
  std::wstring dumpPath_;
  std::wstring pcxPath_;
  TPrinterStore store_;
  std::unique_ptr<TDumpPages> pages_;
  Vcl::TBitmap page_;
  TProcessForm form_;
  int pageCount_ = 0;
  int pagesInDump_ = 0;
  int format_ = 101;
  int noMargin_ = 0;
  int ask_ = 0;
  int showProcess_ = 1;
  bool multipage_ = false;
  bool firstImage_ = true;
  std::wstring firstImagePath_;
  uint32_t readPosition_ = 0;
  std::vector<std::wstring> statuses_;
};
