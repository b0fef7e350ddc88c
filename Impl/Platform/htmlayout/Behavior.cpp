#include "Platform/htmlayout/Behavior.h"

#include <cstring>
#include <mutex>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/htmlayout/Slider.h"

namespace htmlayout {
namespace {

std::mutex& RegistryLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

behavior*& First() {
  static behavior* first = nullptr;
  return first;
}

bool Pressable(const MOUSE_PARAMS& p) { return (p.button_state & MAIN_MOUSE_BUTTON) != 0; }

UINT Command(const MOUSE_PARAMS& p) { return p.cmd & ~(SINKING | HANDLED); }

// A press and a release inside the element send its command record to the page's window.
struct command_behavior : behavior {
  command_behavior() : behavior(HANDLE_MOUSE, "command") {}

  BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override {
    if (p.cmd & SINKING) return FALSE;
    dom::element el(he);
    dom::element target(p.target);
    const bool inside = IsInside(target, el);
    switch (Command(p)) {
      case MOUSE_DOWN:
        if (!Pressable(p) || !inside) return FALSE;
        el.set_capture();
        el.set_state(STATE_PRESSED);
        return TRUE;
      case MOUSE_UP: {
        if (!el.get_state(STATE_PRESSED)) return FALSE;
        el.set_state(0, STATE_PRESSED);
        el.release_capture();
        if (inside && !el.attribute("id").empty()) SendHtmlCommandRecord(he, HTMLCMD_COMMAND);
        return TRUE;
      }
      default:
        return FALSE;
    }
  }

  static bool IsInside(dom::element node, const dom::element& ancestor) {
    for (; node.is_valid(); node = node.parent()) {
      if (node == ancestor) return true;
    }
    return false;
  }
};

// A tab strip: a press on a tab shows its panel.
struct tabs_behavior : behavior {
  tabs_behavior() : behavior(HANDLE_MOUSE | HANDLE_INITIALIZATION, "tabs") {}

  void attached(HELEMENT he) override {
    dom::element tabs(he);
    dom::element tab = tabs.find_first(":root>.strip>[panel][selected=\"true\"]");
    if (!tab.is_valid()) tab = tabs.find_first(":root>.strip>[panel][default]");
    if (!tab.is_valid()) tab = tabs.find_first(":root>.strip>[panel]");
    for (dom::element& panel : tabs.find_all(":root>[name]")) panel.set_state(STATE_COLLAPSED, STATE_EXPANDED, false);
    if (!tab.is_valid()) return;
    dom::element panel = tabs.find_first(":root>[name=\"%S\"]", tab.attribute("panel").c_str());
    tab.set_state(STATE_CURRENT, 0, false);
    tab.set_attribute("selected", L"true");
    if (!panel.is_valid()) return;
    panel.set_state(STATE_EXPANDED, STATE_COLLAPSED, false);
    panel.set_attribute("selected", L"true");
  }

  BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override {
    if ((p.cmd & SINKING) || Command(p) != MOUSE_DOWN || !Pressable(p)) return FALSE;
    dom::element tabs(he);
    dom::element strip = tabs.find_first(":root>.strip");
    for (dom::element node(p.target); node.is_valid() && node != tabs; node = node.parent()) {
      if (node.parent() != strip || !node.get_attribute("panel")) continue;
      if (!node.enabled()) return FALSE;
      select_tab(tabs, node);
      return TRUE;
    }
    return FALSE;
  }
};

// The stock behaviours live as long as the process and are registered before the first lookup.
void RegisterStock() {
  static command_behavior* command = new command_behavior;
  static tabs_behavior* tabs = new tabs_behavior;
  static behavior* slider = slider_behavior_instance();
  (void)command;
  (void)tabs;
  (void)slider;
}

}  // namespace

behavior::behavior(UINT subscription, const char* behaviorName) : event_handler(subscription), name(behaviorName) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  next_ = First();
  First() = this;
}

behavior::~behavior() {
  std::lock_guard<std::mutex> guard(RegistryLock());
  for (behavior** link = &First(); *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

event_handler* behavior::find(const char* wanted, HELEMENT he) {
  if (!wanted) return nullptr;
  RegisterStock();
  behavior* found = nullptr;
  {
    std::lock_guard<std::mutex> guard(RegistryLock());
    for (behavior* b = First(); b; b = b->next_) {
      if (std::strcmp(b->name, wanted) == 0) {
        found = b;
        break;
      }
    }
  }
  return found ? found->attach(he) : nullptr;
}

bool behavior::handle(LPNMHL_ATTACH_BEHAVIOR request) {
  event_handler* handler = find(request->behaviorName, request->element);
  if (!handler) return false;
  request->elementProc = &event_handler::element_proc;
  request->elementTag = handler;
  request->elementEvents = handler->subscribed_to;
  return true;
}

bool select_tab(dom::element& tabs, dom::element& tab) {
  if (tab.get_state(STATE_CURRENT)) return true;
  dom::element panel = tabs.find_first(":root>[name=\"%S\"]", tab.attribute("panel").c_str());
  if (!panel.is_valid()) return false;
  dom::element open = tabs.find_first(":root>[name]:expanded");
  dom::element current = tabs.find_first(":root>.strip>[panel]:current");
  if (open.is_valid()) {
    open.set_attribute("selected", L"false");
    open.set_state(STATE_COLLAPSED, STATE_EXPANDED);
  }
  if (current.is_valid()) {
    current.set_attribute("selected", L"false");
    current.set_state(0, STATE_CURRENT);
  }
  panel.set_attribute("selected", L"true");
  panel.set_state(STATE_EXPANDED, STATE_COLLAPSED);
  tab.set_attribute("selected", L"true");
  tab.set_state(STATE_CURRENT);
  tabs.update(true);
  if (current.is_valid()) current.post_event(ELEMENT_COLLAPSED, 0, current);
  tab.post_event(ELEMENT_EXPANDED, 0, tab);
  return true;
}

}  // namespace htmlayout
