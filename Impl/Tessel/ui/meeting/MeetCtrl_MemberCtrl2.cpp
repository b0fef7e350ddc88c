// The tile's window thread: the member of its position, its media flags, its tools and the
// events of the meeting's changes.
#include "Tessel/ui/meeting/MeetCtrl_MemberCtrl2.h"

#include <boost/make_shared.hpp>

#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetPage.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetSeats.h"

using htmlayout::dom::element;

namespace {

const DWORD kTileStyle = 0x56000000;
// The backdrops of the member's and the free position's camera placeholders (CAMERA_L,
// CAMERA_GRAY_L): around the picture they make it fill a cell of any shape on the dark card.
const COLORREF kMemberBackdrop = RGB(0x22, 0x32, 0x4a);
const COLORREF kNobodyBackdrop = RGB(0x3a, 0x3f, 0x47);

// The part after the last slash or backslash.
std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

CMeetCtrl_MemberCtrl2::CMeetCtrl_MemberCtrl2(int position, MEET::CMeetClient& client, CVideoSender* sender,
                                             ILayoutDelegate* layout)
    : position_(position), client_(client), sender_(sender), layout_(layout), userCtrl_(position), video_(this) {}

CMeetCtrl_MemberCtrl2::~CMeetCtrl_MemberCtrl2() {
  video_.Close();
  if (IsWindow()) DestroyWindow();
}

BOOL CMeetCtrl_MemberCtrl2::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD mapId) {
  if (CHTMLView<CMeetCtrl_MemberCtrl2>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) {
    return TRUE;
  }
  if (mapId != 0 || window != m_hWnd) return FALSE;
  result = 0;
  switch (message) {
    case NVUserCtrl::kDoubleClickMessage:
      ToggleLayout();
      return TRUE;
    case UI::MeetChangingT<UI::UiData>::kType:
      if (wParam) OnMeetChanging(reinterpret_cast<const SmartData::IData*>(wParam));
      return TRUE;
    case UI::MeetChangedT<UI::UiData>::kType:
      if (wParam) OnMeetChanged(reinterpret_cast<const SmartData::IData*>(wParam));
      return TRUE;
    case WM_HTMLCOMMAND: {
      const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      return command && wParam == HTMLCMD_COMMAND ? OnCommand(command->id) : FALSE;
    }
  }
  return FALSE;
}

BOOL CMeetCtrl_MemberCtrl2::OnCommand(const std::wstring& id) {
  const int member = GetMember();
  if (id == L"CMD_LAYOUT") {
    ToggleLayout();
    return TRUE;
  }
  const bool audio = id == L"CMD_AUDIO", video = id == L"CMD_VIDEO";
  if (!audio && !video && id != L"CMD_FULLSCREEN" && id != L"CMD_SNAPSHOT") return FALSE;
  if (member == 0) return TRUE;
  if (audio || video) {
    const MEET::ConfMemberPtr entry = client_.Members().Find(member);
    const int flags = entry ? entry->mediaFlags : 0;
    SetMediaFlags(flags ^ (audio ? MEET::ConfMember::kMicrophoneOn : MEET::ConfMember::kCameraOn));
  } else if (id == L"CMD_FULLSCREEN") {
    ToggleFullScreen();
  } else {
    Snapshot();
  }
  return TRUE;
}

LRESULT CMeetCtrl_MemberCtrl2::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_USER") return 0;
  const RECT none{0, 0, 0, 0};
  if (!userCtrl_.Create(request->inHwndParent, none, nullptr, kTileStyle, 0,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kUserControlId)))) {
    return 0;
  }
  userCtrl_.SetPictureSurround(kMemberBackdrop, kNobodyBackdrop);
  request->outControlHwnd = userCtrl_.m_hWnd;
  ShowPositionMember();
  return 0;
}

LRESULT CMeetCtrl_MemberCtrl2::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!notice->inoutControlHwnd || notice->inoutControlHwnd != userCtrl_.m_hWnd) return 0;
  notice->inoutControlHwnd = nullptr;
  userCtrl_.DestroyWindow();
  return 0;
}

bool CMeetCtrl_MemberCtrl2::UserControlShown() const { return ::IsWindow(userCtrl_.m_hWnd) != FALSE; }

bool CMeetCtrl_MemberCtrl2::OwnMemberShown() const {
  const int member = GetMember();
  return member != 0 && member == MEET::SelfUserId();
}

void CMeetCtrl_MemberCtrl2::ShowPositionMember() {
  int member = 0;
  if (position_ == 0) {
    member = MeetSeats::MemberAt(client_, 0);
  } else if (position_ > 0 && client_.GetConnectInfo().micCount >= static_cast<uint32_t>(position_)) {
    member = MeetSeats::MemberAt(client_, position_);
  }
  SetMember(member);
  SetCamera(0);
}

