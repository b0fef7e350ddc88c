// A page window for the engine's tests: a window of a view-like class over the engine's class,
// whose host callback serves the page's data from the built resource library, attaches named
// behaviours from the registry, creates a child window for the widget "CTRL_VIDEO" and records
// what the engine tells it; a window-level handler records behaviour events and the window
// records the HTML command records it receives.
#pragma once

#include <string>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/htmlayout/HtmlCommand.h"

struct RecordedEvent {
  UINT cmd;
  std::wstring target;  // id of heTarget
  std::wstring source;  // id of he
};

struct RecordedCommand {
  WPARAM kind;
  std::wstring id;
  HWND window;
  HELEMENT element;
};

class HtmlTestHost : public htmlayout::event_handler {
 public:
  HtmlTestHost();
  ~HtmlTestHost() override;

  // Loads a page of the resource library by its file name ("enginetest.htm").
  bool LoadPage(const wchar_t* name);
  htmlayout::dom::element Root() const { return htmlayout::dom::element::root_element(window); }
  htmlayout::dom::element ById(const char* id) const;
  // Events recorded with this code (phase bits removed), in order.
  std::vector<RecordedEvent> EventsOf(UINT code) const;

  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;

  HWND window = nullptr;
  std::vector<UINT> notifications;
  std::vector<std::wstring> requested;
  std::vector<RecordedEvent> events;
  std::vector<RecordedCommand> commands;
  HWND createdControl = nullptr;
  HWND controlParent = nullptr;
  std::vector<std::wstring> destroyedControls;
  // The window the engine removes on its own after the host's destroy-control answer.
  bool keepControlOnDestroy = false;

  static std::string Resource(const std::wstring& name, const std::wstring& type);

 private:
  static LRESULT CALLBACK Notify(UINT msg, WPARAM wParam, LPARAM lParam, LPVOID param);
  static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(NMHDR* header);
};
