// Named behaviours: a process-wide registry that answers the engine's attach requests
// (HLN_ATTACH_BEHAVIOR) by the name a page's style gives ("behavior: command"). A behaviour is
// one shared handler attached with event_handler::element_proc and itself as the tag.
//
// Stock behaviours: "command" (a press and a release inside an element with an "id" send its
// HTML command record, HtmlCommand.h) and "tabs" (a tab strip: the element's ".strip" child holds
// the tabs, elements with a "panel" attribute naming the panel, and the element's children with
// a "name" attribute are the panels; a press on a tab shows its panel) and "slider" (Slider.h).
#pragma once

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"

namespace htmlayout {

struct behavior : event_handler {
  behavior(UINT subscription, const char* name);
  ~behavior() override;
  behavior(const behavior&) = delete;
  behavior& operator=(const behavior&) = delete;

  // The handler to attach to `he`; the shared behaviour itself by default.
  virtual event_handler* attach(HELEMENT) { return this; }

  // The registered behaviour of that name (exact), or null.
  static event_handler* find(const char* name, HELEMENT he);
  // Fills an attach request from the registry; false when no behaviour has the name.
  static bool handle(LPNMHL_ATTACH_BEHAVIOR request);

  const char* const name;

 private:
  behavior* next_ = nullptr;
};

// What the stock tab strip does when a tab is chosen, for code that switches tabs itself: the
// open panel gets "selected"="false" and collapses, the current tab loses its current state and
// "selected", the tab's panel expands and the tab becomes current (both "selected"="true"), and
// ELEMENT_COLLAPSED / ELEMENT_EXPANDED are posted to the old and the new tab. False when the tab's
// panel does not exist (nothing changes); true at once when the tab is already current.
bool select_tab(dom::element& tabs, dom::element& tab);

}  // namespace htmlayout
