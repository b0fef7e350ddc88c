// What a person waits on as the history grows: a conversation's page, marking it read and the
// newest message, among a thousand, ten thousand and a hundred thousand stored messages (each
// against the same among a thousand); storing the unread counts of a thousand friends; and what
// the file takes per message.
#include <sys/stat.h>

#include <map>
#include <string>

#include "LocalDbBench.h"

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/root/RootMessagesContacts.h"
#include "support/BenchHarness.h"

namespace {

using namespace LocalDbBench;

// The conversations whose pages are read, one of each page size, their messages spread evenly
// among the others (of a thousand other peers).
constexpr int kPages[] = {20, 100};
constexpr int kOtherPeers = 1000;
constexpr int kFriends = 1000;
constexpr int kFirstFriend = 5000;

// The stored messages of a measure's name; a smoke run only shows that the measures work.
int Stored(int nominal) { return Bench::Smoke() ? std::max(nominal / 10, 300) : nominal; }

int UserOf(int nominal) { return nominal == 1000 ? 910 : nominal == 10000 ? 911 : 912; }

// The user's file with its messages, made once per run.
LocalDB& UseScale(int nominal) {
  static std::map<int, bool> filled;
  LocalDB& db = UseUser(UserOf(nominal));
  if (filled[nominal]) return db;
  filled[nominal] = true;
  const int stored = Stored(nominal);
  IBPP::Transaction tr = db.BeginTransaction(0);
  IBPP::Statement st = db.CreateStatement(tr);
  PrepareInsert(st);
  std::map<int, int> pageAt;  // position -> conversation
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kPages[c]; ++i) pageAt[i * (stored / kPages[c]) + c] = kPages[c];
  }
  for (int n = 0; n < stored; ++n) {
    const auto page = pageAt.find(n);
    const int peer = page != pageAt.end() ? page->second : 10000 + n % kOtherPeers;
    InsertMessage(st, "{scale-" + std::to_string(n) + "}", peer, n);
  }
  tr->Commit();
  return db;
}

void PageOurs(benchmark::State& st, int nominal, int page) {
  UseScale(nominal);
  for (auto _ : st) {
    const auto rows = CommonMgr::Instance()->funcDB_GetMessages(page, kFriendConversation);
    if (rows.size() != static_cast<size_t>(page)) return st.SkipWithError("rows missing");
  }
}

// The same select through the kit, every column read as the row type reads it.
void PageRaw(benchmark::State& st, int page) {
  LocalDB& db = UseScale(1000);
  for (auto _ : st) {
    if (ReadConversation(db, page) != page) return st.SkipWithError("rows missing");
  }
}

// The conversation of 100 with its last five messages arrived unread, marked read as its chat
// window shows it.
void MarkRead(benchmark::State& st, int nominal) {
  LocalDB& db = UseScale(nominal);
  const int stored = Stored(nominal);
  std::string unread;
  for (int i = 95; i < 100; ++i) {
    unread += (unread.empty() ? "'{scale-" : ", '{scale-") + std::to_string(i * (stored / 100) + 1) + "}'";
  }
  for (auto _ : st) {
    st.PauseTiming();
    {
      IBPP::Transaction tr = db.BeginTransaction(0);
      IBPP::Statement s = db.CreateStatement(tr);
      s->Execute("update tMessage set is_read='F' where msg_id in (" + unread + ")");
      tr->Commit();
    }
    st.ResumeTiming();
    CommonMgr::Instance()->funcDB_UpdateMessage(kPages[1], kFriendConversation);
  }
}

void Newest(benchmark::State& st, int nominal) {
  UseScale(nominal);
  for (auto _ : st) {
    if (CommonMgr::Instance()->funcDB_GetLastMessage(0).context.empty()) return st.SkipWithError("no message");
  }
}

void FillFriends() {
  static const bool filled = [] {
    IBPP::Transaction tr = Db().BeginTransaction(0);
    IBPP::Statement st = Db().CreateStatement(tr);
    for (int n = 0; n < kFriends; ++n) {
      DB::tFriend row;
      row.friend_id = kFirstFriend + n;
      row.fullname = L"Friend " + std::to_wstring(n);
      row.valid = true;
      row.Insert(st);
    }
    tr->Commit();
    return true;
  }();
  (void)filled;
}

