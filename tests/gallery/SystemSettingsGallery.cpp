// The system settings window in its frame on each of its panels, made by its own class on a local
// database of the gallery's own: the quick messages and automatic replies empty, then filled.
#include <initializer_list>

#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/ui/main/CfgSys.h"

namespace {

const int kLin = 4711;

bool OpenDatabase() {
  LocalDB& db = LocalDB::Instance();
  if (!db.Started()) db.Startup(kLin);
  return db.Started();
}

// The lists of a user who has kept a few texts, stored once for every later state.
bool StoreTexts() {
  static const bool stored = [] {
    if (!OpenDatabase()) return false;
    for (const wchar_t* text : {L"I am in class, I will call you back.", L"See you in the staff room.",
                                L"Thanks, received."}) {
      DB::tQuickText row;
      row.quick_text = text;
      LocalDB::Instance().Insert(row);
    }
    const struct {
      const wchar_t* text;
      bool selected;
    } replies[] = {{L"Away from my desk, back at 2 pm.", true}, {L"Teaching until 4 pm <Room 12> & then free.", false}};
    for (const auto& r : replies) {
      DB::tAutoText row;
      row.auto_text = r.text;
      row.selected = r.selected;
      LocalDB::Instance().Insert(row);
    }
    return true;
  }();
  return stored;
}

// The gallery keeps no configuration file, so the switches a user has on are ticked on the page.
void Tick(HWND frame, std::initializer_list<const char*> names) {
  htmlayout::dom::element root = htmlayout::dom::element::root_element(GetWindow(frame, GW_CHILD));
  for (const char* name : names) {
    if (htmlayout::dom::element box = root.find_first("[name='%s']", name)) box.set_value(json::value(true));
  }
  root.update();
}

HWND Settings(const wchar_t* panel, bool filled) {
  if (!(filled ? StoreTexts() : OpenDatabase())) return nullptr;
  Tessel::Instance()->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, 1);
  HWND frame = CCfgSysFrame::OpenFrame(nullptr, kLin, 0, panel, SW_SHOW);
  if (!frame) return nullptr;
  Tick(frame, {"CTRL_AUTOLOGIN", "CTRL_SAVECHATMSG", "CTRL_ONLINENOTIFY", "CTRL_MSGNOTIFY", "CTRL_SND_ALERT",
               "CTRL_SND_MESSAGE", "CTRL_SND_MEET", "CTRL_CHANGESTATUS2LEAVE"});
  if (filled) Tick(frame, {"CTRL_AUTOMSG"});
  // Nor the installed version, which the client reads from its configuration.
  htmlayout::dom::element root = htmlayout::dom::element::root_element(GetWindow(frame, GW_CHILD));
  if (htmlayout::dom::element version = root.find_first("[id='TEXT_VERSION']")) version.set_text(L"Version:3.2.0.118");
  return frame;
}

Gallery::State Panel(const char* state, const wchar_t* panel, bool filled = false) {
  return Gallery::Shown(state, [panel, filled] { return Settings(panel, filled); });
}

const bool registered = Gallery::Register({"cfgsys", {
    Panel("start-up", nullptr),
    Panel("messages", L"panel-id2"),
    Panel("alerts", L"panel-id3"),
    Panel("quick-texts-empty", L"panel-id4"),
    Panel("idle", L"panel-id5"),
    Panel("replies-empty", L"panel-id6"),
    Panel("friends", L"panel-id7"),
    Panel("about", L"panel-id8"),
    Panel("quick-texts", L"panel-id4", true),
    Panel("replies", L"panel-id6", true),
}});

}  // namespace
