#include "Platform/user/Endpoints.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/Messages.h"
#include "Platform/user/ThreadQueue.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace user {
namespace {

constexpr uint32_t kMagic = 0x31455754;  // "TWE1"
enum Kind : uint32_t { kQuery = 1, kPost = 2, kSend = 3 };
// Bounds on what a peer may make us allocate.
constexpr uint32_t kMaxData = 64u << 20;
constexpr uint32_t kMaxName = 255;
// A plain SendMessageW to another process gives up after this much platform-clock time, so a
// hung peer never hangs the sender.
constexpr DWORD kSendTimeoutMs = 30000;
// Real-time guard on reading and writing one request, against a peer that stops half-way.
constexpr int kIoSeconds = 5;

struct Request {
  uint32_t magic;
  uint32_t kind;
  uint32_t message;
  uint32_t timeoutMs;
  uint64_t wParam;
  int64_t lParam;
  uint64_t dwData;
  uint32_t cbData;
  uint32_t senderLength;
};

struct Reply {
  uint32_t magic;
  uint32_t status;  // 0, or the Windows error of the receiver
  int64_t result;
  uint32_t classLength;
  uint32_t titleLength;
};

// Pointers mean nothing in another process: only messages whose parameters are plain values
// cross, and WM_COPYDATA, whose data is copied.
bool CrossesProcesses(UINT message) {
  return message >= WM_USER || message == WM_NULL || message == WM_CLOSE || message == WM_QUIT ||
         message == WM_POWERBROADCAST;
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat st;
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The endpoint folder, empty when it is not the user's own private folder.
std::string Folder() {
  const std::string runtime = RuntimeFolder();
  const std::string folder = runtime + "windows/";
  mkdir(folder.c_str(), 0700);
  if (IsPrivateFolder(runtime) && IsPrivateFolder(folder)) return folder;
  static std::once_flag told;
  std::call_once(told, [&] {
    OutputDebugStringA(("window endpoints off: " + folder + " is not a private folder of this user\n").c_str());
  });
  return std::string();
}

// Endpoint names start with the process id; a random part keeps a later process with the same id
// from ever taking an earlier one's names.
const std::string& ProcessPrefix() {
  static const std::string prefix = [] {
    unsigned long long nonce = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      if (read(fd, &nonce, sizeof(nonce)) != static_cast<ssize_t>(sizeof(nonce))) nonce ^= 0x5bd1e995u;
      close(fd);
    }
    char text[64];
    snprintf(text, sizeof(text), "%d.%016llx.", static_cast<int>(getpid()), nonce);
    return std::string(text);
  }();
  return prefix;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) return false;
  path.copy(address->sun_path, path.size());
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = send(fd, p, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    p += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = recv(fd, p, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

void SetIoTimeout(int fd, int seconds) {
  const timeval limit{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// The peer runs as this user; its process id.
bool PeerIsUser(int fd, pid_t* pid) {
  ucred cred{};
  socklen_t length = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != geteuid()) return false;
  *pid = cred.pid;
  return true;
}

std::string ReadText(int fd, uint32_t length) {
  std::string text(length, '\0');
  return length == 0 || ReadAll(fd, &text[0], length) ? text : std::string();
}

// ---- the receiving side ----

// One thread per process watches every listening endpoint; each connection gets a short-lived
// thread of its own, so a request that waits for a busy window thread holds up no other.
class Server {
 public:
  static Server& Get() {
    static Server* server = new Server;  // lives until the process ends
    return *server;
  }

  void Add(int fd, HWND window, const std::string& name, const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    listeners_[fd] = Listener{window, name, path};
    Wake();
  }

  // The endpoint's file goes at once; its socket is closed by the watching thread, which may be
  // polling it.
  void Remove(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->second.name != name) continue;
      unlink(it->second.path.c_str());
      closing_.push_back(it->first);
      listeners_.erase(it);
      break;
    }
    Wake();
  }

 private:
  struct Listener {
    HWND window;
    std::string name;
    std::string path;
  };

  Server() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    atexit([] { Get().UnlinkAll(); });
    std::thread([this] { Watch(); }).detach();
  }

  void Wake() {
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof(one)) < 0) return;
  }

  // Normal exit: the endpoints vanish with the process.
  void UnlinkAll() {
    std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
    if (!guard.owns_lock()) return;
    for (auto& entry : listeners_) unlink(entry.second.path.c_str());
  }

  void Watch() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign(1, pollfd{wake_, POLLIN, 0});
      {
        std::lock_guard<std::mutex> guard(lock_);
        for (int fd : closing_) close(fd);
        closing_.clear();
        for (auto& entry : listeners_) fds.push_back(pollfd{entry.first, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0) continue;
      uint64_t drained;
      if (fds[0].revents && read(wake_, &drained, sizeof(drained)) < 0) drained = 0;
      for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents) Accept(fds[i].fd);
      }
    }
  }

  void Accept(int listener) {
    HWND window = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      auto it = listeners_.find(listener);
      if (it == listeners_.end()) return;
      window = it->second.window;
    }
    const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) return;
    pid_t peer = 0;
    if (!PeerIsUser(conn, &peer)) {
      close(conn);  // another user's process: not even answered
      return;
    }
    std::thread([conn, window, peer] { Serve(conn, window, peer); }).detach();
  }

  static void Serve(int conn, HWND window, pid_t peer);

  std::mutex lock_;
  std::map<int, Listener> listeners_;
  std::vector<int> closing_;
  const int wake_;
};

