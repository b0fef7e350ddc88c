#include <FreeImage.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "../../managers/FileTaskFixture.h"
#include "Common/Base64.h"
#include "Common/MD5.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/ui/framework/CTask_SendImage.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

typedef Netlib::TaskImpl<CTask_SendImage, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> ImageTask;

const UINT kAppend = UI::AppendMessageT<UI::UiData>::kType;
const UINT kSend = UI::SendMessageT<UI::UiData>::kType;
const UINT kProgress = UI::TaskProgressT<UI::UiData>::kType;
const char kService[] = "/Message.asmx";

std::string Answer(const std::string& address) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><SendImageResponse "
         "xmlns=\"http://tempuri.org/\"><SendImageResult>" +
         address + "</SendImageResult></SendImageResponse></soap:Body></soap:Envelope>";
}

// A colour picture of that size written in the format of the file's extension.
std::string Picture(const std::string& path, int width, int height, FREE_IMAGE_FORMAT format) {
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
  RGBQUAD colour{40, 120, 200, 255};
  FreeImage_FillBackground(bitmap, &colour, 0);
  TestEnv::WriteFile(path, "");
  EXPECT_TRUE(FreeImage_Save(format, bitmap, path.c_str(), 0));
  FreeImage_Unload(bitmap);
  return path;
}

std::string Attribute(const std::wstring& text, const char* name) {
  TiXmlDocument document;
  document.Parse(N(text).c_str());
  const TiXmlElement* image = document.RootElement();
  if (!image || std::string(image->Value()) != "image") return "<no image>";
  const char* value = image->Attribute(name);
  return value ? value : "<none>";
}

// The fields of the service call the server received.
std::string Field(const std::string& envelope, const char* name) {
  TiXmlDocument document;
  document.Parse(envelope.c_str());
  TiXmlHandle root(document.RootElement());
  const TiXmlElement* field = root.FirstChild("soap:Body").FirstChild("SendImage").FirstChild(name).ToElement();
  if (!field) return "<none>";
  return field->GetText() ? field->GetText() : "";
}

class SendImageTask : public FileTaskTest {
 protected:
  void SetUp() override {
    FileTaskTest::SetUp();
    SetConfig(L"url", L"quarne_api", W(http_.Url(kService)).c_str());
    TestHttp::Response answer;
    answer.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    answer.body = Answer("http://pictures.example/p/42.jpg");
    http_.SetRoute(kService, answer);
  }

  // Runs the task's work on this thread and delivers everything it posted.
  void RunHere(const std::string& path) {
    ImageTask task;
    task.Init(window_, 9, L"IMG-1", W(path));
    task.DoComplete();
    PumpUntil([] { return true; });
  }
};

TEST_F(SendImageTask, ShowsTheLocalPictureThenSendsTheServiceAddress) {
  const std::string png = Picture(Temp("shot.png"), 1000, 500, FIF_PNG);
  const std::string original = TestEnv::ReadFile(png);
  ImageTask* task = new ImageTask();
  task->Init(window_, 9, L"IMG-1", W(png));
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSend); }));

  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].type, kAppend);
  EXPECT_EQ(seen_[1].type, kProgress);
  EXPECT_EQ(seen_[1].id, L"IMG-1");
  EXPECT_EQ(seen_[1].done, 100);
  EXPECT_EQ(seen_[1].total, 100);
  EXPECT_EQ(seen_[2].code, 9);
  EXPECT_EQ(seen_[2].id, L"IMG-1");
  EXPECT_EQ(Attribute(seen_[0].text, "url"), png);
  EXPECT_EQ(Attribute(seen_[2].text, "url"), "http://pictures.example/p/42.jpg");
  // Both messages describe the file the user chose, not its JPEG form.
  const std::string md5 = N(MD5HexOfBytes(original.data(), original.size()));
  for (const Seen& message : {seen_[0], seen_[2]}) {
    EXPECT_EQ(Attribute(message.text, "id"), "IMG-1");
    EXPECT_EQ(Attribute(message.text, "name"), "shot.png");
    EXPECT_EQ(Attribute(message.text, "md5"), md5);
    EXPECT_EQ(Attribute(message.text, "type"), "png");
    EXPECT_EQ(Attribute(message.text, "size"), std::to_string(original.size()));
    EXPECT_EQ(Attribute(message.text, "zip"), "false");
  }
}

