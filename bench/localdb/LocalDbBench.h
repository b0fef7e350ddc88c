// What the local database's measures share: the user whose file a measure reads, and message
// rows written through the kit's plain statement.
#pragma once

#include <string>

#include "Tessel/db/LocalDB.h"

namespace LocalDbBench {

constexpr int kUser = 900;
constexpr int kFriendConversation = 3;

// The database of `user` started (the one started before shut down first).
LocalDB& UseUser(int user);
// The bench's own user.
inline LocalDB& Db() { return UseUser(kUser); }

// A statement that changes data, committed at once.
void Exec(const std::string& sql);

// Prepares the plain INSERT of a message row on `st`; Insert then binds one row's values and runs it.
void PrepareInsert(IBPP::Statement& st);
void InsertMessage(IBPP::Statement& st, const std::string& id, int peer, int secondsFromStart);

// The messages of one friend's conversation with `peer` through the kit's plain select, every
// column read as the row type reads it; the number of rows read.
int ReadConversation(LocalDB& db, int peer);

// The scale measures (LocalDbScale.cpp).
void RegisterScaleMeasures();

}  // namespace LocalDbBench
