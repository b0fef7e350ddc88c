// The class-information task: the service's XML read into the event, the teacher looked up in the
// directory when the service names none, the pictures copied into the meeting's cache, and
// nothing posted for an answer of another meeting or without a service.
#include <gtest/gtest.h>

#include "Common/MD5.h"
#include "MeetWindowFixture.h"
#include "Platform/user/AtlWindow.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/ui/meeting/CTask_GetClassInfo.h"
#include "servers/http/MeetingService.h"
#include "support/TestSupport.h"

namespace MeetWindowTest {
namespace {

typedef CTask_GetClassInfo::ClassInfo ClassInfo;
typedef Netlib::TaskImpl<CTask_GetClassInfo, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> Task;

const char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
    "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x50\x68\x38\x00\x00\x02\x24\x01\x61\xdd"
    "\x14\x9a\x90\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// The window the task posts to.
class InfoWindow : public ATL::CWindowImpl<InfoWindow, ATL::CWindow, ATL::CWinTraits<0, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"TestClassInfoOwner", 0, COLOR_WINDOW + 1)
  InfoWindow() { Create(nullptr, RECT{0, 0, 10, 10}); }
  ~InfoWindow() override { DestroyWindow(); }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override {
    if (message != static_cast<UINT>(ClassInfo::kType)) return FALSE;
    if (const auto* info = dynamic_cast<const ClassInfo*>(reinterpret_cast<SmartData::IData*>(wParam))) {
      infos.push_back(*info);
    }
    result = 0;
    return TRUE;
  }
  std::vector<ClassInfo> infos;
};

class ClassInfoTask : public Fixture {
 protected:
  static constexpr int kMeeting = 5;

  void SetUp() override {
    Fixture::SetUp();
    LoginTest::Config().SetString(L"url", L"meet_api", Platform::Utf8ToWide(service_.Url()).c_str());
    LoginTest::Config().SetString(L"im", L"user_head", L"");
    TestHttp::Response picture;
    picture.headers = {{"Content-Type", "image/png"}};
    picture.body.assign(kPng, sizeof kPng - 1);
    http_.SetRoute("/pictures/cover.png", picture);
    http_.SetRoute("/head", picture);
    TestHttp::Response page;
    page.body = "<html>not a picture</html>";
    http_.SetRoute("/pictures/page.png", page);
  }
  void TearDown() override {
    LoginTest::Config().SetString(L"url", L"meet_api", L"");
    Fixture::TearDown();
  }
  // Runs the task's work here and delivers what it posted.
  std::vector<ClassInfo> Run(const std::wstring& teacher, int meeting = kMeeting) {
    InfoWindow owner;
    Task task(nullptr, owner.m_hWnd, meeting, teacher);
    task.DoComplete();
    CoreTest::Pump();
    return owner.infos;
  }
  std::string Web() const { return http_.Url(""); }

  TestHttp::Server http_;
  TestHttp::MeetingService service_{http_};
};

