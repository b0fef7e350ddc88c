// Messages from senders the contacts do not hold. The directory is asked who the sender is on the
// directory queue's thread, never on this one, while the sender's messages wait; a user the directory
// knows is then stored as a stranger. The first stranger gets a chat window; the next ones within
// kStrangerWindowMs do not, so a burst of strangers opens no pile of windows: their messages are
// stored, counted unread and announced, and they are listed among the recent contacts.
#include <boost/make_shared.hpp>

#include <vector>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/DirectoryQueue.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/managers/StrangerFound.h"
#include "Tessel/net/msgr/MsgrHeader.h"

using MsgrEvents::Guarded;
using MsgrEvents::HandTo;

namespace {

typedef MSGR::ChatMessageT<MSGR::MsgrData> ChatMessage;

const int kChatMessages = 3;

// A record of its own of what arrived, header and origin included: the event's object is the
// dispatcher's and goes once the event was handled.
boost::shared_ptr<MSGR::MsgrData> CopyOf(const MSGR::MsgrData& record) {
  boost::shared_ptr<MSGR::MsgrData> copy(MsgrMessageFactory(record.GetType()));
  if (!copy) return copy;
  std::vector<uint8_t> bytes(static_cast<size_t>(record.GetSize()) + MSGR::MsgrData::kHeaderSize);
  if (!MSGR::SaveData(record, bytes.data(), bytes.size()) || !MSGR::LoadData(*copy, bytes.data(), bytes.size()))
    return boost::shared_ptr<MSGR::MsgrData>();
  copy->from_mark = record.from_mark;
  copy->from_ip = record.from_ip;
  copy->from_port = record.from_port;
  return copy;
}

}  // namespace

LRESULT MsgrMgr::OnPeerMessage(SmartData::IData* data, BOOL& handled) {
  const auto* message = dynamic_cast<const MSGR::MsgrData*>(data);
  if (!message) return 0;
  const int peer = MSGR::HeaderOf(*message).sender;
  DB::tFriend row;
  row.friend_id = peer;
  if (CommonMgr::Instance()->funcDB_FindFriend(row, 0)) {
    HandTo(FrameOpeners::Open(FrameType::kChat, nullptr, peer, 0, nullptr, SW_SHOW), data, handled);
    return 0;
  }
  if (peer > 0) WaitForStranger(peer, *message);
  return 0;
}

// One look-up a sender however many messages come meanwhile; what waits is bounded, beyond that a
// message is dropped and logged.
void MsgrMgr::WaitForStranger(int sender, const MSGR::MsgrData& message) {
  boost::shared_ptr<MSGR::MsgrData> copy = CopyOf(message);
  if (!copy) return;
  {
    std::lock_guard<std::mutex> hold(strangersLock_);
    const auto waiting = strangers_.find(sender);
    if (waiting != strangers_.end()) {
      if (waiting->second.messages.size() < kStrangerMessages) waiting->second.messages.push_back(copy);
      return;
    }
    if (strangers_.size() >= kStrangersWaiting) {
      CLogHelper::Log(1, L"MsgrMgr::OnPeerMessage()", L"Too many unknown senders waiting: %d dropped", sender);
      return;
    }
    strangers_[sender].messages.push_back(copy);
  }
  const bool queued = DirectoryQueue::Post([this, sender] {
    DB::tFriend row;
    row.friend_id = sender;
    const int found = FetchDirectoryUser(row);
    {
      std::lock_guard<std::mutex> hold(strangersLock_);
      Stranger& stranger = strangers_[sender];
      stranger.row = row;
      stranger.found = found;
    }
    auto done = boost::make_shared<UI::StrangerFoundT<UI::UiData>>();
    done->user_id = sender;
    Tessel::Instance()->PostDataToSelf(done);
  });
  if (queued) return;
  std::lock_guard<std::mutex> hold(strangersLock_);
  strangers_.erase(sender);
}

LRESULT MsgrMgr::OnUiData_StrangerFound(SmartData::IData* data, BOOL&) {
  const auto* found = dynamic_cast<const UI::StrangerFoundT<UI::UiData>*>(data);
  if (!found) return 0;
  Stranger stranger;
  {
    std::lock_guard<std::mutex> hold(strangersLock_);
    const auto it = strangers_.find(found->user_id);
    if (it == strangers_.end()) return 0;
    stranger = it->second;
    strangers_.erase(it);
  }
  // One the directory does not know gets no window and its messages are dropped.
  if (stranger.found <= 0) return 0;
  DB::tFriend& row = stranger.row;
  if (const HeardPresence* heard = HeardPresenceOf(row.friend_id)) ApplyPresence(row, *heard);
  row.cataname = GetLanguageTable().GetText(L"FRDTREE_CATA_STRANGER");
  CommonMgr::Instance()->funcDB_AppendFriend(row);
  Tessel* core = Tessel::Instance();
  HWND window = core->QueryFrame(FrameKind::kChat, row.friend_id, 0, nullptr);
  const DWORD now = GetTickCount();
  if (!window && (!strangerWindowShown_ || now - lastStrangerWindow_ >= kStrangerWindowMs)) {
    window = FrameOpeners::Open(FrameType::kChat, nullptr, row.friend_id, 0, nullptr, SW_SHOW);
    if (window) {
      strangerWindowShown_ = true;
      lastStrangerWindow_ = now;
    }
  }
  for (const boost::shared_ptr<MSGR::MsgrData>& message : stranger.messages) {
    if (window) {
      BOOL handled = TRUE;
      HandTo(window, message.get(), handled);
    } else {
      KeepStrangerMessage(row, *message);
    }
  }
  return 0;
}

// Only a chat message is kept: an invitation or an offer from a sender shown no window lapses at
// the sender's side.
void MsgrMgr::KeepStrangerMessage(const DB::tFriend& stranger, const MSGR::MsgrData& message) {
  const auto* chat = dynamic_cast<const ChatMessage*>(&message);
  if (!chat) return;
  Tessel* core = Tessel::Instance();
  const DB::tMessage stored = CommonMgr::Instance()->funcDB_SaveMessage(
      stranger.friend_id, kChatMessages, stranger.friend_id, stranger.fullname, core->GetUserId(), core->GetFullname(),
      CTools::VariantTimeToTime(chat->sent), chat->body, false);
  if (stored.msg_id.empty()) return;
  Guarded(L"MsgrMgr::OnPeerMessage()", [&] {
    DB::tFriend row;
    row.friend_id = stranger.friend_id;
    if (!LocalDB::Instance().Find(row)) return;
    ++row.msg_cnt;
    LocalDB::Instance().Update(row);
  });
  auto fresh = boost::make_shared<UI::NewMessageT<UI::UiData>>();
  fresh->user_id = stranger.friend_id;
  core->PostDataToSelf(fresh);
}
