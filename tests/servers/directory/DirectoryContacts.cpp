// The directory test server's accounts, contact lists, friend categories and sequence numbers.
#include <algorithm>

#include "Common/MD5.h"
#include "servers/directory/DirectoryServer.h"

namespace TestServers {

using namespace ROOT;
using SmartData::IData;

namespace {

// The password text a later login of the account sends: the client hashes a password of up to
// 20 characters and takes a longer one for a remembered hash.
std::wstring LoginPasswordText(const std::wstring& password) {
  return password.size() > 20 ? password : MD5HexString(password);
}

FriendT<IData> FriendRecord(const DirectoryFriend& entry, const GetUser3T<IData>* profile) {
  FriendT<IData> f;
  f.friend_id = entry.friend_id;
  f.nickname = entry.nickname;
  f.cataname = entry.cataname;
  if (!profile) return f;
  f.flags = profile->flags;
  f.roles = profile->roles;
  f.email = profile->email;
  f.fullname = profile->fullname;
  f.personmsg = profile->personmsg;
  f.moreinfo = profile->moreinfo;
  f.online = profile->online;
  f.status = profile->status;
  f.regist_time = profile->regist_time;
  f.login_time = profile->login_time;
  f.msgrsvr_id = profile->msgrsvr_id;
  f.entry_addr = profile->entry_addr;
  return f;
}

}  // namespace

void DirectoryServer::AddFriend(int owner, int friend_id, const std::wstring& nickname,
                                const std::wstring& cataname) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DirectoryFriend* known = FindFriend(owner, friend_id)) {
    *known = DirectoryFriend{owner, friend_id, nickname, cataname};
    return;
  }
  friends_.push_back(DirectoryFriend{owner, friend_id, nickname, cataname});
}

std::vector<FriendT<IData>> DirectoryServer::Friends(int owner) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return FriendsLocked(owner);
}

DirectoryFriend* DirectoryServer::FindFriend(int owner, int friend_id) {
  for (DirectoryFriend& f : friends_) {
    if (f.owner == owner && f.friend_id == friend_id) return &f;
  }
  return nullptr;
}

std::vector<FriendT<IData>> DirectoryServer::FriendsLocked(int owner) const {
  std::vector<FriendT<IData>> list;
  for (const DirectoryFriend& f : friends_) {
    if (f.owner != owner) continue;
    const DirectoryUser* user = FindUser(f.friend_id);
    list.push_back(FriendRecord(f, user ? &user->profile : nullptr));
  }
  return list;
}

void DirectoryServer::InstallContactHandlers() {
  // Numbers count per name and second name from 1; a request without a name gets 0.
  HandleLocked<SequenceT<RootData>>([this](SequenceT<RootData>& r) {
    r.number = r.name.empty() ? 0 : ++sequences_[r.name + L'\n' + r.name2];
  });
  HandleLocked<NewUserT<RootData>>([this](NewUserT<RootData>& r) {
    r.created = 0;
    if (r.email.empty() || FindAccount(r.email)) return;
    GetUser3T<IData> profile;
    profile.fullname = r.fullname;
    AddUserLocked(r.email, LoginPasswordText(r.password), profile);
    r.created = 1;
  });
  HandleLocked<GetFriendsT<RootData>>(
      [this](GetFriendsT<RootData>& r) { r.friends = FriendsLocked(r.user); });
  // Mode 1 adds a known user other than the owner; mode 0 changes a friend already listed.
  HandleLocked<UpdateFriendT<RootData>>([this](UpdateFriendT<RootData>& r) {
    DirectoryFriend* known = FindFriend(r.user, r.friend_id);
    const bool adding = r.mode == 1 && !known && r.friend_id != r.user && FindUser(r.friend_id);
    if (adding) {
      friends_.push_back(DirectoryFriend{r.user, r.friend_id, r.nickname, r.cataname});
    } else if (known) {
      known->nickname = r.nickname;
      known->cataname = r.cataname;
    }
    r.accepted = adding || known ? 1 : 0;
  });
  HandleLocked<RemoveFriendT<RootData>>([this](RemoveFriendT<RootData>& r) {
    const auto removed = std::remove_if(friends_.begin(), friends_.end(), [&](const auto& f) {
      return f.owner == r.user && f.friend_id == r.friend_id;
    });
    r.result = removed != friends_.end() ? 1 : 0;
    friends_.erase(removed, friends_.end());
  });
  HandleLocked<UpdateFriendsCatT<RootData>>([this](UpdateFriendsCatT<RootData>& r) {
    for (int32_t id : r.friends) {
      if (DirectoryFriend* f = FindFriend(r.user, id)) f->cataname = r.cataname;
    }
  });
  HandleLocked<RenameFriendsCatT<RootData>>([this](RenameFriendsCatT<RootData>& r) {
    for (DirectoryFriend& f : friends_) {
      if (f.owner == r.user && f.cataname == r.old_cataname) f.cataname = r.new_cataname;
    }
  });
}

}  // namespace TestServers
