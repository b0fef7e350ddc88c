#include "ThemeFixture.h"

#include <cairo.h>
#include <dlfcn.h>

#include <strings.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/ResourceTable.h"
#include "Platform/user/Paint.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace ThemeTest {

const std::vector<File>& LibraryFiles() {
  static const std::vector<File> files = [] {
    std::vector<File> out;
    void* library = dlopen((TestEnv::BinDir() + "/libResDll.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto* table = library ? static_cast<const TesselResourceTable*>(dlsym(library, TESSEL_RESOURCE_TABLE_SYMBOL)) : nullptr;
    for (uint32_t i = 0; table && i < table->count; ++i) {
      const TesselResourceEntry& e = table->entries[i];
      out.push_back({e.name, e.type, std::string(reinterpret_cast<const char*>(e.data), static_cast<size_t>(e.end - e.data))});
    }
    return out;
  }();
  return files;
}

const std::map<std::string, std::string>& Tokens() {
  static const std::map<std::string, std::string> tokens = [] {
    std::map<std::string, std::string> out;
    std::istringstream in(TestEnv::ReadFile(TestEnv::SourceDir() + "/Impl/Tessel/res/theme/tokens.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const size_t space = line.find_first_of(" \t");
      if (space == std::string::npos) continue;
      out[line.substr(0, space)] = line.substr(line.find_first_not_of(" \t", space));
    }
    return out;
  }();
  return tokens;
}

uint32_t Colour(const std::string& hex) { return static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16)); }

namespace {

const File* Find(const std::wstring& uri) {
  std::string name = Platform::WideToUtf8(uri);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (const File& f : LibraryFiles()) {
    if (strcasecmp((f.name + "." + f.type).c_str(), name.c_str()) == 0) return &f;
  }
  return nullptr;
}

LRESULT CALLBACK Serve(UINT message, WPARAM, LPARAM lParam, LPVOID param) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message != WM_NOTIFY || header->code != HLN_LOAD_DATA) return 0;
  auto* request = reinterpret_cast<LPNMHL_LOAD_DATA>(header);
  const File* file = Find(request->uri);
  static_cast<PageWindow*>(param)->requests.emplace_back(request->uri, file != nullptr);
  if (file) {
    HTMLayoutDataReady(header->hwndFrom, request->uri, reinterpret_cast<LPBYTE>(const_cast<char*>(file->bytes.data())),
                       static_cast<DWORD>(file->bytes.size()));
  }
  return LOAD_OK;
}

double Channel(uint32_t c) {
  const double v = static_cast<double>(c & 0xff) / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) { return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb); }

}  // namespace

PageWindow::PageWindow(const std::string& page, const std::wstring& media, int w, int h) {
  const File* file = Find(Platform::Utf8ToWide(page));
  window = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, w, h > 0 ? h : 1, nullptr, nullptr, nullptr, nullptr);
  if (!file || !window) return;
  HTMLayoutSetCallback(window, &Serve, this);
  HTMLayoutSetMediaType(window, media.c_str());
  loaded = HTMLayoutLoadHtml(window, reinterpret_cast<LPCBYTE>(file->bytes.data()), static_cast<UINT>(file->bytes.size())) != FALSE;
  if (h <= 0) h = static_cast<int>(HTMLayoutGetMinHeight(window, static_cast<UINT>(w)));
  MoveWindow(window, 0, 0, w, h > 0 ? h : 1, FALSE);
}

PageWindow::~PageWindow() {
  if (window) DestroyWindow(window);
}

RECT PageWindow::Box(const char* selector) const {
  return htmlayout::dom::element::root_element(window).find_first(selector).get_location(ROOT_RELATIVE | BORDER_BOX);
}

bool PageWindow::Render(const std::string& path) {
  return Platform::RenderWindowToPng(window, Platform::Utf8ToWide(path)) && ReadPng(path, pixels, width, height);
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_flush(surface);
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = row[x] & 0xffffff;
    }
  }
  cairo_surface_destroy(surface);
  return ok;
}

size_t DistinctColours(const std::vector<uint32_t>& pixels, size_t limit) {
  std::set<uint32_t> seen;
  for (uint32_t p : pixels) {
    seen.insert(p);
    if (seen.size() >= limit) break;
  }
  return seen.size();
}

double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ThemeTest
