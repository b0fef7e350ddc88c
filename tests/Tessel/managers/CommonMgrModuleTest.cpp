// CommonMgr as a module of a running core.
#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/UiEvents.h"

namespace {

using ContactQueriesWithCore = ModuleFixture;

const UINT kFriendInfoChanged = UI::FriendInfoChangedT<UI::UiData>::kType;

DB::tFriend Friend(int id, const std::wstring& nickname) {
  DB::tFriend f;
  f.friend_id = id;
  f.nickname = nickname;
  return f;
}

TEST_F(ContactQueriesWithCore, AppendFriendAnnouncesTheChangeBeforeItReturns) {
  EXPECT_EQ(30, Mgr().funcDB_AppendFriend(Friend(30, L"new")));
  ASSERT_EQ(1u, frame_.Of(kFriendInfoChanged).size());
  EXPECT_EQ(0, frame_.Of(kFriendInfoChanged)[0].value);  // every friend
  EXPECT_EQ(1, Scalar("select count(*) from tFriend"));
}

TEST_F(ContactQueriesWithCore, AppendFriendAnnouncesTheChangeAlsoWhenTheInsertFails) {
  DB::tFriend tooLong = Friend(31, std::wstring(101, L'n'));  // the column holds 100 characters
  EXPECT_EQ(31, Mgr().funcDB_AppendFriend(tooLong));
  EXPECT_EQ(1u, log_.Find(L"CommonMgr::funcDB_AppendFriend()", L"Error ").size());
  EXPECT_EQ(0, Scalar("select count(*) from tFriend"));
  ASSERT_EQ(1u, frame_.Of(kFriendInfoChanged).size());
  EXPECT_EQ(0, frame_.Of(kFriendInfoChanged)[0].value);
}

}  // namespace
