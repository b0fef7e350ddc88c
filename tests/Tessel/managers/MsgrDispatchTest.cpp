#include <gtest/gtest.h>

#include <vector>

#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrMap.h"

namespace {

class AnyRecord : public SmartData::IData {
 public:
  explicit AnyRecord(int type) : type_(type) {}
  int GetType() const override { return type_; }
  const wchar_t* GetName() const override { return L"AnyRecord"; }

 private:
  int type_;
};

const int kUntouched = 77;
const LRESULT kUntouchedResult = 55;

struct Offer {
  BOOL consumed;
  int flag;
  LRESULT result;
};

Offer OfferToManager(UINT message, DWORD mapId = 0) {
  AnyRecord record(static_cast<int>(message));
  Offer offer{FALSE, kUntouched, kUntouchedResult};
  offer.consumed = MsgrMgr::Instance()->ProcessWindowMessage(nullptr, message, reinterpret_cast<WPARAM>(&record),
                                                              reinterpret_cast<LPARAM>(&offer.flag), offer.result, mapId);
  return offer;
}

TEST(MsgrDispatch, RecordsOutsideTheTableAndOtherMapsAreLeftWithTheFlagUntouched) {
  struct Case {
    UINT message;
    DWORD mapId;
  };
  for (const Case& c : {Case{7999, 0}, Case{7001, 0}, Case{8618, 0}, Case{7020, 1}, Case{7413, 2}}) {
    const Offer offer = OfferToManager(c.message, c.mapId);
    EXPECT_FALSE(offer.consumed) << c.message << "/" << c.mapId;
    EXPECT_EQ(offer.flag, kUntouched) << c.message << "/" << c.mapId;
    EXPECT_EQ(offer.result, kUntouchedResult) << c.message << "/" << c.mapId;
  }
}

TEST(MsgrDispatch, EveryRecordOfTheTableIsConsumedWithTheFlagSet) {
  const UINT table[] = {7413, 7505, 7506, 7503, 7504, 7655, 7656, 7428, 7431, 7430, 7434, 7433, 7007, 7002, 7032, 7003,
                        7020, 7021, 7031, 7036, 7016, 7027, 7028, 7025, 7013, 7005, 7017, 7018, 7019, 7006, 7008, 7026};
  for (UINT message : table) {
    const Offer offer = OfferToManager(message);
    EXPECT_TRUE(offer.consumed) << message;
    EXPECT_EQ(offer.flag, 1) << message;
    EXPECT_EQ(offer.result, 0) << message;
  }
}

TEST(MsgrDispatch, WithoutAFlagTheAnswerStillTellsWhetherTheRecordWasConsumed) {
  AnyRecord record(7021);
  LRESULT result = kUntouchedResult;
  EXPECT_TRUE(MsgrMgr::Instance()->ProcessWindowMessage(nullptr, 7021, reinterpret_cast<WPARAM>(&record), 0, result, 0));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::wstring(MsgrMgr::Instance()->GetName()), L"MsgrMgr");
}

// Handlers that answer as they are told and record that they ran.
class ScriptedOwner {
 public:
  LRESULT First(SmartData::IData*, BOOL& handled) {
    calls.push_back(1);
    handled = firstTakes;
    return 11;
  }
  LRESULT Second(SmartData::IData*, BOOL& handled) {
    calls.push_back(2);
    handled = secondTakes;
    return 22;
  }
  BOOL firstTakes = FALSE;
  BOOL secondTakes = FALSE;
  std::vector<int> calls;
};

const MsgrMapEntry<ScriptedOwner> kScriptedMap[] = {
    {7006, &ScriptedOwner::First, nullptr},
    {7013, &ScriptedOwner::First, &ScriptedOwner::Second},
};

TEST(MsgrDispatch, ARecordTheFirstHandlerDeclinesGoesToTheSecondInTheSameCall) {
  struct Case {
    UINT message;
    BOOL firstTakes;
    BOOL secondTakes;
    BOOL consumed;
    int flag;
    LRESULT result;
    std::vector<int> calls;
  };
  const Case cases[] = {
      {7013, FALSE, TRUE, TRUE, 1, 22, {1, 2}},
      {7013, FALSE, FALSE, FALSE, 0, 22, {1, 2}},
      {7013, TRUE, FALSE, TRUE, 1, 11, {1}},
      {7006, FALSE, TRUE, FALSE, 0, 11, {1}},  // no second handler for it
  };
  for (const Case& c : cases) {
    ScriptedOwner owner;
    owner.firstTakes = c.firstTakes;
    owner.secondTakes = c.secondTakes;
    AnyRecord record(static_cast<int>(c.message));
    int flag = kUntouched;
    LRESULT result = 0;
    const BOOL consumed = RunMsgrMap(owner, kScriptedMap, c.message, reinterpret_cast<WPARAM>(&record),
                                     reinterpret_cast<LPARAM>(&flag), result, 0);
    EXPECT_EQ(consumed, c.consumed) << c.message;
    EXPECT_EQ(flag, c.flag) << c.message;
    EXPECT_EQ(result, c.result) << c.message;
    EXPECT_EQ(owner.calls, c.calls) << c.message;
  }
}

}  // namespace
