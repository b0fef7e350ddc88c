// How the local database is attached: the engine's user and password are settings (section
// "localdb", keys "user" and "password"), read when a database is opened and never logged.
#pragma once

#include <string>

namespace DB {

struct Credentials {
  std::string user;
  std::string password;
};

Credentials ReadCredentials();

}  // namespace DB