TEST_F(ClassInfoTask, TheServicesRowBecomesTheClassInformation) {
  const struct {
    const char* name;
    std::string xml;
    bool parsed;
    std::wstring cover;
    std::wstring teacher;
    std::wstring picture;
  } cases[] = {
      {"a whole row",
       "<root><row meet_id=\"5\" class_title=\"&#x51E0;&#x4F55;\" class_descp=\"Angles\" start_time=\"2026-03-01T09:30:00\" "
       "duration=\"45\" bigcoursetypename=\"Maths\" smallcoursetypename=\"Geometry\" lesson_web_path=\"http://w/\" "
       "lesson_cover=\"c.png\" realname=\"Mrs Li\" fullname=\"Li Na\" web_path=\"http://w/\" "
       "origin_head_pic_path=\"h.png\"/></root>",
       true, L"http://w/c.png", L"Mrs Li", L"http://w/h.png"},
      {"a cover path without its folder, the full name",
       "<root><row meet_id=\"5\" lesson_web_path=\"http://w/\" fullname=\"Li Na\"/></root>", true, L"", L"Li Na", L""},
      {"a picture without a teacher", "<root><row meet_id=\"5\" web_path=\"http://w/\" origin_head_pic_path=\"h\"/></root>",
       true, L"", L"", L""},
      {"another meeting's row", "<root><row meet_id=\"6\"/></root>", false, L"", L"", L""},
      {"no meeting id", "<root><row class_title=\"x\"/></root>", false, L"", L"", L""},
      {"no row", "<root/>", false, L"", L"", L""},
      {"not XML", "<root><row meet_id=\"5\"", false, L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClassInfo info;
    ASSERT_EQ(CTask_GetClassInfo::ParseClassInfo(c.xml, kMeeting, info), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(info.lesson_cover, c.cover);
    EXPECT_EQ(info.teacher_name, c.teacher);
    EXPECT_EQ(info.teacher_picture, c.picture);
  }
  ClassInfo whole;
  CTask_GetClassInfo::ParseClassInfo(cases[0].xml, kMeeting, whole);
  EXPECT_EQ(whole.class_title, L"\u51E0\u4F55");
  EXPECT_EQ(whole.start_time, L"2026-03-01T09:30:00");
  EXPECT_EQ(whole.duration, 45);
  EXPECT_EQ(whole.bigcoursetypename, L"Maths");
  EXPECT_EQ(whole.smallcoursetypename, L"Geometry");
}

TEST_F(ClassInfoTask, ATeacherTheServiceDoesNotNameIsLookedUpByIdOrAccount) {
  ROOT::GetUser3T<SmartData::IData> numbered;
  numbered.user_id = 30;
  numbered.email = L"0";
  numbered.realname = L"Zero Teacher";
  directory.AddUser(L"0", MD5HexString(L"pw"), numbered);
  ROOT::GetUser3T<SmartData::IData> twelve;
  twelve.user_id = 12;
  twelve.email = L"teacher12";
  twelve.fullname = L"Twelve Full";
  directory.AddUser(L"teacher12", MD5HexString(L"pw"), twelve);
  LoginTest::Config().SetString(L"im", L"user_head", Platform::Utf8ToWide(Web() + "/head?uid=%uid%").c_str());
  service_.SetClass(kMeeting, {{"meet_id", "5"}, {"class_title", "Angles"}});
  const struct {
    const wchar_t* teacher;
    int byAccount;
    int byId;
    const wchar_t* name;
  } cases[] = {{L"0", 1, 0, L"Zero Teacher"}, {L"12", 0, 1, L"Twelve Full"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.teacher);
    const int accounts = directory.Requests(ROOT::FindUser3T<ROOT::RootData>::kType);
    const int ids = directory.Requests(ROOT::GetUser3T<ROOT::RootData>::kType);
    const auto infos = Run(c.teacher);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].teacher_name, c.name);
    EXPECT_EQ(directory.Requests(ROOT::FindUser3T<ROOT::RootData>::kType) - accounts, c.byAccount);
    EXPECT_EQ(directory.Requests(ROOT::GetUser3T<ROOT::RootData>::kType) - ids, c.byId);
    EXPECT_EQ(TestEnv::ReadFile(Platform::WideToUtf8(infos[0].teacher_picture)), std::string(kPng, sizeof kPng - 1));
  }
  const auto requests = http_.Requests();
  const std::string last = requests.back().target;
  EXPECT_EQ(last.find("/head?uid=12"), 0u) << last;
  EXPECT_NE(last.find("&size=60&type=1"), std::string::npos) << last;
}

TEST_F(ClassInfoTask, OnlyWebPicturesAreCopiedAndOnlyRealOnes) {
  const struct {
    const char* name;
    std::string folder, file;
    bool copied;
  } cases[] = {
      {"a picture", Web(), "/pictures/cover.png", true},
      {"a page in a picture's name", Web(), "/pictures/page.png", false},
      {"a file address", "file://", "/etc/passwd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.SetClass(kMeeting, {{"meet_id", "5"}, {"lesson_web_path", c.folder}, {"lesson_cover", c.file}});
    const auto infos = Run(L"");
    ASSERT_EQ(infos.size(), 1u);
    const std::wstring copy = MEET::CMeetClient::CacheFolderOf(kMeeting) + L"pictures/cover.png";
    EXPECT_EQ(infos[0].lesson_cover, c.copied ? copy : std::wstring());
  }
}

TEST_F(ClassInfoTask, NothingIsPostedForAnotherMeetingOrWithoutTheService) {
  service_.SetClass(kMeeting, {{"meet_id", "6"}, {"class_title", "Somebody else's"}});
  EXPECT_TRUE(Run(L"").empty());
  LoginTest::Config().SetString(L"url", L"meet_api", L"");
  const size_t calls = service_.Calls().size();
  EXPECT_TRUE(Run(L"").empty());
  EXPECT_EQ(service_.Calls().size(), calls) << "no address, no call";
  service_.Fail(500);
  LoginTest::Config().SetString(L"url", L"meet_api", Platform::Utf8ToWide(service_.Url()).c_str());
  EXPECT_TRUE(Run(L"").empty());
}

TEST_F(ClassInfoTask, TheJoinAsksForTheClassOfTheMeetingForTheUser) {
  ASSERT_TRUE(Open(5, MeetRoles::kMember));
  service_.SetClass(MeetingId(), {{"meet_id", std::to_string(MeetingId())}, {"class_title", "Angles"}});
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  const auto title = [&] { return View().StartPage().GetRootElement().find_first("[id='TEXT_TITLE']").text(); };
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return title() == L"Angles"; })) << title();
  EXPECT_EQ(service_.Calls(), (std::vector<std::pair<int, int>>{{kSelf, MeetingId()}}));
}

}  // namespace
}  // namespace MeetWindowTest
