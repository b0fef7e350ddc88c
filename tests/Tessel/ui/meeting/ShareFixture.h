// Share host controls on a container of the test's own, without a meeting: the user is member 42,
// the pages come from the built resource library and the texts from the English table. The
// container records what it would send into the meeting and what it asked of its page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace ShareTest {

const ULONG kSelf = 42;
const ULONG kTeacher = 7;

// What a LoadPages asked of the page for one listed page.
struct Update {
  ULONG id;
  int type;
  int status;
  std::wstring url;
};

class TestContainer : public CMeetShareContainer {
 public:
  HWND GetHostWindow() override { return nullptr; }
  // A control of the factory with its window, as a share page adds one.
  CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                              const std::wstring& fileUrl, const std::string& pageInfo) override;
  void RemovePage(ULONG id) override;
  void SendPages(ULONG target, const std::string& text) override { sent.emplace_back(target, text); }
  void SelectPage(ULONG id) override { selected.push_back(id); }
  CMeetShareBaseCtrl* UpdatePage(ULONG id, int type, int status, ULONG creator, const std::wstring& fileUrl,
                                 const std::string& pageInfo) override;

  // Enters a control of the test's own (the container owns it from now on).
  void Put(ULONG id, CMeetShareBaseCtrl* control) { pages_[id] = control; }
  // A control of the factory, as a share page makes it: configured, then its window.
  CMeetShareBaseCtrl* Make(ULONG id, int type, ULONG host, const std::wstring& localPath = std::wstring(),
                           const std::wstring& fileUrl = std::wstring());

  std::vector<std::pair<ULONG, std::string>> sent;
  std::vector<ULONG> selected;
  std::vector<ULONG> removed;
  std::vector<Update> updates;
};

class ShareFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void TearDown() override;

 public:
  // Dispatches this thread's messages that are waiting.
  static void Pump();

 protected:
  static htmlayout::dom::element Find(CMeetShareBaseCtrl& control, const char* id);
  static std::wstring Body(CMeetShareBaseCtrl& control, const char* attribute);
  // A command of `kind` as the page sends it for its element of that id.
  static void Command(CMeetShareBaseCtrl& control, const char* id, int kind);
  // The result of a file task for that page id, as the core posts it to the control; then what
  // the control posted itself.
  static void Result(CMeetShareBaseCtrl& control, ULONG pageId, int code, const std::wstring& path = std::wstring());
  static std::wstring Text(const wchar_t* key);

  TestContainer container_;
};

}  // namespace ShareTest
