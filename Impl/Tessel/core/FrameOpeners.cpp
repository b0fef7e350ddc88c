#include "Tessel/core/FrameOpeners.h"

#include "Tessel/core/Tools.h"

namespace {

const int kAlertSound = 1;

FrameOpeners::Opener openers[static_cast<int>(FrameType::kCount)];
FrameOpeners::PopupOpener popupOpener = nullptr;

}  // namespace

void FrameOpeners::Register(FrameType type, Opener opener) { openers[static_cast<int>(type)] = opener; }

void FrameOpeners::RegisterPopup(PopupOpener opener) { popupOpener = opener; }

HWND FrameOpeners::Open(FrameType type, HWND owner, int key1, int key2, const wchar_t* text, int show) {
  Opener opener = openers[static_cast<int>(type)];
  return opener ? opener(owner, key1, key2, text, show) : nullptr;
}

HWND FrameOpeners::Popup(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds) {
  return popupOpener ? popupOpener(content, caption, link, seconds) : nullptr;
}

void FrameOpeners::Notify(const std::wstring& text, int seconds) {
  Popup(text.c_str(), nullptr, nullptr, seconds);
  CTools::PlaySoundEx(kAlertSound);
}
