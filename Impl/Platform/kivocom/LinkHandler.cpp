#include "Platform/kivocom/LinkHandler.h"

#include <sstream>

#include "Platform/registry/Autostart.h"

namespace Platform {
namespace kivocom {

const char kEntryName[] = "kivo-loader.desktop";
const char kSchemeType[] = "x-scheme-handler/kivo";

std::string DesktopEntry(const std::wstring& loaderPath) {
  // Quoted by the desktop-entry rules; the link itself comes as one argument (%u).
  const std::string exec = DesktopExec(L"\"" + loaderPath + L"\"");
  if (exec.empty()) return std::string();
  return "[Desktop Entry]\nType=Application\nName=Tessel link loader\nNoDisplay=true\nExec=" + exec +
         " %u\nMimeType=" + kSchemeType + ";\n";
}

std::string WithoutHandler(const std::string& mimeApps, const std::string& type, const std::string& entry) {
  std::istringstream in(mimeApps);
  std::string out, line;
  const std::string prefix = type + "=";
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) {
      out += line + "\n";
      continue;
    }
    std::istringstream apps(line.substr(prefix.size()));
    std::string kept, app;
    while (std::getline(apps, app, ';')) {
      if (!app.empty() && app != entry) kept += app + ";";
    }
    if (!kept.empty()) out += prefix + kept + "\n";
  }
  return out;
}

}  // namespace kivocom
}  // namespace Platform
