// HtmlSnapshot PAGE OUT.png [WIDTH [HEIGHT]] [--media TYPE]
// Renders a page as the client's windows show it: PAGE is a file, or the name of a page of the
// resource library beside the program ("login.htm"). What the page refers to comes from the
// resource library by its last name component, else from disk, as the views load it. A HEIGHT
// of 0 (the default) takes the page's own height at WIDTH (default 320).
#include <limits.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Snapshot.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"

namespace {

HMODULE Library() {
  static HMODULE library = LoadLibraryW((Platform::ModuleFolder() + L"ResDll.dll").c_str());
  return library;
}

// A resource by file name ("login.htm": name "login", type "htm"); empty when there is none.
std::string Resource(const std::wstring& file) {
  const size_t dot = file.rfind(L'.');
  if (!Library() || dot == std::wstring::npos) return std::string();
  HRSRC found = FindResourceW(Library(), file.substr(0, dot).c_str(), file.substr(dot + 1).c_str());
  if (!found) return std::string();
  return std::string(static_cast<const char*>(LockResource(LoadResource(Library(), found))), SizeofResource(Library(), found));
}

LRESULT CALLBACK Serve(UINT message, WPARAM, LPARAM lParam, LPVOID) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message != WM_NOTIFY || header->code != HLN_LOAD_DATA) return 0;
  auto* request = reinterpret_cast<LPNMHL_LOAD_DATA>(header);
  const std::wstring uri = request->uri;
  const size_t slash = uri.find_last_of(L"/\\");
  std::string bytes = Resource(slash == std::wstring::npos ? uri : uri.substr(slash + 1));
  if (!bytes.empty()) {
    HTMLayoutDataReady(header->hwndFrom, request->uri, reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()));
  }
  return LOAD_OK;
}

const char kUsage[] =
    "usage: HtmlSnapshot PAGE OUT.png [WIDTH [HEIGHT]] [--media TYPE]\n"
    "Renders PAGE (a file, or a page of the resource library beside the program) as the client's\n"
    "windows show it, WIDTH pixels wide (320) and HEIGHT high (0: the page's own), for the media\n"
    "TYPE (screen), into OUT.png.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  Platform::Html::PageSnapshot page;
  std::string source, out;
  int number = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--media" && i + 1 < argc) {
      page.media = Platform::Utf8ToWide(argv[++i]);
    } else if (arg[0] == '-') {
      // An option it does not know, or --media without its type: a page file that begins with
      // a dash is named "./-...".
      return Usage();
    } else if (source.empty()) {
      source = arg;
    } else if (out.empty()) {
      out = arg;
    } else if (number++ == 0) {
      page.width = std::atoi(arg.c_str());
    } else {
      page.height = std::atoi(arg.c_str());
    }
  }
  if (source.empty() || out.empty() || page.width <= 0) return Usage();
  std::ifstream file(source, std::ios::binary);
  if (file) {
    page.html.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    char* path = realpath(source.c_str(), nullptr);
    page.baseUrl = Platform::Utf8ToWide("file://" + std::string(path ? path : source.c_str()));
    std::free(path);
  } else {
    page.html = Resource(Platform::Utf8ToWide(source));
  }
  if (page.html.empty()) {
    std::fprintf(stderr, "HtmlSnapshot: no page %s (neither a file nor a page of the resource library)\n", source.c_str());
    return 1;
  }
  page.host = &Serve;
  if (!Platform::Html::RenderPageToPng(page, Platform::Utf8ToWide(out))) {
    std::fprintf(stderr, "HtmlSnapshot: %s could not be rendered to %s\n", source.c_str(), out.c_str());
    return 1;
  }
  return 0;
}
