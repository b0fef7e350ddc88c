// The message-history window: one page of a conversation, page 2 of 3, an empty history, and a
// file being fetched at 37 %. The messages are rows of the gallery's own local database.
#include <string>

#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/ui/chat/HistoryView.h"

namespace {

const int kEve = 31, kRaj = 32, kNobody = 33;
const __time64_t kMorning = 1767520800;  // a fixed day, so every run shows the same times

const wchar_t* const kLines[] = {
    L"Good morning! Did the worksheet for unit 4 arrive?",
    L"Yes, thanks. Question 7 looks harder than the others.",
    L"It is meant to be: it prepares the proof we do on Thursday.",
    L"Could we go through it in the next lesson?",
    L"Of course. Bring your attempt, even if it is not finished.",
    L"Will do. See you then.",
};

void Store(int peer, int from, int to, const std::wstring& body, __time64_t time) {
  static int ids = 0;
  DB::tMessage row;
  row.msg_tp = 3;
  row.msg_id = L"{gallery-history-" + std::to_wstring(++ids) + L"}";
  row.peer_id = peer;
  row.from_id = from;
  row.to_id = to;
  row.msg_time = time;
  row.context = body;
  LocalDB::Instance().Insert(row);
}

std::wstring Text(const std::wstring& text) { return L"<text id=\"h\"><![CDATA[" + text + L"]]></text>"; }

bool StoreHistory() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    const int me = Tessel::Instance()->GetUserId();
    for (const auto& [id, name] : {std::pair<int, const wchar_t*>{kEve, L"Eve Santos"}, {kRaj, L"Raj Patel"},
                                   {kNobody, L"Mia Novak"}}) {
      DB::tFriend row;
      row.friend_id = id;
      row.email = name;
      row.fullname = name;
      db.Insert(row);
    }
    // Eve: one page; Raj: 45 messages and a file.
    for (int n = 0; n < 6; ++n) Store(kEve, n % 2 ? me : kEve, n % 2 ? kEve : me, Text(kLines[n]), kMorning + 90 * n);
    for (int n = 0; n < 45; ++n) {
      const std::wstring line = kLines[n % 6];
      Store(kRaj, n % 2 ? me : kRaj, n % 2 ? kRaj : me, Text(line), kMorning + 600 * n);
    }
    Store(kRaj, kRaj, me,
          L"<file id=\"gallery-file\" url=\"http://files.example/notes.pdf\" md5=\"0\" name=\"Unit 4 notes.pdf\" "
          L"size=\"482133\" zip=\"false\"/>",
          kMorning + 600 * 45);
    return true;
  }();
  return stored;
}

HWND History(int peer, const char* command, bool fetching) {
  if (!StoreHistory()) return nullptr;
  Tessel::Instance()->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, -1);
  HWND frame = CHistoryFrame::OpenFrame(nullptr, peer, 3, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  CHistoryView& page = dynamic_cast<CHistoryFrame*>(object)->GetView();
  if (command) {
    if (htmlayout::dom::element target = page.GetRootElement().find_first("[id='%s']", command))
      SendHtmlCommandRecord(target, HTMLCMD_COMMAND);
  }
  if (fetching) {
    UI::TaskProgressT<UI::UiData> progress;
    progress.msg_id = L"gallery-file";
    progress.done = 37;
    progress.total = 100;
    int answer = 0;
    Tessel::Instance()->PerformData(page.m_hWnd, &progress, &answer);
  }
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"history", {
    Gallery::Shown("page", [] { return History(kEve, nullptr, false); }),
    Gallery::Shown("page2of3", [] { return History(kRaj, "CMD_BACK", false); }),
    Gallery::Shown("empty", [] { return History(kNobody, nullptr, false); }),
    Gallery::Shown("attachment", [] { return History(kRaj, nullptr, true); }),
}});

}  // namespace
