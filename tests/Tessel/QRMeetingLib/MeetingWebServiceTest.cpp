// The meeting web service's client: the class information of the meeting asked for, nothing for
// a meeting the service knows no class of, and a failure for a service that fails or is not
// there.
#include <gtest/gtest.h>

#include <string>

#include "Platform/kernel/CodePages.h"
#include "Tessel/QRMeetingLib/Quarne_Meeting_API.h"
#include "servers/http/MeetingService.h"

namespace {

using TestHttp::MeetingService;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

class MeetingWebService : public ::testing::Test {
 protected:
  TestHttp::Server http_;
  MeetingService service_{http_};
};

TEST_F(MeetingWebService, GetInfoHandsOverTheClassInformationOfTheMeetingAsked) {
  const MeetingService::Row row = {{"meet_id", "7"}, {"class_title", "几何 & <Angles>"}, {"duration", "45"}};
  service_.SetClass(7, row);
  Quarne_Meeting_API api(W(service_.Url()).c_str());
  char* text = nullptr;
  ASSERT_EQ(api.GetInfo(42, 7, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), MeetingService::ClassXml(row)) << "unescaped, in UTF-8";
  api.FreeData(text);
  EXPECT_EQ(service_.Calls(), (std::vector<std::pair<int, int>>{{42, 7}}));
  const auto requests = http_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].headers.at("soapaction"), "\"http://tempuri.org/GetInfo\"");
}

TEST_F(MeetingWebService, AMeetingWithoutAClassAnswersWithoutText) {
  Quarne_Meeting_API api(W(service_.Url()).c_str());
  char* text = nullptr;
  EXPECT_EQ(api.GetInfo(42, 8, &text), 0);
  EXPECT_EQ(text, nullptr);
}

TEST_F(MeetingWebService, AServiceThatFailsOrIsNotThereGivesAFailure) {
  service_.Fail(500);
  const struct {
    const char* name;
    std::string url;
  } cases[] = {{"a fault", service_.Url()}, {"no service at the address", "http://127.0.0.1:9/Meeting.asmx"},
               {"not found", http_.Url("/status/404")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Quarne_Meeting_API api(W(c.url).c_str());
    char* text = nullptr;
    EXPECT_EQ(api.GetInfo(42, 7, &text), -1);
    EXPECT_EQ(text, nullptr);
  }
}

}  // namespace