// The counts a friend reload brings, stored by the messenger manager as it stores them at login.
void CountsOurs(benchmark::State& st) {
  Db();
  FillFriends();
  ROOT::GetFriendMessagesCountT<ROOT::RootData> reply;
  for (int n = 0; n < kFriends; ++n) {
    ROOT::MessagesCountT<SmartData::IData> count;
    count.peer = kFirstFriend + n;
    count.count = n % 7;
    reply.counts.push_back(count);
  }
  for (auto _ : st) {
    BOOL handled = FALSE;
    MsgrMgr::Instance()->OnRootData_GetFriendMessagesCount(&reply, handled);
  }
  st.SetItemsProcessed(st.iterations() * kFriends);
}

void CountsRaw(benchmark::State& st) {
  Db();
  FillFriends();
  for (auto _ : st) {
    IBPP::Transaction tr = Db().BeginTransaction(0);
    IBPP::Statement s = Db().CreateStatement(tr);
    s->Prepare("update tFriend set msg_cnt=? where friend_id=?");
    for (int n = 0; n < kFriends; ++n) {
      s->Set(1, static_cast<int32_t>(n % 7));
      s->Set(2, static_cast<int32_t>(kFirstFriend + n));
      s->Execute();
    }
    tr->Commit();
  }
  st.SetItemsProcessed(st.iterations() * kFriends);
}

long long FileBytes(int nominal) {
  const int user = UserOf(nominal);
  const std::wstring folder = GetUserDataFolder(user, nullptr, L"Quarne");
  struct stat info {};
  stat(Platform::WideToUtf8(folder + std::to_wstring(user) + L".fdb").c_str(), &info);
  return info.st_size;
}

// What each message of the hundred thousand added to the file, against the bytes of its values.
void BytesOurs(benchmark::State& st) {
  UseScale(1000);
  UseScale(100000);
  const double added = static_cast<double>(FileBytes(100000) - FileBytes(1000));
  for (auto _ : st) {
  }
  st.counters["bytes"] = added / (Stored(100000) - Stored(1000));
}

void BytesOfValues(benchmark::State& st) {
  // The id, the two names and the text as UTF-8, four numbers, the time and the flag.
  const double values = std::string("{scale-50000}").size() + 2 * std::string("Ann Example").size() +
                        std::string("See you at the meeting at ten, room 4 \xe4\xb8\xad").size() + 4 * 4 + 8 + 1;
  for (auto _ : st) {
  }
  st.counters["bytes"] = values;
}

}  // namespace

namespace LocalDbBench {

void RegisterScaleMeasures() {
  const Bench::Goal flat{Bench::Goal::AtMost, 1.5};
  for (int page : kPages) {
    const std::string name = "db_page_" + std::to_string(page) + "_among_";
    Bench::Add({name + "1000", [page](benchmark::State& st) { PageOurs(st, 1000, page); },
                [page](benchmark::State& st) { PageRaw(st, page); }, "us", {Bench::Goal::AtMost, 1.25}});
    for (int nominal : {10000, 100000}) {
      Bench::Add({name + std::to_string(nominal) + "_vs_1000",
                  [nominal, page](benchmark::State& st) { PageOurs(st, nominal, page); },
                  [page](benchmark::State& st) { PageOurs(st, 1000, page); }, "us", flat});
    }
  }
  Bench::Add({"db_mark_read_5_among_100000_vs_1000", [](benchmark::State& st) { MarkRead(st, 100000); },
              [](benchmark::State& st) { MarkRead(st, 1000); }, "us", flat});
  Bench::Add({"db_newest_message_among_100000_vs_1000", [](benchmark::State& st) { Newest(st, 100000); },
              [](benchmark::State& st) { Newest(st, 1000); }, "us", flat});
  Bench::Add({"db_unread_counts_1000_friends", CountsOurs, CountsRaw, "/s", {Bench::Goal::AtLeast, 0.8}});
  Bench::Add({"db_bytes_per_stored_message", BytesOurs, BytesOfValues, "bytes", {}, 1});
  Bench::Note("localdb scale: a conversation of 20 or 100 messages among that many stored (of " +
              std::to_string(kOtherPeers) + " other peers), against the same among 1000 (the first rows against "
              "the kit's select); mark read is the conversation of 100 with 5 unread; bytes per message is what each of the "
              "last 99000 added to the file, against the bytes of its values");
}

}  // namespace LocalDbBench
