// The web-browser plug-in on the platform's browser, with pages from the loopback server: the
// page's own navigations become page info, frames' do not; received page info; snapshots.
#include <gtest/gtest.h>

// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Platform/webbrowser/WebTestScreen.h"
#include "Tessel/kivoshare_browser/KivoShare_Browser.h"
#include "support/TestSupport.h"

namespace {

using Platform::Utf8ToWide;
using Platform::WideToUtf8;

struct Recorder : KivoShare_Browser::Handler {
  void OnSnapshot(const wchar_t* path) override { snapshots.push_back(path); }
  void OnUrlChanged(const wchar_t* url) override { urls.push_back(url); }
  void OnPageClosing() override { ++closing; }
  void OnPageAction(const char* text, int length) override { infos.emplace_back(text, static_cast<size_t>(length)); }
  std::vector<std::wstring> snapshots, urls;
  std::vector<std::string> infos;
  int closing = 0;
};

std::string PageInfo(const std::string& url, int status = 1) {
  return "<page id=\"1\" type=\"3\" creator=\"2\" status=\"" + std::to_string(status) + "\"><content url=\"" + url +
         "\" /></page>";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The width and height libjpeg reads from the file; 0 x 0 when it is no JPEG.
std::pair<int, int> JpegSize(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {0, 0};
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  std::pair<int, int> size{0, 0};
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(static_cast<size_t>(info.output_width) * info.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
    size = {static_cast<int>(info.output_width), static_cast<int>(info.output_scanline)};
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return size;
}

class BrowserPlugin : public WebTest::Screen {
 protected:
  void SetUp() override {
    WebTest::Screen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    plugin.SetHandler(&seen);
  }
  void TearDown() override {
    plugin.ClosePage(0);
    WebTest::Screen::TearDown();
  }
  // The page of member 5 while `host` presents, 400 x 300 in the test's window.
  HWND Create(ULONG host = 6) {
    plugin.SetHost(host);
    LONG_PTR window = 0;
    plugin.CreatePage(top, 1, 3, 5, 2, &window);
    page = reinterpret_cast<HWND>(window);
    if (page) MoveWindow(page, 0, 0, 400, 300, TRUE);
    return page;
  }
  bool InfoArrives(const std::string& info) {
    return PumpUntil([&] {
      for (const std::string& seenInfo : seen.infos) {
        if (seenInfo == info) return true;
      }
      return false;
    });
  }

  KivoShare_Browser plugin;
  Recorder seen;
  HWND page = nullptr;
};

bool Contains(const std::vector<std::wstring>& list, const std::wstring& part) {
  for (const std::wstring& item : list) {
    if (item.find(part) != std::wstring::npos) return true;
  }
  return false;
}

TEST_F(BrowserPlugin, ALinkFollowedInThePageBecomesItsAddressAndPageInfoButAFramesNavigationDoesNot) {
  // The frame goes elsewhere by itself, then follows the page's link.
  Serve("/inner.htm", "<html><body><script>"
                      "if (location.search == '') location.href = '/inner.htm?again';"
                      "else parent.document.getElementById('go').click();"
                      "</script></body></html>");
  Serve("/next.htm", "<html><body>next</body></html>");
  Serve("/start.htm", "<html><body><a id='go' href='/next.htm'>next</a>"
                      "<iframe src='/inner.htm'></iframe></body></html>");
  ASSERT_TRUE(Create());
  plugin.OpenURL(Utf8ToWide(Url("/start.htm")).c_str());
  ASSERT_TRUE(InfoArrives(PageInfo(Url("/start.htm"))));
  ASSERT_TRUE(InfoArrives(PageInfo(Url("/next.htm"))));
  EXPECT_EQ(seen.urls.back(), Utf8ToWide(Url("/next.htm")));
  EXPECT_FALSE(Contains(seen.urls, L"inner"));
  for (const std::string& info : seen.infos) EXPECT_EQ(info.find("inner"), std::string::npos) << info;
}

TEST_F(BrowserPlugin, OpenUrlReportsTheAskedAddressAlsoWhenTheLoadFails) {
  ASSERT_TRUE(Create());
  const std::string dead = "http://www.example.com/lesson";
  plugin.OpenURL(Utf8ToWide(dead).c_str());
  ASSERT_TRUE(InfoArrives(PageInfo(dead)));
  EXPECT_EQ(seen.urls.front(), Utf8ToWide(dead));
}

TEST_F(BrowserPlugin, InfoReceivedBeforeTheBrowserIsAppliedFirstAtTheNextText) {
  Serve("/first.htm", "<html><body>first</body></html>");
  Serve("/second.htm", "<html><body>second</body></html>");
  plugin.ParsePageInfo(PageInfo(Url("/first.htm")).c_str());
  ASSERT_TRUE(Create());
  PumpFor(300);
  EXPECT_TRUE(seen.urls.empty()) << "becoming ready applies nothing by itself";
  plugin.ParsePageInfo(PageInfo(Url("/second.htm")).c_str());
  ASSERT_TRUE(InfoArrives(PageInfo(Url("/second.htm"))));
  PumpFor(500);
  // Applied the other way round, the page would end at the first address.
  EXPECT_EQ(seen.urls.back(), Utf8ToWide(Url("/second.htm")));
  EXPECT_EQ(seen.infos.back(), PageInfo(Url("/second.htm")));
}

TEST_F(BrowserPlugin, ReceivedInfoOpensOnlyWebAddressesAndNotOnThePresentersPage) {
  struct Case {
    const char* url;
    ULONG host;
    bool opened;
  } const cases[] = {
      {"file:///etc/passwd", 6, false},
      {"javascript:alert(1)", 6, false},
      {"data:text/html,<b>x</b>", 6, false},
      {"http://www.example.com/", 5, false},
      // Last: its browser's own report of the load may come later.
      {"HTTPS://www.example.com/", 6, true},
  };
  ASSERT_TRUE(Create());
  for (const Case& c : cases) {
    seen.urls.clear();
    plugin.SetHost(c.host);
    plugin.ParsePageInfo(PageInfo(c.url).c_str());
    PumpFor(100);
    EXPECT_EQ(!seen.urls.empty(), c.opened) << c.url;
  }
}

TEST_F(BrowserPlugin, ASnapshotHoldsTheWholePageInTheFormatOfItsExtension) {
  Serve("/tall.htm", "<html><body style='margin:0'><div style='height:3000px;background:#3060a0'></div></body></html>");
  ASSERT_TRUE(Create());
  plugin.OpenURL(Utf8ToWide(Url("/tall.htm")).c_str());
  ASSERT_TRUE(InfoArrives(PageInfo(Url("/tall.htm"))));
  RECT before{};
  GetWindowRect(page, &before);
  ASSERT_EQ(before.bottom - before.top, 300);
  const std::string folder = TestEnv::Root() + "/";
  // The address is known before the document is laid out: taken too early, the picture is of
  // the page as it stands then.
  std::pair<int, int> size;
  EXPECT_TRUE(PumpUntil([&] {
    plugin.Snapshot(Utf8ToWide(folder).c_str(), L"page.jpg");
    size = JpegSize(folder + "page.jpg");
    return size.second == 3000;
  })) << size.first << " x " << size.second;
  ASSERT_FALSE(seen.snapshots.empty());
  EXPECT_EQ(seen.snapshots[0], Utf8ToWide(folder + "page.jpg"));
  EXPECT_GE(size.first, 300);
  RECT after{};
  GetWindowRect(page, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);

  struct Case {
    const wchar_t* name;
    std::string magic;
  } const cases[] = {{L"page.png", "\x89PNG"}, {L"page.bmp", "BM"}};
  for (const Case& c : cases) {
    plugin.Snapshot(Utf8ToWide(folder).c_str(), c.name);
    EXPECT_EQ(ReadFile(folder + WideToUtf8(c.name)).substr(0, c.magic.size()), c.magic);
  }
  // A name without a known extension is still reported: the host finds no file there.
  plugin.Snapshot(Utf8ToWide(folder).c_str(), L"page.xyz");
  EXPECT_EQ(seen.snapshots.back(), Utf8ToWide(folder + "page.xyz"));
  EXPECT_TRUE(ReadFile(folder + "page.xyz").empty());
}

TEST_F(BrowserPlugin, ClosingThePresentersPageSendsItsFinalInfo) {
  ASSERT_TRUE(Create(5));
  plugin.ClosePage(0);
  EXPECT_EQ(seen.closing, 1);
  ASSERT_FALSE(seen.infos.empty());
  EXPECT_EQ(seen.infos.back(), "<page id=\"1\" type=\"3\" creator=\"2\" status=\"-1\" />");
}

}  // namespace
