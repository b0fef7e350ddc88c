#include "Platform/office/DocumentPrinter.h"

#include <vector>

#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Files.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeConvert.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PrivateFolder.h"

namespace Platform {
namespace office {
namespace {

const int kMostNames = 100;

// Ghostscript reads a '%' of the output name as the start of a page number.
std::wstring GhostscriptName(const std::wstring& path) {
  std::wstring escaped;
  for (wchar_t c : path) escaped += c == L'%' ? std::wstring(L"%%") : std::wstring(1, c);
  return escaped;
}

std::wstring PagesOf(const std::wstring& pdf, PrivateFolder& work) {
  const std::wstring program = GhostscriptProgram();
  const std::wstring out = work.NewFolder(L"pages");
  if (program.empty() || out.empty()) return std::wstring();
  const std::wstring pages = out + L"pages.tif";
  const std::vector<std::wstring> arguments{L"-dSAFER", L"-dBATCH", L"-dNOPAUSE", L"-dQUIET",
                                            L"-sDEVICE=tiff24nc", L"-sCompression=lzw", L"-r150",
                                            L"-sOutputFile=" + GhostscriptName(pages), pdf};
  const RunResult run = RunTracked(program, arguments, out, out + L"gs.log", kRunLimitMs, RunOwner());
  return run.end == RunResult::kExited && run.exitCode == 0 && HasContent(pages) ? pages : std::wstring();
}

std::wstring Stem(const std::wstring& document) {
  const std::wstring name = document.substr(document.find_last_of(L"/\\") + 1);
  const size_t dot = name.find(L'.');
  const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
  return stem.empty() ? L"document" : stem;
}

// "<stem>.tif", else "<stem>(1).tif" and on.
std::wstring Place(const std::wstring& pages, const std::wstring& folder, const std::wstring& stem) {
  for (int n = 0; n < kMostNames; ++n) {
    const std::wstring name = n ? stem + L"(" + std::to_wstring(n) + L").tif" : stem + L".tif";
    if (PlaceCopy(pages, folder + name, false)) return folder + name;
    if (GetFileAttributesW((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES) break;
  }
  return std::wstring();
}

}  // namespace

std::wstring PrintToPages(const std::wstring& document, const std::wstring& folder) {
  PrivateFolder work;
  const std::wstring extension = PlainExtension(document);
  const std::wstring copy = work.CopyIn(document, extension.empty() ? L"document" : L"document." + extension);
  if (copy.empty()) {
    OutputDebugStringW((L"Cannot read the document " + document + L"\n").c_str());
    return std::wstring();
  }
  const std::wstring pdf = ConvertWithOffice(copy, L"pdf", work);
  const std::wstring pages = pdf.empty() ? std::wstring() : PagesOf(pdf, work);
  if (pages.empty()) return std::wstring();
  return Place(pages, folder, Stem(document));
}

}  // namespace office
}  // namespace Platform
