// The update test server: HTTPS on 127.0.0.1 with the test certificates, serving what the updater
// reads. Documents (server lists, manifests) are signed with an Ed25519 key the server makes
// afresh, the detached signature at "<path>.sig"; a folder of files becomes an update (its
// manifest and each file, zlib-compressed), under lower-case paths, since the updater reads its
// command line in lower case. Paths are matched without their query; what is not there is 404.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "servers/http/HttpTestServer.h"

namespace TestServers {

struct ServerListEntry {
  std::string install;       // Install text; empty leaves the element out
  std::string installMd5;    // InstallMd5 text
  std::string updateFolder;  // UpdateFolder text; empty leaves the element out
  std::string element = "Server";  // the element's name
};

// What PublishFolder does unlike a good update.
struct UpdateFaults {
  std::string wrongMd5;   // the file (its path below the folder) whose manifest MD5 is not its own
  std::string truncated;  // the file whose zlib stream is cut after its first half
  bool plain = false;     // files served as they are (zip="false") instead of compressed
  bool contentLength = true;  // answers with Content-Length, else ended by closing
  int trickleMs = 0;          // above 0: each file goes out a byte at a time, this far apart
};

class UpdateServer {
 public:
  enum class Signing { kSigned, kBadSignature, kUnsigned };

  // `certificateFolder` gets the test authority and the server's certificate.
  explicit UpdateServer(const std::string& certificateFolder);
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  bool Started() const { return https_ != nullptr; }
  // "https://127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;
  std::string CaFile() const { return certificateFolder_ + "/ca.pem"; }
  // The key's 32 bytes in Base64, as the installation's [update] publickey holds it.
  const std::string& PublicKey() const { return publicKey_; }
  // The signature of `bytes` by the server's key.
  std::string Sign(const std::string& bytes) const;

  void PutDocument(const std::string& path, const std::string& text, Signing signing = Signing::kSigned);
  void PutFile(const std::string& path, const std::string& bytes, bool contentLength = true, int trickleMs = 0);
  // A 302 to another path of this server.
  void PutRedirect(const std::string& path, const std::string& target);
  // A server list at `path`.
  void PutServerList(const std::string& path, const std::vector<ServerListEntry>& servers,
                     Signing signing = Signing::kSigned);
  // Every file below `folder` as an update in `base` ("/update/"): the manifest "<base>Update.xml",
  // each file at "<base><its path in lower case>.z" (as it is with UpdateFaults::plain), its folder as
  // c_path with backslashes. The number of files.
  int PublishFolder(const std::string& folder, const std::string& base, const UpdateFaults& faults = UpdateFaults(),
                    Signing signing = Signing::kSigned);

  std::vector<TestHttp::RecordedRequest> Requests() const;
  // The requests whose path (without query) is `path`.
  int RequestsOf(const std::string& path) const;

 private:
  struct Key;
  std::string certificateFolder_;
  std::unique_ptr<Key> key_;
  std::string publicKey_;
  std::unique_ptr<TestHttp::Server> https_;
};

// zlib's stream of `bytes` (RFC 1950), as the updater unpacks it.
std::string ZlibStream(const std::string& bytes);

}  // namespace TestServers
