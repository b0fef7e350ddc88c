// The file-transfer window in each state: an offer waiting (a long name, sizes in MB), an offer
// received (KB), connecting, under way at 37 % (bytes), sent, received, and the notice that the
// peer refused. The peers are rows of the gallery's own local database; the files are sparse
// files of the right sizes in the temporary folder.
#include <filesystem>
#include <string>

#include "Common/Paths.h"
#include "Gallery.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

const int kEve = 41, kRaj = 42;

bool StorePeers() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    for (const auto& [id, name] : {std::pair<int, const wchar_t*>{kEve, L"Eve Santos"}, {kRaj, L"Raj Patel"}}) {
      DB::tFriend row;
      row.friend_id = id;
      if (db.Find(row)) continue;
      row.email = name;
      row.fullname = name;
      row.online = true;
      db.Insert(row);
    }
    return true;
  }();
  return stored;
}

std::wstring SparseFile(const char* name, uintmax_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  { std::FILE* f = std::fopen(path.c_str(), "wb"); if (f) std::fclose(f); }
  std::error_code ignored;
  std::filesystem::resize_file(path, size, ignored);
  return Platform::Utf8ToWide(path.string());
}

CFileView& ViewOf(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  return dynamic_cast<CFileFrame*>(object)->GetView();
}

void Perform(CFileView& view, SmartData::IData& data) {
  int answer = 0;
  Tessel::Instance()->PerformData(view.m_hWnd, &data, &answer);
}

void MoveTo(CFileView& view, int state) {
  UI::FileStateChangedT<UI::UiData> change;
  change.state = state;
  Perform(view, change);
}

// The sending side: its offer made (the gallery has no messenger to send it), then `state`.
HWND Sending(int fileId, const char* name, uintmax_t size, int state, int percent) {
  if (!StorePeers()) return nullptr;
  const std::wstring path = SparseFile(name, size);
  HWND frame = CFileFrame::OpenFrame(nullptr, kEve, fileId, path.c_str(), SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CFileView& view = ViewOf(frame);
  UI::CmdTransFileT<UI::UiData> order;
  order.peer_id = kEve;
  order.link_id = fileId;
  order.path = path;
  order.svrid = 1;
  Perform(view, order);
  // The finished window stays open in the picture.
  if (state == 3) view.SetElementValue(L"BTN_AUTOCLOSE", L"false");
  for (int s = 0; s <= state; ++s) MoveTo(view, s);
  if (percent > 0) {
    const int bytes = static_cast<int>(size);
    SendMessageW(view.m_hWnd, CFileView::kMsgProgress, static_cast<WPARAM>(bytes / 100 * percent), bytes);
  }
  Gallery::Settle();
  return frame;
}

// The receiving side: the peer's offer arrived, then `state`.
HWND Receiving(int fileId, const wchar_t* name, int size, int state) {
  if (!StorePeers()) return nullptr;
  HWND frame = CFileFrame::OpenFrame(nullptr, kRaj, fileId, name, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CFileView& view = ViewOf(frame);
  MSGR::FileTransReqT<MSGR::MsgrData> offer;
  offer.sender = kRaj;
  offer.file_id = fileId;
  offer.file_name = name;
  offer.file_size = size;
  offer.server_id = 1;
  FillMsgrHeader(MSGR::kMsgrReliable, kRaj, Tessel::Instance()->GetUserId(), &offer);
  Perform(view, offer);
  Gallery::Settle();
  for (int s = 0; s <= state; ++s) MoveTo(view, s);
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"file", {
    Gallery::Shown("offer", [] { return Sending(101, "Unit 4 - proofs by induction, worked examples and exercises.pdf",
                                                3 * 1048576 + 524288, 0, 0); }),
    Gallery::Shown("received", [] { return Receiving(102, L"timetable.xlsx", 48213, 0); }),
    Gallery::Shown("connecting", [] { return Sending(103, "lecture.mp4", 24 * 1048576, 1, 0); }),
    Gallery::Shown("underway", [] { return Sending(104, "photo.jpg", 902, 2, 37); }),
    Gallery::Shown("sent", [] { return Sending(105, "essay draft.docx", 187392, 3, 0); }),
    Gallery::Shown("arrived", [] { return Receiving(106, L"homework-week-12.zip", 2621440, 3); }),
    Gallery::Shown("refused", [] {
      return (new CNotifyWnd)->Create(L"essay draft.docx was declined.", L"Tessel", nullptr, 0);
    }),
}});

}  // namespace
