// The avatar task against a loopback HTTP server.
#include <gtest/gtest.h>

#include <filesystem>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "TaskFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tFriendPhoto.h"
#include "Tessel/managers/CTask_GetAvatar2.h"

namespace {

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "a small picture";
const std::string kOtherJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "another picture";

class AvatarTask : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    Serve(kJpeg);
    ServeAvatarsAt("/face");
    DB::tFriend row;
    row.friend_id = kFriend;
    row.email = L"ann";
    CommonMgr::Instance()->funcDB_AppendFriend(row);
    CoreTest::Pump();
    frame_.deliveries.clear();
  }

  void Serve(const std::string& body) {
    TestHttp::Response picture;
    picture.headers = {{"Content-Type", "image/jpeg"}};
    picture.body = body;
    http_.SetRoute("/face", picture);
  }

  // Starts the download and waits until its task has let the manager go.
  void Load(int user) {
    const size_t before = http_.Requests().size();
    ASSERT_NE(0, Msgr().LoadAvatar(user, 0));
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return http_.Requests().size() > before && Msgr().RefCount() == 0; }));
    CoreTest::Pump();
  }

  static std::string CachePath(int user) {
    return Platform::WideToUtf8(GetUserDataFolder(kUser, L"Users")) + std::to_string(user) + ".jpg";
  }
  static std::string LoginPath() { return Platform::WideToUtf8(GetUserDataFolder(0, L"Users")) + "lin.jpg"; }

  static DB::tFriendPhoto Photo(int user) {
    DB::tFriendPhoto photo;
    photo.friend_id = user;
    LocalDB::Instance().Find(photo);
    return photo;
  }

  static constexpr int kFriend = 55;
};

TEST_F(AvatarTask, FriendsPictureBecomesCacheFilePhotoRowAndAvatarPath) {
  Load(kFriend);
  EXPECT_EQ(kJpeg, TestEnv::ReadFile(CachePath(kFriend)));
  const DB::tFriendPhoto photo = Photo(kFriend);
  EXPECT_EQ(Platform::Utf8ToWide(CachePath(kFriend)), photo.path);
  EXPECT_EQ(MD5HexOfBytes(kJpeg.data(), kJpeg.size()), photo.md5code);
  EXPECT_NE(std::wstring::npos, photo.url.find(L"&size=60&type=1"));
  DB::tFriend row;
  row.friend_id = kFriend;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_EQ(photo.path, row.avatar);
  ASSERT_EQ(1u, frame_.Of(8605).size());
  EXPECT_EQ(kFriend, frame_.Of(8605)[0].value);
  EXPECT_TRUE(frame_.Of(8604).empty());
  EXPECT_EQ(0u, http_.Requests().back().target.find("/face?uid=55"));
  // The download's temporary file is gone with the task.
  for (const auto& entry : std::filesystem::directory_iterator(Platform::WideToUtf8(GetTempFolder()))) {
    EXPECT_NE(0u, entry.path().filename().string().rfind("wqpd", 0)) << entry.path();
  }
}

TEST_F(AvatarTask, SecondDownloadKeepsTheFirstAddress) {
  Load(kFriend);
  const std::wstring first = Photo(kFriend).url;
  Serve(kOtherJpeg);
  Load(kFriend);
  EXPECT_EQ(first, Photo(kFriend).url);
  EXPECT_EQ(MD5HexOfBytes(kOtherJpeg.data(), kOtherJpeg.size()), Photo(kFriend).md5code);
  EXPECT_EQ(kOtherJpeg, TestEnv::ReadFile(CachePath(kFriend)));
}

TEST_F(AvatarTask, OwnPictureRaisesOnlyPersonInfoAndRewritesTheLoginCopyOnlyWhenItDiffers) {
  Load(kUser);
  EXPECT_EQ(kJpeg, TestEnv::ReadFile(LoginPath()));
  EXPECT_EQ(1u, frame_.Of(8604).size());
  EXPECT_TRUE(frame_.Of(8605).empty());
  EXPECT_NE(std::wstring::npos, Photo(kUser).url.find(L"&quality=1"));

  // The same picture again leaves the login copy untouched.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(LoginPath(), old);
  Load(kUser);
  EXPECT_EQ(old, std::filesystem::last_write_time(LoginPath()));
  EXPECT_EQ(2u, frame_.Of(8604).size());

  Serve(kOtherJpeg);
  Load(kUser);
  EXPECT_EQ(kOtherJpeg, TestEnv::ReadFile(LoginPath()));
  EXPECT_TRUE(frame_.Of(8605).empty());
}

TEST_F(AvatarTask, UserWhoIsNoFriendGetsFileAndPhotoRowButNoEvent) {
  Load(66);
  EXPECT_EQ(kJpeg, TestEnv::ReadFile(CachePath(66)));
  EXPECT_EQ(Platform::Utf8ToWide(CachePath(66)), Photo(66).path);
  EXPECT_TRUE(frame_.Of(8605).empty());
  EXPECT_TRUE(frame_.Of(8604).empty());
}

TEST_F(AvatarTask, ErrorPageChangesNothing) {
  ServeAvatarsAt("/status/404");
  Load(kFriend);
  EXPECT_FALSE(TestEnv::FileExists(CachePath(kFriend)));
  EXPECT_TRUE(Photo(kFriend).path.empty());
  DB::tFriend row;
  row.friend_id = kFriend;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_TRUE(row.avatar.empty());
  EXPECT_TRUE(frame_.Of(8605).empty());
}

TEST_F(AvatarTask, LoginFileNameIsMadeSafeFromTheAccount) {
  const struct {
    const wchar_t* account;
    const wchar_t* name;
  } cases[] = {
      {L"lin", L"lin"},
      {L"../../x", L"______x"},
      {L"a\\b/c:d", L"a_b_c_d"},
      {L"..", L"__"},
      {L"a.b", L"a.b"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, CTask_GetAvatar2::SafeFileName(c.account)) << c.account;
}

TEST_F(AvatarTask, WithoutAddressTemplateNothingStarts) {
  LoginTest::Config().SetString(L"im", L"user_head", L"");
  EXPECT_EQ(0, Msgr().LoadAvatar(kFriend, 0));
  EXPECT_EQ(0, Msgr().RefCount());
}

}  // namespace