// Released first and taken second, so that no member shows in two tiles at once.
void CMeetCtrl_MemberCtrl2::OnMeetChanging(const SmartData::IData* event) {
  const auto* changing = dynamic_cast<const UI::MeetChangingT<UI::UiData>*>(event);
  if (!changing) return;
  const MeetConnectInfo& info = client_.GetConnectInfo();
  if (position_ > 0) {
    if (changing->mic_count && info.micCount < static_cast<uint32_t>(position_)) SetMember(0);
    if (MeetSeats::MemberAt(client_, position_) != GetMember()) SetMember(0);
  } else if (position_ == 0 && (changing->chairman || changing->mode)) {
    const bool chairman = MeetSeats::IsChairman(client_, GetMember());
    if (!chairman || info.meetMode == MeetRoles::kCamera) SetMember(0);
  }
}

void CMeetCtrl_MemberCtrl2::OnMeetChanged(const SmartData::IData* event) {
  const auto* changed = dynamic_cast<const UI::MeetChangedT<UI::UiData>*>(event);
  if (!changed) return;
  const MeetConnectInfo& info = client_.GetConnectInfo();
  if (position_ > 0) {
    if (info.micCount >= static_cast<uint32_t>(position_)) SetMember(MeetSeats::MemberAt(client_, position_));
  } else if (position_ == 0 && (changed->chairman || changed->mode || changed->mic_count)) {
    if (info.chairmanId != 0 && info.meetMode != MeetRoles::kCamera) SetMember(static_cast<int>(info.chairmanId));
  }
  if (changed->chairman) SetHost(static_cast<int>(info.chairmanId));
}

void CMeetCtrl_MemberCtrl2::PostMicHolderChanged(int userId) {
  auto holder = boost::make_shared<UI::MicHolderChangedT<UI::UiData>>();
  holder->user_id = userId;
  client_.PostData(holder);
}

void CMeetCtrl_MemberCtrl2::SetMember(int userId) {
  const int shown = GetMember();
  if (userId == shown) return;
  if (shown != 0) PostMicHolderChanged(shown);
  if (userId > 0) PostMicHolderChanged(userId);
  // Whatever the codec held was the other member's: the own camera closes with it.
  video_.Close();
  member_ = userId;
  userCtrl_.ShowPlaceholder(userId);
  SetBodyAttribute("user", userId != 0 ? L"true" : L"false");
  const MEET::ConfMemberPtr entry = userId != 0 ? client_.Members().Find(userId) : MEET::ConfMemberPtr();
  SetElementText(L"TEXT_FULLNAME", entry ? entry->displayName.c_str() : L"");
  SetMediaFlags(entry ? entry->mediaFlags : 0);
}

void CMeetCtrl_MemberCtrl2::SetMediaFlags(int flags) {
  const int member = GetMember();
  if (const MEET::ConfMemberPtr entry = member != 0 ? client_.Members().Find(member) : MEET::ConfMemberPtr()) {
    entry->mediaFlags = flags;
  }
  if (UserControlShown()) {
    const bool audio = (flags & MEET::ConfMember::kMicrophoneOn) != 0;
    const bool video = (flags & MEET::ConfMember::kCameraOn) != 0;
    if (OwnMemberShown()) {
      client_.EnableAudioSend(audio);
      client_.EnableVideoSend(video);
    }
    userCtrl_.EnableAudio(audio);
    userCtrl_.EnableVideo(video);
    OpenVideo(sizeCode_, video && member != 0);
  }
  ShowMediaState(flags);
}

void CMeetCtrl_MemberCtrl2::ShowMediaState(int flags) {
  const bool shown = GetMember() != 0;
  const auto state = [shown, flags](int bit) { return !shown ? L"0" : (flags & bit) ? L"2" : L"1"; };
  SetBodyAttribute("audio", state(MEET::ConfMember::kMicrophoneOn));
  SetBodyAttribute("video", state(MEET::ConfMember::kCameraOn));
  if (shown) SetBodyAttribute("mic", OwnMemberShown() ? L"true" : L"false");
}

void CMeetCtrl_MemberCtrl2::OpenVideo(int sizeCode, bool open) {
  if (!open) {
    video_.Close();
    return;
  }
  sizeCode_ = sizeCode;
  video_.Open(GetMember(), sizeCode_);
}

void CMeetCtrl_MemberCtrl2::ToggleLayout() {
  if (GetMember() == 0 || !layout_) return;
  auto changed = boost::make_shared<UI::LayoutChangedT<UI::UiData>>();
  changed->position = position_;
  changed->layout = layout_->GetLayout() == 1 ? 2 : 1;
  client_.PostData(changed);
}

bool CMeetCtrl_MemberCtrl2::Snapshot() {
  std::wstring path;
  userCtrl_.SaveSnapshot(path);
  if (path.empty() || GetFileLength(path.c_str()) == 0) return false;
  auto image = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  image->path = path;
  image->name = FileNameOf(path);
  client_.PostData(image);
  return true;
}

void CMeetCtrl_MemberCtrl2::SetHost(int userId) {
  SetBodyAttribute("host", userId != 0 && userId == MEET::SelfUserId() ? L"true" : L"false");
}

void CMeetCtrl_MemberCtrl2::SetCamera(int number) { SetBodyAttribute("camera", number); }

void CMeetCtrl_MemberCtrl2::SetToolbar(bool shown) { SetBodyAttribute("toolbar", shown ? L"true" : L"false"); }
