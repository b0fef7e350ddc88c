#include "Platform/htmlayout/CaretBlink.h"

#include "Platform/htmlayout/Controls.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace Html {

namespace {

bool EditHasFocus(const Engine* engine) {
  const Node* focus = engine->focus();
  return focus && !focus->dead() && BuiltinKind(engine, focus) == Builtin::kEdit;
}

}  // namespace

void CaretActivity(Engine* engine) {
  if (!engine) return;
  engine->caretShown = true;
  if (!EditHasFocus(engine)) {
    KillTimer(engine->window(), kCaretTimer);
    return;
  }
  SetTimer(engine->window(), kCaretTimer, kCaretBlinkMs, nullptr);
  InvalidateRect(engine->window(), nullptr, FALSE);
}

void CaretTick(Engine* engine) {
  if (!EditHasFocus(engine)) {
    KillTimer(engine->window(), kCaretTimer);
    engine->caretShown = true;
    return;
  }
  engine->caretShown = !engine->caretShown;
  InvalidateRect(engine->window(), nullptr, FALSE);
}

}  // namespace Html
}  // namespace Platform
