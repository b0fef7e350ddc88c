// A running core (hidden window, a recording frame registered) and a started local database of
// the test's own user, so what the module delivers and stores are both seen.
#pragma once

#include "Tessel/db/RecordedLog.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"

class ModuleFixture : public CoreTest::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    static int users = 900;
    LocalDB::Instance().Startup(++users);
  }
  void TearDown() override {
    LocalDB::Instance().Shutdown();
    CoreFixture::TearDown();
  }

  static CommonMgr& Mgr() { return *CommonMgr::Instance(); }

  // The first column of the first row of a select, as an integer (-1 when there is no row).
  static int Scalar(const std::string& sql) {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute(sql);
    int32_t value = -1;
    if (st->Fetch()) st->Get(1, value);
    return value;
  }

  CoreTest::RecordingFrame frame_;
  RecordedLog log_;
};
