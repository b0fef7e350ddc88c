// The message queries: the chat history of each conversation (peer id and message type).
#include <ctime>

#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/CommonMgrQuery.h"

using namespace CommonMgrQuery;

namespace {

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
  if (id.empty()) id = CTools::CreateGuidString();
  Run(L"CommonMgr::funcDB_SaveMessage()", kWrite, [&](IBPP::Statement& st) {
    row.msg_id = id;
    if (row.Find(st)) {
      // Shown again (or fetched again from the history): only whether it was read changes.
      row.is_read = read;
      row.Update(st);
      return;
    }
    row.peer_id = peerId;
    row.msg_tp = msgType;
    row.from_id = fromId;
    row.from_name = fromName;
    row.to_id = toId;
    row.to_name = toName;
    row.msg_time = time != 0 ? time : static_cast<__time64_t>(std::time(nullptr));
    row.context = body;
    row.is_read = read;
    row.Insert(st);
  });
  return row;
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
