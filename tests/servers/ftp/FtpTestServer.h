// Starts the FTP test server (ftp_server.py, Debian's pyftpdlib under the system's python3) on a
// folder and stops it again. The server logs every command it receives, so a test can tell that
// nothing reached it.
#pragma once

#include <string>
#include <vector>

namespace TestFtp {

class Server {
 public:
  // Anonymous logins, and `user` with `password` when given; on 127.0.0.1 at a port the system
  // chooses.
  explicit Server(const std::string& folder, const std::string& user = "", const std::string& password = "");
  // Anonymous logins at that address (not running when it cannot be bound, as the standard port
  // outside a private network namespace).
  Server(const std::string& folder, const std::string& host, unsigned short port);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Running() const { return port_ != 0; }
  unsigned short Port() const { return port_; }
  // "<host>:<port>", the server as the client is configured with it.
  std::string Host() const;
  const std::string& Folder() const { return folder_; }
  // The commands received so far ("RETR /x/y.zip", "STOR ..."), passwords hidden.
  std::vector<std::string> Commands() const;

 private:
  void Start(const std::vector<std::string>& extra);

  std::string folder_;
  std::string log_;
  std::string host_ = "127.0.0.1";
  int pid_ = -1;
  int input_ = -1;
  unsigned short port_ = 0;
};

}  // namespace TestFtp
