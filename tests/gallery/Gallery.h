// The window gallery: every window of the client, made headless in each of its states and written
// as <window>-<state>.png for the screen and the contrast media, with an index.html beside them.
//
// A window joins with one registration in a file of its own here:
//
//   static const bool registered = Gallery::Register({"notify", {
//       {"short", [] { return (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0); }},
//       ...}});
//
// Each state's `open` makes the window as the client does (its real class, with sample data) and
// returns it; the gallery renders it at its own size and destroys it. Windows that are a page the
// code fills can use OpenPage, which loads a page of the resource library as the client's views do
// (the media type of the system's high-contrast setting, style sheets and pictures from the
// library) and hands its root element to the set-up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"

namespace Gallery {

struct State {
  std::string name;
  std::function<HWND()> open;
};

struct Window {
  std::string name;
  std::vector<State> states;
};

bool Register(Window window);
const std::vector<Window>& Windows();

// A top-level engine window of `width` x `height` (0: the page's own width, its own height at that
// width) showing
// the page `file` of the resource library, filled by `fill`; null when the page is missing.
HWND OpenPage(const wchar_t* file, int width, int height,
              const std::function<void(htmlayout::dom::element root)>& fill = nullptr);

// Sets the value an input or a text area shows.
void SetValue(htmlayout::dom::element root, const char* id, const wchar_t* value);

}  // namespace Gallery
