#include "Tessel/ui/meeting/MeetPage_CameraShare.h"

#include <cstring>
#include <cwchar>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Window.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetRoles.h"

using htmlayout::dom::element;

namespace {

const DWORD kTileStyle = 0x56000000;
// The tile shows whom the page says, not a speaker position.
const int kNoPosition = -1;

typedef MEET::CameraChangedT<MEET::MeetData> CameraChanged;
typedef MEET::MemberJoinT<MEET::MeetData> MemberJoin;

// A packet of that type from that member, as far as its header says.
bool PacketOf(const char* packet, int len, uint16_t type, int member, MEET::MediaHeader& header) {
  if (member == 0 || !packet || !MEET::ReadMediaHeader(reinterpret_cast<const unsigned char*>(packet), len, header)) {
    return false;
  }
  return header.type == type && header.sender == static_cast<uint32_t>(member);
}

}  // namespace

CMeetPage_CameraShare::CMeetPage_CameraShare(MEET::CMeetClient& client)
    : CMeetPage(client), tile_(kNoPosition, client, &client, this) {
  Register();
}

CMeetPage_CameraShare::~CMeetPage_CameraShare() { Unregister(); }

BOOL CMeetPage_CameraShare::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD mapId) {
  if (message == WM_HTMLCOMMAND && mapId == 0 && window == m_hWnd && wParam == HTMLCMD_COMMAND) {
    const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (command && std::wcscmp(command->id, L"CMD_SNAPSHOT") == 0) {
      tile_.Snapshot();
      result = 0;
      return TRUE;
    }
  }
  return CMeetPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
}

int CMeetPage_CameraShare::SizeOfChoice(const std::wstring& value) {
  if (value.empty()) return 0;
  const int size = static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
  return size != 0 ? size : kFallbackSize;
}

// The engine names the chosen option as the changed element, its select as the target: the
// option's own value is the choice, and a select names it through its caption.
std::wstring CMeetPage_CameraShare::ChoiceValue(HELEMENT changed) {
  const element chosen(changed);
  if (!chosen.is_valid()) return std::wstring();
  const char* type = chosen.get_element_type();
  if (type && std::strcmp(type, "option") == 0) return chosen.attribute("value");
  return GetSelectValue(changed);
}

int CMeetPage_CameraShare::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  if (const int size = SizeOfChoice(ChoiceValue(source))) SetVideoSize(size);
  return CMeetPage::OnSelectSelectionChanged(source, target);
}

LRESULT CMeetPage_CameraShare::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_CANVAS" || tile_.IsWindow()) return 0;
  if (!tile_.Create(request->inHwndParent, RECT{0, 0, 0, 0}, nullptr, kTileStyle)) return 0;
  request->outControlHwnd = tile_.m_hWnd;
  tile_.SetCamera(1);
  tile_.SetVideoSize(kInitialSize);
  tile_.SetToolbar(false);
  return 0;
}

LRESULT CMeetPage_CameraShare::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != tile_.m_hWnd) return 0;
  notice->inoutControlHwnd = nullptr;
  tile_.DestroyWindow();
  return 0;
}

void CMeetPage_CameraShare::OnAudioPacket(const char* packet, int len, int* handled) {
  *handled = 0;
  MEET::MediaHeader header;
  if (PacketOf(packet, len, MEET::kMediaAudio, tile_.GetMember(), header)) tile_.OnAudioPacket(packet, len);
}

void CMeetPage_CameraShare::OnVideoPacket(const char* packet, int len, int* handled) {
  *handled = 0;
  MEET::MediaHeader header;
  if (PacketOf(packet, len, MEET::kMediaVideo, tile_.GetMember(), header) && header.magic == MEET::kMediaMagic) {
    tile_.OnVideoPacket(packet, len);
  }
}

bool CMeetPage_CameraShare::SelfIsChairman() const {
  const int self = MEET::SelfUserId();
  return self != 0 && static_cast<uint32_t>(self) == client_.GetConnectInfo().chairmanId;
}

void CMeetPage_CameraShare::SetVideoSize(int size) {
  if (SelfIsChairman()) client_.SendCameraChanged(0, size);
  tile_.OpenVideo(size, true);
  ShowSize(size);
}

void CMeetPage_CameraShare::ShowSize(int size) {
  element select = GetRootElement().find_first("[id='CTRL_SIZE']");
  if (!select.is_valid()) return;
  element caption = select.find_first("caption");
  for (element option : select.find_all("option")) {
    const bool chosen = option.attribute("value") == std::to_wstring(size);
    if (chosen && caption.is_valid()) caption.set_text(option.text().c_str());
    if (chosen) {
      option.set_attribute("selected", L"true");
    } else {
      option.remove_attribute("selected");
    }
  }
  select.update(true);
}

BOOL CMeetPage_CameraShare::OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) {
  switch (type) {
    case CameraChanged::kType:
      OnCameraChanged(event);
      if (handled) *handled = 1;
      result = 0;
      return TRUE;
    case MemberJoin::kType:
      OnMemberJoin(event);
      return FALSE;
    case UI::MeetChangedT<UI::UiData>::kType:
      OnMeetChanged(event);
      result = 0;
      return TRUE;
  }
  return FALSE;
}

// Only the chairman's size is followed, so that no member's choice is echoed to the class.
void CMeetPage_CameraShare::OnCameraChanged(const SmartData::IData* event) {
  const auto* changed = dynamic_cast<const CameraChanged*>(event);
  if (!changed) return;
  const int sender = MEET::HeaderSender(*changed);
  if (sender == 0 || static_cast<uint32_t>(sender) != client_.GetConnectInfo().chairmanId) return;
  SetVideoSize(changed->value);
}

// A newcomer opens the chairman's camera at the size the class sees.
void CMeetPage_CameraShare::OnMemberJoin(const SmartData::IData* event) {
  const auto* join = dynamic_cast<const MemberJoin*>(event);
  if (!join || client_.GetConnectInfo().meetMode != MeetRoles::kCamera || !SelfIsChairman()) return;
  const int newcomer = join->member.user_id;
  if (newcomer == 0 || newcomer == MEET::SelfUserId()) return;
  client_.SendCameraChanged(newcomer, tile_.GetVideoSize());
}

void CMeetPage_CameraShare::OnMeetChanged(const SmartData::IData* event) {
  const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event);
  if (!changed) return;
  const MeetConnectInfo& info = client_.GetConnectInfo();
  // The page's own "host" the base has set already.
  if (changed->chairman) tile_.SetHost(static_cast<int>(info.chairmanId));
  // A new chairman in camera mode is the one shown.
  if (changed->mode || (changed->chairman && info.meetMode == MeetRoles::kCamera)) ApplyShareMode();
}

void CMeetPage_CameraShare::ApplyShareMode() {
  const MeetConnectInfo& info = client_.GetConnectInfo();
  if (info.meetMode != MeetRoles::kCamera) {
    tile_.SetMember(0);
    SetBodyAttribute("showing", L"false");
    return;
  }
  const int chairman = static_cast<int>(info.chairmanId);
  const MEET::ConfMemberPtr entry = chairman != 0 ? client_.Members().Find(chairman) : MEET::ConfMemberPtr();
  if (entry) entry->mediaFlags |= MEET::ConfMember::kCameraOn;
  tile_.SetMember(chairman);
  SetBodyAttribute("showing", chairman != 0 ? L"true" : L"false");
  if (entry) SetElementText(L"TEXT_NAME", entry->displayName.c_str());
  if (SelfIsChairman()) client_.SendCameraChanged(0, tile_.GetVideoSize());
}
