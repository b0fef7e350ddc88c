// The message queries: the chat history of each conversation (peer id and message type).
#include <ctime>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/user/User.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

namespace {

// The engine could not write its file (a full disk): the row may go in later. Any other error
// would refuse it again.
bool IsOutOfRoom(const IBPP::Exception& e) {
  const auto* sql = dynamic_cast<const IBPP::SQLException*>(&e);
  if (!sql || sql->EngineCode() != 335544344) return false;  // isc_io_error
  const std::string& text = sql->ErrorMessage();
  return text.find("during \"write\"") != std::string::npos || text.find("during \"extend\"") != std::string::npos;
}

// Conversations that keep an unread counter: one-to-one in the friend's row, group in the group's.
const int kFriendConversation = 3;
const int kGroupConversation = 4;

}  // namespace

DB::tMessage CommonMgr::funcDB_SaveMessage(int peerId, int msgType, int fromId, const std::wstring& fromName,
                                           int toId, const std::wstring& toName, __time64_t time,
                                           const std::wstring& text, bool read) {
  DB::tMessage row;
  CHARFORMATW format{};
  std::wstring body, kind, id;
  if (!ParseChatMessageXml(text, format, body, kind, id)) return row;
  // The id is the row's key: under one shared empty id every later message without one would
  // find the first and be dropped.
  row.msg_id = id.empty() ? CTools::CreateGuidString() : id;
  row.peer_id = peerId;
  row.msg_tp = msgType;
  row.from_id = fromId;
  row.from_name = fromName;
  row.to_id = toId;
  row.to_name = toName;
  row.msg_time = time != 0 ? time : static_cast<__time64_t>(std::time(nullptr));
  row.context = body;
  row.is_read = read;
  // Those that waited go first, so that a full disk changes nothing of the order.
  if (!StoreKeptMessages()) {
    KeepMessage(row);
    return row;
  }
  switch (StoreMessageRow(row)) {
    case Stored::kYes:
      return row;
    case Stored::kNoRoom:
      KeepMessage(row);  // as good as stored: it goes in once there is room
      return row;
    case Stored::kRefused:
      break;
  }
  DB::tMessage refused;
  refused.msg_id = row.msg_id;
  return refused;
}

CommonMgr::Stored CommonMgr::StoreMessageRow(DB::tMessage& row) {
  const wchar_t* method = L"CommonMgr::funcDB_SaveMessage()";
  try {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(kWrite);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    DB::tMessage stored;
    stored.msg_id = row.msg_id;
    if (stored.Find(st)) {
      // Shown again (or fetched again from the history): only whether it was read changes.
      stored.is_read = row.is_read;
      stored.Update(st);
      row = stored;
    } else {
      row.Insert(st);
    }
    tr->Commit();
    return Stored::kYes;
  } catch (const IBPP::Exception& e) {
    LogError(method, e);
    return LocalDB::Instance().Started() && IsOutOfRoom(e) ? Stored::kNoRoom : Stored::kRefused;
  }
}

void CommonMgr::KeepMessage(const DB::tMessage& row) {
  journal_.Keep(row);
  if (!retryTimer_) retryTimer_ = SetTimer(nullptr, 0, kRetryKeptMs, &CommonMgr::RetryKeptMessages);
  if (diskFullTold_) return;
  diskFullTold_ = true;
  const std::wstring folder = GetUserDataFolder(LocalDB::Instance().UserId(), nullptr, L"Quarne");
  FrameOpeners::Notify(GetFilledText(L"ERROR_DISKFULL_MESSAGES", L"%FOLDER%", folder), 0);
}

bool CommonMgr::StoreKeptMessages() {
  if (journal_.Pending().empty()) return true;
  for (DB::tMessage row : journal_.Pending()) {
    // One the database refuses for another reason would never go in: it is dropped (logged).
    if (StoreMessageRow(row) == Stored::kNoRoom) return false;
  }
  CLogHelper::Log(1, L"CommonMgr::StoreKeptMessages()", L"%d kept messages stored",
                  static_cast<int>(journal_.Pending().size()));
  journal_.Clear();
  diskFullTold_ = false;
  if (retryTimer_) KillTimer(nullptr, retryTimer_);
  retryTimer_ = 0;
  return true;
}

void CALLBACK CommonMgr::RetryKeptMessages(HWND, UINT, UINT_PTR, DWORD) {
  if (LocalDB::Instance().Started()) Instance()->StoreKeptMessages();
}

void CommonMgr::Startup() {
  journal_.Open(LocalDB::Instance().FilePath());
  StoreKeptMessages();
}

void CommonMgr::Shutdown() {
  if (retryTimer_) KillTimer(nullptr, retryTimer_);
  retryTimer_ = 0;
  diskFullTold_ = false;
  journal_.Close();
}

void CommonMgr::funcDB_UpdateMessage(int peerId, int msgType) {
  Run(L"CommonMgr::funcDB_UpdateMessage", kWrite, [&](IBPP::Statement& st) {
    // Only the rows not read yet: rewriting a long conversation's every row each time it is shown
    // made showing it cost more with every message.
    st->Prepare("update tMessage set is_read=? where peer_id=? and msg_tp=? and is_read<>?");
    st->Set(1, true);
    st->Set(2, static_cast<int32_t>(peerId));
    st->Set(3, static_cast<int32_t>(msgType));
    st->Set(4, true);
    st->Execute();
    if (msgType == kFriendConversation) {
      st->Prepare("update tFriend set msg_cnt=0 where friend_id=?");
    } else if (msgType == kGroupConversation) {
      st->Prepare("update tGroup set group_msg=0 where group_id=?");
    } else {
      return;
    }
    st->Set(1, static_cast<int32_t>(peerId));
    st->Execute();
  });
}

std::vector<DB::tMessage> CommonMgr::funcDB_GetMessages(int peerId, int msgType) {
  return SelectVector<DB::tMessage>(L"CommonMgr::funcDB_GetMessages()",
                                    "select * from tMessage where peer_id=? and msg_tp=? order by msg_time",
                                    [&](IBPP::Statement& st) {
                                      st->Set(1, static_cast<int32_t>(peerId));
                                      st->Set(2, static_cast<int32_t>(msgType));
                                    });
}

DB::tMessage CommonMgr::funcDB_GetLastMessage(int peerId) {
  DB::tMessage row;
  Run(L"CommonMgr::funcDB_GetLastMessage()", kRead, [&](IBPP::Statement& st) {
    std::string sql = "select first 1 * from tMessage";
    if (peerId > 0) sql += " where peer_id=?";
    st->Prepare(sql + " order by msg_time desc");
    if (peerId > 0) st->Set(1, static_cast<int32_t>(peerId));
    st->Execute();
    if (st->Fetch()) row.Fetch(st);
  });
  return row;
}

void CommonMgr::funcDB_DeleteMessages(int peerId, int msgType) {
  DB::tMessage conversation;
  conversation.peer_id = peerId;
  conversation.msg_tp = msgType;
  try {
    LocalDB::Instance().Delete(conversation);
  } catch (const IBPP::Exception& e) {
    LogError(L"CommonMgr::funcDB_DeleteMessages()", e);
  }
}
