// The window gallery: every window of the client, made headless in each of its states and written
// as <window>-<state>.png for the screen and the contrast media, with an index.html beside them.
//
// A window joins with one registration in a file of its own here:
//
//   const bool registered = Gallery::Register({"notify", {
//       Gallery::Shown("short", [] { return (new CNotifyWnd)->Create(L"Hello", L"Notice", nullptr, 0); }),
//       ...}});
//
// A state makes the window as the client does (its real class, with sample data), in the media
// the system's high-contrast setting gives; the gallery renders it at its own size. Shown() is for
// a window that stays when made (it is destroyed after the picture), Modal() for a dialog whose
// call returns only when it closes (the picture is taken while it runs, then it is cancelled).
// OpenPage() makes a window of a page the code fills, for windows whose class needs more than the
// gallery has (a logged-in client's web panels).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Clock.h"

namespace Gallery {

// Takes the picture of a window; false when it could not be written.
using Shot = std::function<bool(HWND window)>;

struct State {
  std::string name;
  std::function<bool(const Shot& shot)> show;
};

// A window that `open` makes and returns (null when it could not be made).
State Shown(std::string name, std::function<HWND()> open);
// A modal dialog titled `title` (its page's <title>) that `run` shows; `fill` changes its page
// before the picture, for states the dialog shows later on its own.
State Modal(std::string name, std::wstring title, std::function<void()> run,
            std::function<void(htmlayout::dom::element root)> fill = nullptr);
// The gallery's manual clock, in force while it runs; Settle() moves it on one second, letting
// timers (fades, count-downs) run and posted work arrive.
Platform::ManualClock& Clock();
void Settle();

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

// The same for a page of the gallery's own, written for a picture of what is no page (a native menu).
HWND OpenHtml(const std::string& html, int width, int height,
              const std::function<void(htmlayout::dom::element root)>& fill = nullptr);

// A window of the screen's `area` (screen coordinates) showing the desktop and the top-level
// windows given, each at its place, as they stand when it is made.
HWND OpenScreenArea(const RECT& area, const std::vector<HWND>& windows);

// Sets the value an input or a text area shows.
void SetValue(htmlayout::dom::element root, const char* id, const wchar_t* value);

}  // namespace Gallery
