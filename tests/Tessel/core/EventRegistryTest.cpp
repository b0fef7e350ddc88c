#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "Platform/user/Window.h"
#include "Tessel/core/EventRegistry.h"

namespace CoreTest {
namespace {

typedef Core::EventRegistry::Stage Stage;

// What the handlers of the cases saw, in order. The core lives as long as the process, and so do
// the handlers added to its registry: they write here, and every case has record types of its own.
std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}

// Adds a handler that notes `name` and claims the event when told to.
void AddNoting(Core::EventRegistry& registry, int type, Stage stage, const std::string& name, bool claims) {
  registry.Add(type, stage, [name, claims](SmartData::IData*, LRESULT&) {
    Seen().push_back(name);
    return claims ? TRUE : FALSE;
  });
}

TEST(EventRegistry, HandlersOfAStageRunInTheOrderAddedUntilOneClaims) {
  Core::EventRegistry registry;
  Seen().clear();
  AddNoting(registry, 1, Stage::kStore, "first", false);
  AddNoting(registry, 1, Stage::kStore, "second", true);
  AddNoting(registry, 1, Stage::kStore, "third", false);
  AddNoting(registry, 1, Stage::kManagers, "other stage", false);
  AddNoting(registry, 2, Stage::kStore, "other type", false);
  TestRecord record(1);
  LRESULT result = 0;
  EXPECT_TRUE(registry.Run(1, Stage::kStore, &record, result));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(registry.Run(3, Stage::kStore, &record, result));
  EXPECT_TRUE(registry.Has(2, Stage::kStore));
  EXPECT_FALSE(registry.Has(2, Stage::kCore));
}

class EventRegistryDelivery : public CoreFixture {
 protected:
  // Records the core delivers like messenger records, of types nobody else takes.
  static int NextType() {
    static int type = 7100;
    return ++type;
  }
};

// The core's stages, the frames and the modules that still take window messages, in that order;
// the stores and the managers only while a session runs; the first that claims ends it.
TEST_F(EventRegistryDelivery, ARecordTypeReachesItsOwnersInOrderUntilOneClaims) {
  struct Case {
    int state;
    const char* claimer;  // null: nobody claims
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {Tessel::kOnline, nullptr, {"core", "store", "frame", "manager", "module"}},
      {Tessel::kLoggingIn, nullptr, {"core", "store", "frame", "manager", "module"}},
      {Tessel::kOffline, nullptr, {"core", "frame"}},
      {Tessel::kOnline, "core", {"core"}},
      {Tessel::kOnline, "store", {"core", "store"}},
      {Tessel::kOnline, "frame", {"core", "store", "frame"}},
      {Tessel::kOnline, "manager", {"core", "store", "frame", "manager"}},
  };
  for (const Case& c : cases) {
    const int type = NextType();
    const std::string claimer = c.claimer ? c.claimer : "";
    Core::EventRegistry& registry = core_->Events();
    AddNoting(registry, type, Stage::kManagers, "manager", claimer == "manager");
    AddNoting(registry, type, Stage::kStore, "store", claimer == "store");
    AddNoting(registry, type, Stage::kCore, "core", claimer == "core");
    RecordingFrame frame;
    frame.onEvent = [](UINT) { Seen().push_back("frame"); };
    if (claimer == "frame") frame.claims.insert(static_cast<UINT>(type));
    NewerManager().Reset();
    Seen().clear();
    core_->SetClientState(c.state);
    ASSERT_TRUE(core_->PostDataToSelf(boost::make_shared<TestRecord>(type)));
    ASSERT_TRUE(PumpUntil([&] { return !Seen().empty(); }));
    Pump();
    if (NewerManager().Count(static_cast<UINT>(type)) == 1) Seen().push_back("module");
    EXPECT_EQ(Seen(), c.expected) << "state " << c.state << ", claimed by " << claimer;
  }
}

// The hidden window's procedure, wrapped: it counts what reaches the window.
WNDPROC g_coreProc = nullptr;
UINT g_countedType = 0;
int g_typeMessages = 0;
int g_drains = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_countedType) ++g_typeMessages;
  if (message == Tessel::kMsgDrainQueue) ++g_drains;
  return CallWindowProcW(g_coreProc, window, message, wParam, lParam);
}

TEST_F(EventRegistryDelivery, AQueuedRecordPassesTheHiddenWindowOnce) {
  const int type = NextType();
  AddNoting(core_->Events(), type, Stage::kCore, "core", false);
  RecordingFrame frame;
  g_countedType = static_cast<UINT>(type);
  g_typeMessages = 0;
  g_drains = 0;
  Pump();
  g_coreProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  Seen().clear();
  ASSERT_TRUE(core_->PostDataToSelf(boost::make_shared<TestRecord>(type)));
  ASSERT_TRUE(PumpUntil([&] { return frame.Of(static_cast<UINT>(type)).size() == 1; }));
  Pump();
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_coreProc));
  // The drain message is the one pass: the record itself is not sent to the window again.
  EXPECT_GE(g_drains, 1);
  EXPECT_EQ(g_typeMessages, 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"core"}));
}

}  // namespace
}  // namespace CoreTest
