// What every meeting page is to the meeting client: it is offered the received media packets and
// the meeting events the meeting window leaves, and names its window.
#pragma once

#include "Platform/kernel/WinTypes.h"

namespace MEET {

class IConfProcessor {
 public:
  virtual ~IConfProcessor() = default;
  virtual void OnHook0(int, int, int* /*handled*/) {}
  // The packet is lent for the call; set *handled to keep it from the later pages.
  virtual void OnAudioPacket(const char* packet, int len, int* handled) = 0;
  virtual void OnVideoPacket(const char* packet, int len, int* handled) = 0;
  virtual void OnHook3(int, int, int* /*handled*/) {}
  virtual void OnHook4(int, int, int* /*handled*/) {}
  virtual void OnHook5(int, int, int* /*handled*/) {}
  virtual HWND GetHwnd() = 0;
};

}  // namespace MEET
