#include "Platform/office/SlidePictures.h"

#include <dirent.h>

#include <cstdlib>
#include <map>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Processes.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeConvert.h"

namespace Platform {
namespace office {
namespace {

// The longer side of a slide's picture, in pixels: sharp on a class's projector, small enough that
// a long deck is quickly made.
const wchar_t kPictureSize[] = L"1600";

// pdftoppm numbers its pictures "slide-1.png", or "slide-01.png" and on for longer documents.
std::map<long, std::wstring> NumberedPictures(const std::wstring& folder) {
  std::map<long, std::wstring> pictures;
  DIR* dir = opendir(WideToUtf8(folder).c_str());
  if (!dir) return pictures;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const std::string head = "slide-", tail = ".png";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
      continue;
    }
    char* end = nullptr;
    const long number = strtol(name.c_str() + head.size(), &end, 10);
    if (end == name.c_str() + name.size() - tail.size() && number > 0) pictures[number] = folder + Utf8ToWide(name);
  }
  closedir(dir);
  return pictures;
}

}  // namespace

std::wstring PictureProgram() { return Utf8ToWide(FindOnPath("pdftoppm")); }

std::vector<std::wstring> RenderSlides(const std::wstring& deck, PrivateFolder& work, const RunOwner& owner) {
  std::vector<std::wstring> slides;
  const std::wstring program = PictureProgram();
  if (program.empty()) {
    OutputDebugStringW(L"No picture maker (pdftoppm) for the slides\n");
    return slides;
  }
  const std::wstring pdf = ConvertWithOffice(deck, L"pdf", work, owner);
  const std::wstring out = pdf.empty() ? std::wstring() : work.NewFolder(L"slides");
  if (out.empty()) return slides;
  const std::vector<std::wstring> arguments{L"-png", L"-scale-to", kPictureSize, pdf, out + L"slide"};
  const RunResult run = RunTracked(program, arguments, out, work.Path() + L"pdftoppm.log", kRunLimitMs, owner);
  if (run.end != RunResult::kExited || run.exitCode != 0) {
    OutputDebugStringW((L"The slides of " + deck + L" were not made into pictures\n").c_str());
    return slides;
  }
  // Every page from the first on, none missing.
  const std::map<long, std::wstring> pictures = NumberedPictures(out);
  for (const auto& picture : pictures) {
    if (picture.first != static_cast<long>(slides.size()) + 1) return {};
    slides.push_back(picture.second);
  }
  return slides;
}

}  // namespace office
}  // namespace Platform