bool Describe(HWND window, std::string* className, std::string* title) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  if (!w || w->destroying) return false;
  *className = WideToUtf8(w->windowClass->name);
  *title = WideToUtf8(w->title);
  return true;
}

// The sender's own window, when it named one of its endpoints.
HWND SenderProxy(const std::string& sender, pid_t peer) {
  if (sender.empty() || EndpointProcess(sender) != static_cast<DWORD>(peer)) return nullptr;
  return ProxyFor(RemoteWindow{sender, std::wstring(), std::wstring()});
}

DWORD Deliver(const Request& request, HWND window, pid_t peer, const std::string& sender,
              std::vector<char>& data, LRESULT* result) {
  const MessageOrigin origin{TRUE, static_cast<DWORD>(peer), static_cast<DWORD>(geteuid())};
  if (request.kind == kPost) {
    if (!CrossesProcesses(request.message)) return ERROR_ACCESS_DENIED;
    return PostMessageFrom(origin, window, request.message, static_cast<WPARAM>(request.wParam),
                           static_cast<LPARAM>(request.lParam))
               ? 0
               : GetLastError();
  }
  WPARAM wParam = static_cast<WPARAM>(request.wParam);
  LPARAM lParam = static_cast<LPARAM>(request.lParam);
  COPYDATASTRUCT copy{static_cast<ULONG_PTR>(request.dwData), request.cbData,
                      request.cbData ? data.data() : nullptr};
  if (request.message == WM_COPYDATA) {
    wParam = reinterpret_cast<WPARAM>(SenderProxy(sender, peer));
    lParam = reinterpret_cast<LPARAM>(&copy);
  } else if (!CrossesProcesses(request.message)) {
    return ERROR_ACCESS_DENIED;
  }
  return SendMessageFrom(origin, window, request.message, wParam, lParam, SMTO_NORMAL, request.timeoutMs, result)
             ? 0
             : GetLastError();
}

void Server::Serve(int conn, HWND window, pid_t peer) {
  SetIoTimeout(conn, kIoSeconds);
  Request request{};
  if (!ReadAll(conn, &request, sizeof(request)) || request.magic != kMagic || request.cbData > kMaxData ||
      request.senderLength > kMaxName) {
    close(conn);
    return;
  }
  const std::string sender = ReadText(conn, request.senderLength);
  std::vector<char> data(request.cbData);
  if (request.cbData && !ReadAll(conn, data.data(), data.size())) {
    close(conn);
    return;
  }
  Reply reply{kMagic, 0, 0, 0, 0};
  std::string className, title;
  if (request.kind == kQuery) {
    reply.status = Describe(window, &className, &title) ? 0 : ERROR_INVALID_WINDOW_HANDLE;
  } else {
    LRESULT result = 0;
    reply.status = Deliver(request, window, peer, sender, data, &result);
    reply.result = result;
  }
  reply.classLength = static_cast<uint32_t>(className.size());
  reply.titleLength = static_cast<uint32_t>(title.size());
  if (WriteAll(conn, &reply, sizeof(reply)) && WriteAll(conn, className.data(), className.size())) {
    WriteAll(conn, title.data(), title.size());
  }
  close(conn);
}

