#include "Platform/htmlayout/Slider.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/Node.h"

namespace htmlayout {
namespace {

double Number(const dom::element& el, const char* name, double fallback) {
  const std::wstring text = el.attribute(name);
  if (text.empty()) return fallback;
  wchar_t* end = nullptr;
  const double number = std::wcstod(text.c_str(), &end);
  return end && *end == L'\0' && std::isfinite(number) ? number : fallback;
}

struct Range {
  double min, max, step;
};

Range RangeOf(const dom::element& el) {
  Range range{Number(el, "min", 0), Number(el, "max", 100), Number(el, "step", 1)};
  if (range.max < range.min) std::swap(range.min, range.max);
  if (range.step <= 0) range.step = 1;
  return range;
}

std::wstring Format(double value) {
  if (value == std::floor(value)) return std::to_wstring(static_cast<long long>(value));
  wchar_t text[32];
  std::swprintf(text, 32, L"%g", value);
  return text;
}

// Shows the value: the attribute, the fill's width and the element's value.
void Show(dom::element& el, double value) {
  const Range range = RangeOf(el);
  el.set_attribute("value", Format(value).c_str());
  const double share = range.max > range.min ? (value - range.min) / (range.max - range.min) : 0;
  if (dom::element fill = el.find_first(":root>.fill"))
    fill.set_style_attribute("width", (Format(std::round(share * 1000) / 10) + L"%").c_str());
  auto* node = static_cast<Platform::Html::Node*>(static_cast<HELEMENT>(el));
  node->controlValue = value == std::floor(value) ? json::value(static_cast<int>(value)) : json::value(value);
  el.update();
}

struct slider_behavior : behavior {
  slider_behavior() : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_INITIALIZATION, "slider") {}

  void attached(HELEMENT he) override {
    dom::element el(he);
    set_slider_value(el, slider_value(el), false);
  }

  BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override {
    if (p.cmd & SINKING) return FALSE;
    dom::element el(he);
    if (!el.enabled()) return FALSE;
    switch (p.cmd & ~HANDLED) {
      case MOUSE_DOWN:
        if (!(p.button_state & MAIN_MOUSE_BUTTON)) return FALSE;
        el.set_capture();
        el.set_state(STATE_PRESSED | STATE_FOCUS);
        MoveTo(el, p.pos_document.x);
        return TRUE;
      case MOUSE_MOVE:
        if (!el.get_state(STATE_PRESSED)) return FALSE;
        MoveTo(el, p.pos_document.x);
        return TRUE;
      case MOUSE_UP:
        if (!el.get_state(STATE_PRESSED)) return FALSE;
        el.set_state(0, STATE_PRESSED);
        el.release_capture();
        return TRUE;
      default:
        return FALSE;
    }
  }

  BOOL handle_key(HELEMENT he, KEY_PARAMS& p) override {
    if ((p.cmd & SINKING) || (p.cmd & ~HANDLED) != KEY_DOWN) return FALSE;
    dom::element el(he);
    if (!el.enabled()) return FALSE;
    const Range range = RangeOf(el);
    const double value = slider_value(el);
    switch (p.key_code) {
      case VK_LEFT:
      case VK_DOWN: set_slider_value(el, value - range.step, true); return TRUE;
      case VK_RIGHT:
      case VK_UP: set_slider_value(el, value + range.step, true); return TRUE;
      case VK_PRIOR: set_slider_value(el, value + 10 * range.step, true); return TRUE;
      case VK_NEXT: set_slider_value(el, value - 10 * range.step, true); return TRUE;
      case VK_HOME: set_slider_value(el, range.min, true); return TRUE;
      case VK_END: set_slider_value(el, range.max, true); return TRUE;
      default: return FALSE;
    }
  }

  // The value at the document's x coordinate over the track.
  static void MoveTo(dom::element& el, int x) {
    const RECT box = el.get_location(ROOT_RELATIVE | CONTENT_BOX);
    const Range range = RangeOf(el);
    const int width = box.right - box.left;
    const double share = width > 0 ? std::clamp(static_cast<double>(x - box.left) / width, 0.0, 1.0) : 0.0;
    set_slider_value(el, range.min + share * (range.max - range.min), true);
  }
};

}  // namespace

behavior* slider_behavior_instance() {
  static slider_behavior* instance = new slider_behavior;
  return instance;
}

double slider_value(const dom::element& slider) {
  const Range range = RangeOf(slider);
  return std::clamp(Number(slider, "value", range.min), range.min, range.max);
}

void set_slider_value(dom::element slider, double value, bool notify) {
  const Range range = RangeOf(slider);
  double next = std::round((std::clamp(value, range.min, range.max) - range.min) / range.step) * range.step + range.min;
  next = std::min(next, range.max);
  const bool changed = Number(slider, "value", std::nan("")) != next;
  Show(slider, next);
  if (!notify || !changed) return;
  auto* node = static_cast<Platform::Html::Node*>(static_cast<HELEMENT>(slider));
  Platform::Html::Engine::SendBehaviorEvent(node, BUTTON_STATE_CHANGED, node, node, 0);
}

}  // namespace htmlayout
