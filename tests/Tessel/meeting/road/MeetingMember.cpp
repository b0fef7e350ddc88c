#include "MeetingMember.h"

#include <algorithm>
#include <string>

#include "Tessel/meeting/MeetNetError.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace {

int SenderOf(const SmartData::IData* data) { return MEET::HeaderSender(*static_cast<const MEET::MeetData*>(data)); }

}  // namespace

MeetingMember::MeetingMember(const MeetConnectInfo& info) {
  Create(nullptr, RECT{0, 0, 10, 10});
  SetConnectInfo(info);
}

MeetingMember::~MeetingMember() {
  if (IsWindow()) DestroyWindow();
}

bool MeetingMember::Join() { return Connect() != 0 && OpenAudio() != 0; }

void MeetingMember::Leave() {
  SendMemberLeave();
  CloseAudio();
  Disconnect();
}

void MeetingMember::SetOwnState(int bits) {
  MEET::ConfMemberPtr own = Members().Find(MEET::SelfUserId());
  if (!own) {
    own.reset(new MEET::ConfMember);
    own->userId = MEET::SelfUserId();
    Members().Insert(own);
  }
  own->mediaFlags = bits;
  EnableAudioSend((bits & MEET::ConfMember::kMicrophoneOn) != 0);
  EnableVideoSend((bits & MEET::ConfMember::kCameraOn) != 0);
}

void MeetingMember::AddMember(int userId) {
  if (std::find(memberIds_.begin(), memberIds_.end(), userId) == memberIds_.end()) memberIds_.push_back(userId);
  if (Members().Find(userId)) return;
  MEET::ConfMemberPtr member(new MEET::ConfMember);
  member->userId = userId;
  Members().Insert(member);
}

void MeetingMember::OnServerList(SmartData::IData* data) {
  auto* list = static_cast<MEET::MediaServerListT<MEET::MeetData>*>(data);
  Netlib::SocketAddress audio, audioTcp, video;
  for (const auto& server : list->servers) {
    const Netlib::SocketAddress endpoint(std::string(server.address.begin(), server.address.end()));
    if (server.kind == L"CAUD") audio = endpoint;
    if (server.kind == L"TAUD") audioTcp = endpoint;
    if (server.kind == L"CVID") video = endpoint;
  }
  Connect2MAUD(audio, audioTcp);
  Connect2MVID(video);
}

BOOL MeetingMember::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) {
  auto* data = reinterpret_cast<SmartData::IData*>(wParam);
  result = 0;
  switch (message) {
    case MEET::MemberJoinAckT<MEET::MeetData>::kType:
      acked_ = true;
      for (const auto& member : static_cast<MEET::MemberJoinAckT<MEET::MeetData>*>(data)->members) {
        AddMember(member.user_id);
      }
      return TRUE;
    case MEET::MemberJoinT<MEET::MeetData>::kType:
      AddMember(static_cast<MEET::MemberJoinT<MEET::MeetData>*>(data)->member.user_id);
      return TRUE;
    case MEET::MemberLeaveT<MEET::MeetData>::kType:
      RemoveMember(SenderOf(data));
      memberIds_.erase(std::remove(memberIds_.begin(), memberIds_.end(), SenderOf(data)), memberIds_.end());
      return TRUE;
    case MEET::MediaServerListT<MEET::MeetData>::kType:
      OnServerList(data);
      return TRUE;
    case MEET::MeetChangedT<MEET::MeetData>::kType:
      ++changes_;
      return TRUE;
    case UI::MeetNetErrorT<SmartData::IData>::kType:
      ++netErrors_;
      return TRUE;
    default:
      return FALSE;
  }
}