// ---- the sending side ----

// A connection to a live endpoint of this user, or -1 with `*error` the errno.
int Connect(const std::string& name, int* error) {
  const std::string folder = Folder();
  sockaddr_un address;
  *error = EACCES;
  if (folder.empty() || name.find('/') != std::string::npos || !FillAddress(folder + name, &address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    *error = errno;
    close(fd);
    return -1;
  }
  pid_t peer = 0;
  if (!PeerIsUser(fd, &peer) || static_cast<DWORD>(peer) != EndpointProcess(name)) {
    *error = EACCES;
    close(fd);
    return -1;
  }
  return fd;
}

// Nobody listens any more: the endpoint of a window or process that is gone.
bool IsStale(int error) { return error == ECONNREFUSED || error == ENOENT; }

struct Answer {
  Reply reply{};
  std::string className;
  std::string title;
};

// One request and its reply. False when the endpoint could not be reached; `*error` tells why.
bool Exchange(const std::string& name, const Request& request, const std::string& sender,
              const std::vector<char>& data, int ioSeconds, Answer* answer, int* error) {
  const int fd = Connect(name, error);
  if (fd < 0) return false;
  SetIoTimeout(fd, ioSeconds);
  bool ok = WriteAll(fd, &request, sizeof(request)) && WriteAll(fd, sender.data(), sender.size()) &&
            WriteAll(fd, data.data(), data.size()) && ReadAll(fd, &answer->reply, sizeof(answer->reply)) &&
            answer->reply.magic == kMagic && answer->reply.classLength <= kMaxName * 4 &&
            answer->reply.titleLength <= kMaxData;
  if (ok) {
    answer->className = ReadText(fd, answer->reply.classLength);
    answer->title = ReadText(fd, answer->reply.titleLength);
  }
  close(fd);
  *error = ok ? 0 : EPIPE;
  return ok;
}

Request MakeRequest(Kind kind, UINT message, WPARAM wParam, LPARAM lParam) {
  return Request{kMagic, kind, message, 0, static_cast<uint64_t>(wParam), static_cast<int64_t>(lParam), 0, 0, 0};
}

bool Query(const std::string& name, RemoteWindow* found, bool* stale) {
  Answer answer;
  int error = 0;
  *stale = false;
  if (!Exchange(name, MakeRequest(kQuery, 0, 0, 0), std::string(), {}, kIoSeconds, &answer, &error)) {
    *stale = IsStale(error);
    return false;
  }
  if (answer.reply.status != 0) return false;
  *found = RemoteWindow{name, Utf8ToWide(answer.className), Utf8ToWide(answer.title)};
  return true;
}

bool ProcessIsGone(DWORD pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The sender's own endpoint, passed with WM_COPYDATA so that the receiver can answer it.
std::string OwnEndpoint(HWND window) {
  std::lock_guard<std::mutex> guard(TableLock());
  Window* w = FindLocked(window);
  return w && !w->remote ? w->endpoint : std::string();
}

}  // namespace

std::string OpenEndpoint(HWND window) {
  const std::string folder = Folder();
  if (folder.empty()) return std::string();
  char handle[32];
  snprintf(handle, sizeof(handle), "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
  const std::string name = ProcessPrefix() + handle;
  // Bound and listening under a hidden name first, so nobody ever finds it refusing connections.
  const std::string hidden = folder + "." + name;
  sockaddr_un address;
  if (!FillAddress(hidden, &address)) return std::string();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::string();
  unlink(hidden.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
      rename(hidden.c_str(), (folder + name).c_str()) != 0) {
    unlink(hidden.c_str());
    close(fd);
    return std::string();
  }
  Server::Get().Add(fd, window, name, folder + name);
  return name;
}

void CloseEndpoint(const std::string& endpoint) { Server::Get().Remove(endpoint); }

std::vector<RemoteWindow> ListRemoteWindows() {
  std::vector<RemoteWindow> windows;
  const std::string folder = Folder();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return windows;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  const DWORD self = static_cast<DWORD>(getpid());
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    if (name[0] == '.') {  // a binding of a process that died before it was listening
      if (ProcessIsGone(EndpointProcess(name.substr(1)))) unlink((folder + name).c_str());
      continue;
    }
    if (EndpointProcess(name) == self) continue;  // own windows are found in the table
    RemoteWindow found;
    bool stale = false;
    if (Query(name, &found, &stale)) {
      windows.push_back(found);
    } else if (stale) {
      unlink((folder + name).c_str());
    }
  }
  return windows;
}

HWND ProxyFor(const RemoteWindow& remote) {
  std::lock_guard<std::mutex> guard(TableLock());
  for (auto& entry : WindowsLocked()) {
    Window& w = *entry.second;
    if (!w.remote || w.endpoint != remote.endpoint) continue;
    if (!remote.className.empty()) w.windowClass->name = remote.className;
    if (!remote.title.empty()) w.title = remote.title;
    return w.handle;
  }
  auto proxy = std::make_shared<Window>();
  proxy->remote = true;
  proxy->endpoint = remote.endpoint;
  proxy->windowClass = std::make_shared<WindowClass>();
  proxy->windowClass->name = remote.className;
  proxy->title = remote.title;
  return AddWindowLocked(proxy).handle;
}

bool RemoteAlive(const std::string& endpoint) {
  RemoteWindow found;
  bool stale = false;
  return Query(endpoint, &found, &stale);
}

DWORD EndpointProcess(const std::string& endpoint) {
  return static_cast<DWORD>(strtoul(endpoint.c_str(), nullptr, 10));
}

bool RemotePost(const std::string& endpoint, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!CrossesProcesses(message)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  Answer answer;
  int error = 0;
  if (!Exchange(endpoint, MakeRequest(kPost, message, wParam, lParam), std::string(), {}, kIoSeconds, &answer,
                &error)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (answer.reply.status != 0) {
    SetLastError(answer.reply.status);
    return false;
  }
  return true;
}

bool RemoteSend(const std::string& endpoint, HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                DWORD timeoutMs, LRESULT* result) {
  Request request = MakeRequest(kSend, message, wParam, lParam);
  std::vector<char> data;
  std::string sender;
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!copy || copy->cbData > kMaxData || (copy->cbData && !copy->lpData)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    data.assign(static_cast<const char*>(copy->lpData), static_cast<const char*>(copy->lpData) + copy->cbData);
    request = MakeRequest(kSend, message, 0, 0);
    request.dwData = copy->dwData;
    request.cbData = copy->cbData;
    sender = OwnEndpoint(reinterpret_cast<HWND>(wParam));
    request.senderLength = static_cast<uint32_t>(sender.size());
  } else if (!CrossesProcesses(message)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const DWORD limit = timeoutMs == INFINITE ? kSendTimeoutMs : timeoutMs;
  request.timeoutMs = limit;
  // The socket work runs aside, so the caller can go on handling what is sent to it meanwhile
  // (the receiver may send back to it before it answers).
  auto pending = std::make_shared<SentMessage>();
  pending->replyTo = CurrentQueue();
  const int ioSeconds = static_cast<int>(limit / 1000) + kIoSeconds;
  std::thread([pending, endpoint, request, sender, data, ioSeconds] {
    Answer answer;
    int error = 0;
    const bool reached = Exchange(endpoint, request, sender, data, ioSeconds, &answer, &error);
    const bool handled = reached && answer.reply.status == 0;
    // Unhandled, the result carries the reason.
    pending->Complete(handled ? static_cast<LRESULT>(answer.reply.result)
                              : static_cast<LRESULT>(reached ? answer.reply.status : ERROR_INVALID_WINDOW_HANDLE),
                      handled);
  }).detach();
  if (!WaitForReply(pending, limit, (flags & SMTO_BLOCK) != 0)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  if (!pending->handled) {
    SetLastError(static_cast<DWORD>(pending->result));
    return false;
  }
  *result = pending->result;
  return true;
}

}  // namespace user
}  // namespace Platform
