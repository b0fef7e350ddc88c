#include <cstdlib>
#include <fstream>
#include <string>

#include "servers/http/HttpTestServer.h"

namespace TestHttp {
namespace {

bool Run(const std::string& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder + "' && openssl " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A key and a certificate for `names` (subjectAltName entries) signed by the test authority.
bool MakeServerCertificate(const std::string& folder, const std::string& base, const std::string& names) {
  std::ofstream(folder + "/" + base + ".ext") << "subjectAltName=" << names << "\n"
                                              << "extendedKeyUsage=serverAuth\n";
  return Run(folder, "req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + base +
                         ".key -out " + base + ".csr -subj /CN=tessel-test-server") &&
         Run(folder, "x509 -req -in " + base + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out " +
                         base + ".pem -extfile " + base + ".ext");
}

}  // namespace

bool MakeTestCertificates(const std::string& folder) {
  if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return false;
  return Run(folder, "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key "
                     "-out ca.pem -days 2 -subj '/CN=Tessel Test Authority'") &&
         MakeServerCertificate(folder, "server", "IP:127.0.0.1,DNS:localhost") &&
         MakeServerCertificate(folder, "wrongname", "DNS:wrong.example");
}

}  // namespace TestHttp
