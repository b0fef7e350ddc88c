// Pages rendered straight to PNG files, without a screen: for tests, and for developers who want
// to see a page at a given size.
#pragma once

#include <string>

#include "Platform/htmlayout/HTMLayoutTypes.h"

namespace Platform {
namespace Html {

struct PageSnapshot {
  std::string html;      // UTF-8 markup
  std::wstring baseUrl;  // resolves the page's addresses ("file:///..." reads files)
  std::wstring media = L"screen";
  int width = 320;
  int height = 0;  // 0: the page's own height at that width
  // Serves what the page asks for (HLN_LOAD_DATA ...); null leaves everything to the engine.
  LPHTMLAYOUT_NOTIFY host = nullptr;
  LPVOID hostParam = nullptr;
};

// Lays the page out in a window of the engine's class on the calling thread and writes what it
// shows; false when the page cannot be loaded or the file cannot be written.
bool RenderPageToPng(const PageSnapshot& page, const std::wstring& pngPath);

}  // namespace Html
}  // namespace Platform
