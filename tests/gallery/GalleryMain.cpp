// WindowGallery [FOLDER [PREFIX]]: writes every registered window (only those whose name starts
// with PREFIX, when given) in each of its states as
// FOLDER/<window>-<state>.png (screen media) and FOLDER/<window>-<state>-contrast.png (the
// high-contrast setting on), and FOLDER/index.html showing them side by side. Headless, on the
// manual clock; nothing leaves the machine. Exits 1 when a window cannot be made or written.
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Gallery.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Paint.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"

namespace {

void SetContrast(bool on) {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
  SystemParametersInfoW(SPI_SETHIGHCONTRAST, contrast.cbSize, &contrast, 0);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  const std::string folder = argc > 1 ? argv[1] : "gallery";
  const std::string only = argc > 2 ? argv[2] : "";
  if (!CreateDirectoryW(Platform::Utf8ToWide(folder).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    std::fprintf(stderr, "WindowGallery: cannot make the folder %s\n", folder.c_str());
    return 1;
  }
  // As the client at its start: the resource library every view loads its page from.
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  // In English, so captions and texts read as a user sees them rather than as their keys.
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  if (table) GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  Platform::ScopedClock scoped{Gallery::Clock()};
  RECT area{0, 0, 1280, 800};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);

  std::string rows;
  int failed = 0;
  for (const Gallery::Window& window : Gallery::Windows()) {
    if (window.name.compare(0, only.size(), only) != 0) continue;
    for (const Gallery::State& state : window.states) {
      const std::string base = window.name + "-" + state.name;
      std::string cells;
      for (bool contrast : {false, true}) {
        SetContrast(contrast);
        const std::string file = base + (contrast ? "-contrast" : "") + ".png";
        const std::wstring path = Platform::Utf8ToWide(folder + "/" + file);
        if (!state.show([&path](HWND window) { return Platform::RenderWindowToPng(window, path); })) {
          std::fprintf(stderr, "WindowGallery: %s could not be made\n", file.c_str());
          ++failed;
          cells += "<td>(missing)</td>";
          continue;
        }
        cells += "<td><img src=\"" + Escape(file) + "\" alt=\"" + Escape(file) + "\"></td>";
      }
      rows += "<tr><th>" + Escape(window.name) + "<br><small>" + Escape(state.name) + "</small></th>" + cells + "</tr>\n";
    }
  }
  SetContrast(false);
  std::ofstream index(folder + "/index.html");
  index << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Window gallery</title>\n"
        << "<style>body{font-family:sans-serif;background:#d9dde3;margin:16px}table{border-spacing:16px}"
        << "th{text-align:left;vertical-align:top;font-weight:bold}td{vertical-align:top}"
        << "img{box-shadow:0 2px 8px rgba(0,0,0,.35)}</style></head><body>\n"
        << "<h1>Window gallery</h1>\n<table>\n<tr><th>Window</th><th>Screen</th><th>Contrast</th></tr>\n"
        << rows << "</table>\n</body></html>\n";
  if (!index) {
    std::fprintf(stderr, "WindowGallery: cannot write %s/index.html\n", folder.c_str());
    return 1;
  }
  std::printf("WindowGallery: %s/index.html\n", folder.c_str());
  return failed ? 1 : 0;
}
