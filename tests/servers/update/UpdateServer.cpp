#include "servers/update/UpdateServer.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Common/MD5.h"

namespace TestServers {

namespace fs = std::filesystem;

struct UpdateServer::Key {
  EVP_PKEY* key = nullptr;
  ~Key() { EVP_PKEY_free(key); }
};

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Base64(const unsigned char* bytes, size_t length) {
  std::string out(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, static_cast<int>(length));
  out.resize(static_cast<size_t>(written));
  return out;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Md5Hex(const std::string& bytes) {
  MD5Context context;
  context.Update(bytes.data(), bytes.size());
  context.Final();
  return MD5DigestToHex(context.digest);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

}  // namespace

std::string ZlibStream(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
               static_cast<uLong>(bytes.size())) != Z_OK)
    return std::string();
  out.resize(size);
  return out;
}

UpdateServer::UpdateServer(const std::string& certificateFolder)
    : certificateFolder_(certificateFolder), key_(new Key) {
  key_->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  unsigned char raw[32];
  size_t length = sizeof(raw);
  if (!key_->key || EVP_PKEY_get_raw_public_key(key_->key, raw, &length) != 1) return;
  publicKey_ = Base64(raw, length);
  if (!TestHttp::MakeTestCertificates(certificateFolder)) return;
  https_.reset(new TestHttp::Server(certificateFolder + "/server.pem", certificateFolder + "/server.key"));
}

UpdateServer::~UpdateServer() = default;

std::string UpdateServer::Url(const std::string& path) const { return https_ ? https_->Url(path) : std::string(); }

std::string UpdateServer::Sign(const std::string& bytes) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  size_t length = signature.size();
  const bool signedIt = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->key) == 1 &&
                        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(&signature[0]), &length,
                                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
  EVP_MD_CTX_free(context);
  return signedIt ? signature : std::string();
}

void UpdateServer::PutFile(const std::string& path, const std::string& bytes, bool contentLength, int trickleMs) {
  TestHttp::Response response;
  response.body = bytes;
  response.contentLength = contentLength;
  response.trickleMs = trickleMs;
  if (https_) https_->SetRoute(path, response);
}

void UpdateServer::PutDocument(const std::string& path, const std::string& text, Signing signing) {
  PutFile(path, text);
  if (signing == Signing::kSigned) PutFile(path + ".sig", Sign(text));
  // Signed, but not this text: what a changed document carries.
  if (signing == Signing::kBadSignature) PutFile(path + ".sig", Sign(text + " "));
}

void UpdateServer::PutRedirect(const std::string& path, const std::string& target) {
  TestHttp::Response response;
  response.status = 302;
  response.headers.emplace_back("Location", target);
  response.body = "moved\n";
  if (https_) https_->SetRoute(path, response);
}

void UpdateServer::PutServerList(const std::string& path, const std::vector<ServerListEntry>& servers, Signing signing) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ServerList>\n";
  for (const ServerListEntry& server : servers) {
    text += "  <" + server.element + ">";
    if (!server.install.empty()) text += "<Install>" + Escaped(server.install) + "</Install>";
    if (!server.installMd5.empty()) text += "<InstallMd5>" + server.installMd5 + "</InstallMd5>";
    if (!server.updateFolder.empty()) text += "<UpdateFolder>" + Escaped(server.updateFolder) + "</UpdateFolder>";
    text += "</" + server.element + ">\n";
  }
  PutDocument(path, text + "</ServerList>\n", signing);
}

int UpdateServer::PublishFolder(const std::string& folder, const std::string& base, const UpdateFaults& faults,
                                Signing signing) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
  }
  std::sort(files.begin(), files.end());
  std::string manifest = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Update>\n";
  for (const fs::path& relative : files) {
    const std::string bytes = ReadWhole(fs::path(folder) / relative);
    std::string served = faults.plain ? bytes : ZlibStream(bytes);
    if (relative.generic_string() == faults.truncated) served.resize(served.size() / 2);
    const std::string url = Lower(relative.generic_string()) + (faults.plain ? "" : ".z");
    PutFile(base + url, served, faults.contentLength, faults.trickleMs);
    std::string cPath = relative.parent_path().generic_string();
    std::replace(cPath.begin(), cPath.end(), '/', '\\');
    if (!cPath.empty()) cPath += "\\";
    const std::string md5 = Md5Hex(relative.generic_string() == faults.wrongMd5 ? bytes + "changed" : bytes);
    manifest += "  <file url=\"" + Escaped(url) + "\" md5=\"" + md5 + "\" c_path=\"" + Escaped(cPath) +
                "\" c_fn=\"" + Escaped(relative.filename().string()) + "\"" + (faults.plain ? " zip=\"false\"" : "") +
                "/>\n";
  }
  PutDocument(base + "Update.xml", manifest + "</Update>\n", signing);
  return static_cast<int>(files.size());
}

std::vector<TestHttp::RecordedRequest> UpdateServer::Requests() const {
  return https_ ? https_->Requests() : std::vector<TestHttp::RecordedRequest>();
}

int UpdateServer::RequestsOf(const std::string& path) const {
  int count = 0;
  for (const auto& request : Requests()) count += request.target.substr(0, request.target.find('?')) == path;
  return count;
}

}  // namespace TestServers
