// A client's use of its database in a process of its own: LocalDbUser <user id> <log library>
// <log file>. Starts the user's database twice with a row stored in between, reads the row back
// and exits while started, leaving the last shut-down to LocalDB's exit. Prints "found <tver>"
// and exits 0 when all went well.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tVersion.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc != 4) return 2;
  const int userId = std::atoi(argv[1]);
  CLogHelper::OpenLog(Platform::Utf8ToWide(argv[2]).c_str(), Platform::Utf8ToWide(argv[3]).c_str(), 8);
  try {
    LocalDB& db = LocalDB::Instance();
    db.Startup(userId);
    DB::tVersion row;
    row.name = L"\u4E2D\u6587\U0001F600";
    row.tver = 77;
    db.Insert(row);
    db.Shutdown();
    db.Startup(userId);
    DB::tVersion back;
    back.name = row.name;
    if (!db.Find(back)) return 3;
    std::printf("found %d\n", back.tver);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "LocalDbUser: %s\n", e.what());
    return 1;
  }
  return 0;
}
