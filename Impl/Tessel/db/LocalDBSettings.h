// How the local database is attached: the engine's user and password are settings (section
// "localdb", keys "user" and "password"), read when a database is opened and never logged; the
// rest is fixed.
#pragma once

#include <string>

namespace DB {

// The file is opened by this process's own engine, not through a server.
constexpr char kServerName[] = "";
// How a new file is made; an existing one is attached without a character set.
constexpr int kDialect = 3;
constexpr char kCreateCharSet[] = "UTF8";
constexpr char kCreateParams[] = "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";

struct Credentials {
  std::string user;
  std::string password;
};

Credentials ReadCredentials();

}  // namespace DB
