// The meeting manager on a running core logged in as "lin" (user 42) against a directory test
// server, with the English texts loaded; the notices it raises are read back from their pop-ups.
#pragma once

#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "Tessel/managers/MeetMgr.h"
#include "servers/directory/DirectoryServer.h"

class MeetMgrFixture : public ModuleFixture {
 protected:
  static constexpr int kOwnId = 42;

  void SetUp() override;
  void TearDown() override;

  // Logs in as that account of the server (its password is "pw").
  void LogIn(const std::wstring& account);
  // The texts of the notices shown since the last call; their pop-ups are closed.
  static std::vector<std::wstring> TakeNotices();
  static std::wstring Text(const wchar_t* key);

  static MeetMgr& Meet() { return *MeetMgr::Instance(); }

  TestServers::DirectoryServer directory;
};