// The service gets a JPEG of the picture made for the upload alone: a file of its own, gone once
// sent, whatever the picture's name says; the picture stays as it was.
TEST_F(SendImageTask, UploadsTheJpegFormAnnouncedAtMostFourHundredEightyWide) {
  struct Case {
    std::string name;
    int width, height;
    FREE_IMAGE_FORMAT format;
    std::string announced[2];
  };
  const std::vector<Case> cases = {
      {"wide.png", 1000, 500, FIF_PNG, {"480", "240"}},
      {"small.bmp", 300, 200, FIF_BMP, {"300", "200"}},
      {"old.jpg.bmp", 600, 300, FIF_BMP, {"480", "240"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = http_.Requests().size();
    const std::string picture = Picture(Temp(c.name), c.width, c.height, c.format);
    const std::string original = TestEnv::ReadFile(picture);
    RunHere(picture);
    const std::vector<TestHttp::RecordedRequest> requests = http_.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const TestHttp::RecordedRequest& call = requests.back();
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.headers.at("content-type").rfind("text/xml", 0), 0u);
    EXPECT_EQ(Field(call.body, "width"), c.announced[0]);
    EXPECT_EQ(Field(call.body, "height"), c.announced[1]);
    EXPECT_EQ(Field(call.body, "userId"), "0");
    std::string sent;
    Base64Decode(Field(call.body, "data"), sent);
    ASSERT_GT(sent.size(), 2u);
    EXPECT_EQ(sent.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(Field(call.body, "size"), std::to_string(sent.size()));
    EXPECT_EQ(Field(call.body, "ext"), "jpg");
    EXPECT_EQ(TestEnv::ReadFile(picture), original);
    EXPECT_FALSE(TestEnv::FileExists(picture + ".jpg"));
  }
}

using PeerMessageSafety = SendImageTask;

// A picture message without an address would show the receiver nothing: it is not sent, and the
// failure is logged; the item stays as shown.
TEST_F(PeerMessageSafety, APictureUploadWithoutAnAddressSendsNothing) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  struct Case {
    const char* what;
    TestHttp::Response answer;
  };
  TestHttp::Response fault;
  fault.status = 500;
  fault.body = "<soap:Fault/>";
  TestHttp::Response none;
  none.body = Answer("");
  for (const Case& c : {Case{"no address", none}, Case{"fault", fault}}) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    http_.SetRoute(kService, c.answer);
    const size_t logged = log.Find(L"CTask_SendImage::DoComplete()", L"No address for IMG-1").size();
    RunHere(Picture(Temp("p.png"), 40, 30, FIF_PNG));
    EXPECT_TRUE(Has(kAppend));
    EXPECT_FALSE(Has(kSend));
    EXPECT_FALSE(Has(kProgress));
    EXPECT_EQ(log.Find(L"CTask_SendImage::DoComplete()", L"No address for IMG-1").size(), logged + 1);
  }
}

TEST_F(SendImageTask, AFailedUploadLeavesOnlyTheShownMessage) {
  enum File { kPicture, kText, kEmpty };
  struct Case {
    const char* what;
    File file;
    bool serviceSet;
    size_t events;
  };
  // A shown message is ended by the failure.
  const Case cases[] = {
      {"not a picture", kText, true, 2},
      {"no service set", kPicture, false, 2},
      {"empty file", kEmpty, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    SetConfig(L"url", L"quarne_api", c.serviceSet ? W(http_.Url(kService)).c_str() : L"");
    const std::string path = Temp("case.png");
    if (c.file == kPicture) Picture(path, 20, 20, FIF_PNG);
    if (c.file == kText) TestEnv::WriteFile(path, "just some text");
    if (c.file == kEmpty) TestEnv::WriteFile(path, "");
    const size_t before = http_.Requests().size();
    RunHere(path);
    EXPECT_EQ(seen_.size(), c.events);
    if (c.events) {
      EXPECT_EQ(seen_[0].type, kAppend);
      EXPECT_EQ(seen_.back().type, static_cast<UINT>(UI::TaskCompleteT<UI::UiData>::kType));
    }
    EXPECT_EQ(http_.Requests().size(), before);
    // The user's own file stays where it was.
    EXPECT_TRUE(TestEnv::FileExists(path));
  }
}

}  // namespace
}  // namespace FileTasks
