// The host control of a shared page before its plug-in shows it: which transfer it starts, the
// progress and error it shows, the retry, and results of other pages.
#include <string>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "ShareFixture.h"
#include "Tessel/core/Tools.h"

namespace ShareTest {
namespace {

// The document control with its workers in view.
class Probe : public CMeetShareDocCtrl {
 public:
  using CMeetShareDocCtrl::CMeetShareDocCtrl;
  bool Uploads() const { return shareFile_ != nullptr; }
  bool Downloads() const { return getFile_ != nullptr; }
};

class ShareHostCtrl : public ShareFixture {
 protected:
  // A control configured as a share page does it, then its window.
  Probe& Open(ULONG id, int type, const std::wstring& path, const std::wstring& url) {
    auto* control = new Probe(&container_);
    ShareCtrlParams params;
    params.pageId = id;
    params.shareType = type;
    params.creator = kTeacher;
    params.localPath = path;
    params.fileUrl = url;
    control->Configure(params);
    container_.Put(id, control);
    control->Create(nullptr, RECT{0, 0, 800, 560}, nullptr, WS_POPUP);
    Pump();
    return *control;
  }
};

// Addresses that are no file to fetch start a worker that ends at once, so no test reaches a
// server here.
const wchar_t kUrl[] = L"file:///shared/lesson.png";

TEST_F(ShareHostCtrl, APathIsUploadedAnAddressOfADocumentOrImageDownloadedAndTheRestShownAtOnce) {
  const struct {
    const char* name;
    int type;
    std::wstring path, url;
    bool uploads, downloads;
    const wchar_t* load;
  } cases[] = {
      {"path and address", 2, L"/home/lin/lesson.png", kUrl, true, false, L"true"},
      {"path alone", 4, L"/home/lin/lesson.png", L"", true, false, L"true"},
      {"document address", 2, L"", kUrl, false, true, L"true"},
      {"image address", 4, L"", kUrl, false, true, L"true"},
      {"slide deck address", 5, L"", kUrl, false, true, L"true"},
      {"whiteboard with an address", 1, L"", kUrl, false, false, L"false"},
      {"nothing", 2, L"", L"", false, false, L"false"},
  };
  ULONG id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe& control = Open(++id, c.type, c.path, c.url);
    EXPECT_EQ(control.Uploads(), c.uploads);
    EXPECT_EQ(control.Downloads(), c.downloads);
    EXPECT_EQ(Body(control, "load"), c.load);
    EXPECT_EQ(control.IsReady(), !c.uploads && !c.downloads) << "a page on its way is not ready";
    EXPECT_EQ(Find(control, "CTRL_SHARE").is_valid(), !c.uploads && !c.downloads);
  }
}

TEST_F(ShareHostCtrl, ProgressShowsThePerCentOnlyAboveZero) {
  Probe& control = Open(1, 2, L"", kUrl);
  const std::wstring downloading = CTools::GetShareFileErrorText(4104);
  ASSERT_FALSE(downloading.empty());
  const struct {
    int code, percent;
    std::wstring text;
  } cases[] = {{4104, 40, downloading + L" (40%)"}, {4104, 0, downloading}, {1, 70, downloading}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    SendMessageW(control.m_hWnd, CMeetShareBaseCtrl::kMsgTaskProgress, static_cast<WPARAM>(c.code), c.percent);
    EXPECT_EQ(Find(control, "CTRL_TEXT").text(), c.text) << "a code without a text changes nothing";
  }
  EXPECT_EQ(Find(control, "CTRL_PROC").find_first(".fill").get_style_attribute("width"), L"0%");
}

TEST_F(ShareHostCtrl, AFailedTransferOffersItsRetryWhichStartsANewWorker) {
  const struct {
    int code;
    std::wstring path, url;
    const wchar_t* button;
    const wchar_t* info;
  } cases[] = {
      {4105, L"", kUrl, L"BUTTON_TEXT_RETRY_DOWNLOAD", L"MSG_ERRORINFO_RETRY_DOWNLOAD"},
      {4103, L"/home/lin/lesson.png", L"", L"BUTTON_TEXT_RETRY_UPLOAD", L"MSG_ERRORINFO_RETRY_UPLOAD"},
  };
  ULONG id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Probe& control = Open(++id, 2, c.path, c.url);
    const std::wstring button = Find(control, "BTN_RETRY").text();
    Result(control, control.PageId(), c.code);
    EXPECT_FALSE(control.HasWorker());
    EXPECT_EQ(Body(control, "load"), L"error");
    EXPECT_EQ(Find(control, "CTRL_ERROR").text(), CTools::GetShareFileErrorText(c.code));
    EXPECT_EQ(Find(control, "BTN_RETRY").text(), Text(c.button));
    EXPECT_NE(Find(control, "BTN_RETRY").text(), button);
    EXPECT_EQ(Find(control, "MSG_ERROR_INFO").text(), Text(c.info));

    Command(control, "BTN_RETRY", HTMLCMD_BUTTON_CLICK);
    EXPECT_TRUE(control.HasWorker()) << "the retry starts the transfer again";
    EXPECT_EQ(Body(control, "load"), L"true");
  }
}

TEST_F(ShareHostCtrl, AResultOfAnotherPageChangesNothing) {
  Probe& control = Open(5, 2, L"", kUrl);
  Result(control, 6, 4105);
  EXPECT_TRUE(control.Downloads());
  EXPECT_EQ(Body(control, "load"), L"true");
  Result(control, 5, 0, L"/nowhere/lesson.png");
  EXPECT_FALSE(control.HasWorker());
  EXPECT_EQ(Body(control, "load"), L"false");
  EXPECT_TRUE(Find(control, "CTRL_SHARE").is_valid()) << "a missing file still shows the page";
  EXPECT_NE(control.PageWindow(), nullptr);
}

}  // namespace
}  // namespace ShareTest
