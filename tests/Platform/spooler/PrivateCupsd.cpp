#include "PrivateCupsd.h"

#include <cups/cups.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Platform/spooler/Winsvc.h"
#include "support/TestSupport.h"

namespace {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = std::string(path ? path : "") + ":/usr/sbin:/sbin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The spooler's service call, as the installer makes it.
DWORD Service(bool start) {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(manager, L"Spooler", SERVICE_ALL_ACCESS);
  SERVICE_STATUS status{};
  BOOL done = FALSE;
  if (service) done = start ? StartServiceW(service, 0, nullptr) : ControlService(service, SERVICE_CONTROL_STOP, &status);
  const DWORD error = done ? 0 : GetLastError();
  if (service) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return error;
}

DWORD State() {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(manager, L"Spooler", SERVICE_QUERY_STATUS);
  SERVICE_STATUS status{};
  if (service) QueryServiceStatus(service, &status);
  if (service) CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return status.dwCurrentState;
}

}  // namespace

PrivateCupsd::PrivateCupsd(const std::string& folder,
                           const std::vector<std::pair<std::string, std::string>>& backendEnvironment)
    : folder_(folder) {
  if (!OnPath("cupsd")) {
    reason_ = "cupsd is not installed (Debian's cups-daemon)";
    return;
  }
  if (access("/usr/lib/cups/daemon/cups-exec", X_OK) != 0) {
    reason_ = "cupsd's helper /usr/lib/cups/daemon/cups-exec is missing";
    return;
  }
  port_ = FreePort();
  const std::string server = "127.0.0.1:" + std::to_string(port_);
  setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(server.c_str());
  setenv("TESSEL_CUPSD_CONFIG", (folder_ + "/conf").c_str(), 1);
  setenv("TESSEL_CUPS_SERVERBIN", (folder_ + "/serverbin").c_str(), 1);
  setenv("TESSEL_SPOOLER_DIR", (folder_ + "/spooler").c_str(), 1);
  if (!WriteConfiguration(backendEnvironment)) {
    reason_ = "the configuration cannot be written in " + folder_;
    return;
  }
  Start();
}

PrivateCupsd::~PrivateCupsd() {
  if (port_ && State() != SERVICE_STOPPED) {
    Service(false);
    TestEnv::WaitFor([] { return State() == SERVICE_STOPPED; });
  }
}

bool PrivateCupsd::WriteConfiguration(const std::vector<std::pair<std::string, std::string>>& backendEnvironment) {
  for (const char* sub : {"/conf", "/serverbin/backend", "/serverbin/filter", "/serverbin/daemon", "/spool",
                          "/tmp", "/cache", "/state", "/log", "/ppd", "/spooler"}) {
    TestEnv::WriteFile(folder_ + sub + "/.keep", "");
  }
  // The scheduler starts every child through its helper.
  symlink("/usr/lib/cups/daemon/cups-exec", (folder_ + "/serverbin/daemon/cups-exec").c_str());
  // As root the server runs its filters as "lp" (and a backend only its owner may change as root);
  // otherwise as this user.
  const passwd* account = getuid() == 0 ? getpwnam("lp") : getpwuid(getuid());
  const group* group = account ? getgrgid(account->pw_gid) : nullptr;
  if (!account || !group) return false;
  TestEnv::WriteFile(folder_ + "/conf/cupsd.conf",
                     "Listen 127.0.0.1:" + std::to_string(port_) +
                         "\nLogLevel debug\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
  std::string files = "ServerRoot " + folder_ + "\nServerBin " + folder_ + "/serverbin\nDataDir /usr/share/cups\n" +
                      "DocumentRoot /usr/share/cups/doc-root\nRequestRoot " + folder_ + "/spool\nTempDir " + folder_ +
                      "/tmp\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ + "/state\nErrorLog " + folder_ +
                      "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " + folder_ +
                      "/log/page_log\nUser " + account->pw_name + "\nGroup " + group->gr_name +
                      "\nSystemGroup root\n";
  for (const auto& variable : backendEnvironment) files += "SetEnv " + variable.first + " " + variable.second + "\n";
  TestEnv::WriteFile(folder_ + "/conf/cups-files.conf", files);
  return true;
}

bool PrivateCupsd::Start() {
  const DWORD error = Service(true);
  if (error != 0) {
    reason_ = "the spooler could not start cupsd (error " + std::to_string(error) + ")";
    return false;
  }
  // A server that refuses its configuration ends at once.
  TestEnv::WaitFor([] { return State() != SERVICE_START_PENDING; }, 30000);
  if (State() != SERVICE_RUNNING) {
    reason_ = "cupsd did not come up: " + ErrorLog().substr(0, 2000);
    return false;
  }
  return true;
}

std::string PrivateCupsd::DeviceOf(const std::string& queue) const {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "device-uri");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string device;
  if (ipp_attribute_t* attribute = response ? ippFindAttribute(response, "device-uri", IPP_TAG_URI) : nullptr) {
    device = ippGetString(attribute, 0, nullptr);
  }
  ippDelete(response);
  return device;
}

bool PrivateCupsd::JobEnded(int job) const {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  int state = 0;
  if (ipp_attribute_t* attribute = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr) {
    state = ippGetInteger(attribute, 0);
  }
  ippDelete(response);
  return state >= IPP_JSTATE_CANCELED;
}

std::string PrivateCupsd::ErrorLog() const { return TestEnv::ReadFile(folder_ + "/log/error_log"); }
