// A running core logged in as "lin" (77) against the directory test server, with the user's
// database open and the messenger test server as its messenger server. The directory also knows
// "ann" (88, anyone may add her), "bob" (99, asks for a request) and "cid" (66, nobody may add
// him).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"

namespace ContactsTest {

const int kLin = 77, kAnn = 88, kBob = 99, kCid = 66;

// Runs `steps` once the page dialog is open, from inside its modal loop; gives up after a while
// when none opens.
class DialogActor {
 public:
  explicit DialogActor(std::function<void(HWND dialog)> steps);
  ~DialogActor();
  bool Ran() const { return ran_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Act();
  std::function<void(HWND)> steps_;
  HWND window_ = nullptr;
  int tries_ = 0;
  bool ran_ = false;
};

// The form element of that name in the dialog, its value set to `text`.
void SetField(HWND dialog, const char* name, const std::wstring& text);
std::wstring Field(HWND dialog, const char* name);
void Press(HWND dialog, const char* buttonId);

class ContactsCore : public CoreTest::CoreFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The own user's flags at the directory: by default others must ask.
  virtual int SelfFlags() const { return 2; }

  // Stores the user as a friend in the local database (and, with `atServer`, at the directory).
  void StoreFriend(int id, bool atServer = true);
  bool IsStored(int id, DB::tFriend* row = nullptr);
  // What the core sent the messenger server, of `type`, decoded.
  template <class Record>
  std::vector<Record> Sent() const {
    std::vector<Record> out;
    for (const auto& d : messenger_->Received()) {
      if (d.Header().kind == MSGR::kMsgrAck || d.Header().type != Record::kType) continue;
      Record record;
      if (MSGR::LoadData(record, d.bytes.data(), d.bytes.size())) out.push_back(record);
    }
    return out;
  }
  // Waits until the messenger server has `count` records of `type` from the core.
  bool AwaitSent(uint16_t type, size_t count);
  static std::wstring Text(const wchar_t* key);
  // What the tests find after SetUp: the main window open, its own friend reload over.
  void GoOnlineWithMainWindow();

  TestServers::DirectoryServer directory_;
  std::unique_ptr<TestServers::MessengerServer> messenger_;
  boost::shared_ptr<MSGR::MsgrNet> net_;
  std::unique_ptr<CoreTest::RecordingFrame> frame_;
};

}  // namespace ContactsTest
