// Directory replies as a request's connection receives them: the RX frames cut from the stream,
// each read only into a record of the type its header names, as the request socket checks.
#include <functional>
#include <map>

#include "RecordRoundTrip.h"
#include "Tessel/net/engine/FrameSplitter.h"
#include "Tessel/net/root/RootHeader.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

using ROOT::RootData;
using Make = std::function<RootData*()>;

template <class R>
std::pair<const int, Make> Kind() {
  return {R::kType, [] { return new R; }};
}

const std::map<int, Make>& Kinds() {
  using namespace ROOT;
  static const std::map<int, Make> kinds = {
      Kind<GetConfigurationT<RootData>>(), Kind<SequenceT<RootData>>(), Kind<NewUserT<RootData>>(),
      Kind<AuthUserT<RootData>>(), Kind<ChangeUserInfoT<RootData>>(), Kind<GetSvrEntrysT<RootData>>(),
      Kind<GetFriendsT<RootData>>(), Kind<UpdateFriendT<RootData>>(), Kind<RemoveFriendT<RootData>>(),
      Kind<UpdateFriendsCatT<RootData>>(), Kind<RenameFriendsCatT<RootData>>(), Kind<StoreMessagesT<RootData>>(),
      Kind<GetMessagesT<RootData>>(), Kind<GetMessages2T<RootData>>(), Kind<GetGroupMessagesCountT<RootData>>(),
      Kind<GetFriendMessagesCountT<RootData>>(), Kind<FindUser3T<RootData>>(), Kind<GetUser3T<RootData>>(),
      Kind<NewMeetingT<RootData>>(), Kind<GetMeetingT<RootData>>(), Kind<AddMeetingDenyT<RootData>>(),
      Kind<StoreMeetContextT<RootData>>(), Kind<LoadMeetContextT<RootData>>(), Kind<GetGroupT<RootData>>(),
      Kind<GetGroupMembersT<RootData>>(), Kind<GetGroupsByUserT<RootData>>(),
      Kind<GetGroupMembersByUserT<RootData>>(), Kind<NewGroupT<RootData>>(), Kind<SetGroupT<RootData>>(),
      Kind<AppendGroupMemberT<RootData>>(), Kind<ModifyGroupMemberT<RootData>>(),
      Kind<DeleteGroupMemberT<RootData>>(), Kind<GetDepartmentsByUserT<RootData>>(),
      Kind<GetDepartmentMembersByUserT<RootData>>(), Kind<GetInfosT<RootData>>(),
  };
  return kinds;
}

}  // namespace

TESSEL_FUZZ_TARGET(RootReplies) {
  Netlib::FrameSplitter<ROOT::RxFrameHeader> splitter;
  auto onFrame = [](const char* frame, uint32_t total) {
    FUZZ_CHECK(total >= ROOT::kRxHeaderSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame);
    const auto kind = Kinds().find(ROOT::ReadRxHeader(bytes).type);
    if (kind == Kinds().end()) return;  // a reply of another type is refused unread
    Fuzz::CheckRoundTrip<RootData>(bytes, total, kind->second);
  };
  const size_t half = size / 2;
  if (splitter.Feed(reinterpret_cast<const char*>(data), half, onFrame) == 0) {
    splitter.Feed(reinterpret_cast<const char*>(data) + half, size - half, onFrame);
  }
  return 0;
}

namespace {

// The organisation replies with lists in them, as a server fills them.
std::vector<std::unique_ptr<RootData>> FilledReplies() {
  using namespace ROOT;
  auto departments = std::make_unique<GetDepartmentsByUserT<RootData>>();
  departments->user = 7;
  departments->departments.resize(2);
  departments->departments[0].department_id = 1;
  departments->departments[0].department_name = L"Mathematics \u6570\u5b66";
  departments->departments[1].department_id = 2;
  departments->departments[1].parent_id = 1;
  departments->departments[1].department_descp = L"Algebra";
  departments->departments[1].department_tp = 3;
  auto members = std::make_unique<GetDepartmentMembersByUserT<RootData>>();
  members->user = 7;
  members->members.resize(1);
  members->members[0].department_id = 2;
  members->members[0].user_id = 9;
  members->members[0].username = L"friend";
  members->members[0].fullname = L"A Friend";
  members->members[0].online = 1;
  members->members[0].login_time = 45000.5;
  members->members[0].entry_addr = L"127.0.0.1:9000";
  auto infos = std::make_unique<GetInfosT<RootData>>();
  infos->user = 7;
  infos->infos.resize(1);
  infos->infos[0].info_id = 3;
  infos->infos[0].to_id = 7;
  infos->infos[0].title = L"Notice";
  infos->infos[0].text = L"Classes start at nine";
  infos->infos[0].link = L"https://example.test/n";
  infos->infos[0].create_time = 45001.25;
  std::vector<std::unique_ptr<RootData>> replies;
  replies.push_back(std::move(departments));
  replies.push_back(std::move(members));
  replies.push_back(std::move(infos));
  return replies;
}

}  // namespace

TESSEL_FUZZ_SEEDS(RootReplies) {
  std::vector<std::string> seeds;
  for (const auto& reply : FilledReplies()) {
    const std::vector<uint8_t> frame = ROOT::EncodeRxFrame(*reply);
    seeds.emplace_back(frame.begin(), frame.end());
  }
  std::string stream;
  for (const auto& kind : Kinds()) {
    std::unique_ptr<RootData> record(kind.second());
    const std::vector<uint8_t> frame = ROOT::EncodeRxFrame(*record);
    seeds.emplace_back(frame.begin(), frame.end());
    if (stream.size() < 4096) stream += seeds.back();
  }
  seeds.push_back(stream);
  return seeds;
}
