#include "Platform/spooler/vane/VaneJob.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Platform/spooler/vane/DumpWriter.h"

extern char** environ;

namespace Vane {
namespace {

const char kSessionPrefix[] = "VANE_SESSION_";

int Message(const char* level, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", level, text.c_str());
  return kBackendFailed;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Runs the program from its argument vector in the environment; its exit status, -1 when it did
// not start or end by itself.
int Run(std::vector<std::string> arguments, const std::vector<std::string>& environment) {
  std::vector<char*> argv, envp;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  std::vector<std::string> copy = environment;
  for (std::string& entry : copy) envp.push_back(&entry[0]);
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CopyInput(int input, const std::string& path) {
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return false;
  char block[65536];
  bool ok = true;
  for (ssize_t got; ok && (got = read(input, block, sizeof block)) != 0;) {
    ok = got > 0 && write(out, block, static_cast<size_t>(got)) == got;
  }
  return close(out) == 0 && ok;
}

// The pages ghostscript wrote, in their order, into the dump; each page file goes once written.
bool WriteDump(const std::string& folder, const std::string& dump) {
  std::FILE* out = std::fopen(dump.c_str(), "wbx");
  if (!out) return false;
  DumpWriter writer(out);
  bool ok = true;
  int pages = 0;
  for (int number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%05d.pbm", number);
    PbmPage page;
    if (!ReadPbm(folder + name, &page)) break;
    ok = ok && writer.Add(page);
    unlink((folder + name).c_str());
    ++pages;
  }
  return std::fclose(out) == 0 && ok && pages > 0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// The job, as the job's user, in a folder of its own.
int ConvertAsUser(const JobRequest& request, const std::string& processor, const std::vector<std::string>& session,
                  const std::string& base) {
  mkdir(base.c_str(), 0700);
  std::string folder = base + "/" + request.jobId + "-XXXXXX";
  if (!mkdtemp(&folder[0])) return Message("ERROR", "cannot make the job's folder in " + base);
  int result = kBackendFailed;
  const std::string input = folder + "/document", dump = folder + "/job" + request.jobId + ".tmp";
  if (!CopyInput(request.input, input)) {
    Message("ERROR", "cannot take the document");
  } else if (Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r300",
                  "-sOutputFile=" + folder + "/page-%05d.pbm", "-f", input},
                 session) != 0) {
    Message("ERROR", "ghostscript cannot render the document");
  } else if (!WriteDump(folder, dump)) {
    Message("ERROR", "cannot write the print dump");
  } else if (Run({processor + "Rasterwell", dump}, session) != 0) {
    Message("ERROR", "the print processor did not convert the job");
  } else {
    result = kBackendOk;
  }
  nftw(folder.c_str(), &RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
  return result;
}

bool BecomeUser(const passwd& account) {
  if (getuid() == account.pw_uid && geteuid() == account.pw_uid) return true;
  return initgroups(account.pw_name, account.pw_gid) == 0 && setgid(account.pw_gid) == 0 &&
         setuid(account.pw_uid) == 0 && setuid(0) != 0;
}

std::string Lookup(const std::vector<std::string>& environment, const std::string& name) {
  for (const std::string& entry : environment) {
    if (entry.compare(0, name.size() + 1, name + "=") == 0) return entry.substr(name.size() + 1);
  }
  return std::string();
}

}  // namespace

std::string ProcessorFolder(const std::string& device) {
  const size_t colon = device.find(':');
  if (colon == std::string::npos) return std::string();
  std::string path = device.substr(colon + 1);
  // "vane:///folder" and "vane:/folder" alike.
  if (path.compare(0, 2, "//") == 0) path = path.substr(path.find('/', 2) == std::string::npos ? path.size() : path.find('/', 2));
  path = Decoded(path);
  if (path.empty() || path[0] != '/' || path.find("/../") != std::string::npos) return std::string();
  return path.back() == '/' ? path : path + "/";
}

std::vector<std::string> SessionEnvironment(const std::string& user, const std::string& home, unsigned uid,
                                            char** environment) {
  std::map<std::string, std::string> values = {
      {"HOME", home}, {"USER", user}, {"LOGNAME", user}, {"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"LANG", "C.UTF-8"}};
  const std::string runtime = "/run/user/" + std::to_string(uid);
  struct stat st {};
  if (stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid) values["XDG_RUNTIME_DIR"] = runtime;
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (text.compare(0, sizeof kSessionPrefix - 1, kSessionPrefix) != 0 || equals == std::string::npos) continue;
    const std::string name = text.substr(sizeof kSessionPrefix - 1, equals - (sizeof kSessionPrefix - 1));
    if (!name.empty()) values[name] = text.substr(equals + 1);
  }
  std::vector<std::string> out;
  for (const auto& value : values) out.push_back(value.first + "=" + value.second);
  return out;
}

int RunJob(const JobRequest& request) {
  const std::string processor = ProcessorFolder(request.device);
  if (processor.empty()) return Message("ERROR", "the device names no print processor: " + request.device);
  const passwd* found = getpwnam(request.user.c_str());
  if (!found) return Message("ERROR", "no account of the job's user " + request.user);
  passwd account = *found;
  const std::string user = account.pw_name, home = account.pw_dir;
  account.pw_name = const_cast<char*>(user.c_str());
  const std::vector<std::string> session = SessionEnvironment(user, home, account.pw_uid, environ);
  const std::string runtime = Lookup(session, "XDG_RUNTIME_DIR");
  const std::string base = (runtime.empty() ? Lookup(session, "HOME") + "/.cache" : runtime) + "/vaneprint-jobs";
  const pid_t child = fork();
  if (child < 0) return Message("ERROR", "cannot start the job");
  if (child == 0) {
    if (!BecomeUser(account)) _exit(Message("ERROR", "cannot become the job's user " + user));
    _exit(ConvertAsUser(request, processor, session, base));
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kBackendFailed;
  return WEXITSTATUS(status);
}

}  // namespace Vane
