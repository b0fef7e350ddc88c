// What the meeting window and its pages read off a meeting's numbers: roles, kinds and modes.
#pragma once

namespace MeetRoles {

enum Role { kMember = 1, kAssistant = 2, kMaster = 3 };
enum Kind { kPublic = 16, kPrivate = 17 };
enum Mode { kEnded = -1, kNone = 0, kDraw = 1, kDesktop = 2, kCamera = 3, kSlides = 4, kPlayer = 5 };

// Assistants and masters carry the bit of value 2 in their role.
inline bool IsStaff(int role) { return (role & 2) != 0; }

// The value of the pages' body attribute "role".
inline const wchar_t* RoleName(int role) {
  switch (role) {
    case kMember: return L"member";
    case kAssistant: return L"assistant";
    case kMaster: return L"master";
  }
  return L"guest";
}

// The value of the body attribute "mode" for modes 1 to 5; null for any other.
inline const wchar_t* ModeName(int mode) {
  static const wchar_t* const names[] = {L"draw", L"desktop", L"camera", L"ppt", L"player"};
  return mode >= kDraw && mode <= kPlayer ? names[mode - kDraw] : nullptr;
}

}  // namespace MeetRoles
