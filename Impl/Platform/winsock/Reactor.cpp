// The reactor: one thread that waits on the readiness of every socket (edge-triggered) and lets
// each socket run the operations queued on it. Events name the socket handle, not the descriptor,
// so an event for a socket closed meanwhile finds nothing and is dropped. Write readiness is asked
// for only while a send or connect waits: a socket that can write would otherwise wake the
// reactor after every send. A socket associated with a completion port is watched by the port
// instead; the reactor then watches the port's own epoll descriptor, once per arming, for the
// times when none of the port's waiters polls.
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "Platform/kernel/Debug.h"
#include "Platform/winsock/PortQueue.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {
namespace {

class Reactor {
 public:
  Reactor() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) OutputDebugStringA("winsock: the socket reactor cannot start\n");
    std::thread([this] { Run(); }).detach();
  }

  int EpollOf(const SocketObject& socket) const { return socket.watcher < 0 ? epoll_ : socket.watcher; }

  void Watch(SocketObject& socket, int operation, bool writes) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET | (writes ? static_cast<uint32_t>(EPOLLOUT) : 0u);
    event.data.u64 = socket.handle;
    epoll_ctl(EpollOf(socket), operation, socket.fd, &event);
  }

  void Unwatch(SocketObject& socket) { epoll_ctl(EpollOf(socket), EPOLL_CTL_DEL, socket.fd, nullptr); }

  void ArmPort(HANDLE port, int epollFd) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.u64 = reinterpret_cast<uint64_t>(port);
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, epollFd, &event) < 0 && errno == ENOENT) {
      epoll_ctl(epoll_, EPOLL_CTL_ADD, epollFd, &event);
    }
  }

  void WatchTimer(HANDLE port, int timerFd) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLET;
    event.data.u64 = reinterpret_cast<uint64_t>(port);
    epoll_ctl(epoll_, EPOLL_CTL_ADD, timerFd, &event);
  }

  void UnwatchPort(int epollFd) { epoll_ctl(epoll_, EPOLL_CTL_DEL, epollFd, nullptr); }

 private:
  void Run() {
    epoll_event events[64];
    for (;;) {
      const int count = epoll_wait(epoll_, events, 64, -1);
      if (count < 0 && errno != EINTR) return;
      for (int i = 0; i < count; ++i) {
        if (SocketPtr socket = FindSocket(static_cast<SOCKET>(events[i].data.u64))) {
          Progress(*socket);
        } else {
          DrainPort(reinterpret_cast<HANDLE>(events[i].data.u64));
        }
      }
    }
  }

  const int epoll_;
};

// Lives until exit with its thread, like the handle table.
Reactor& TheReactor() {
  static Reactor* reactor = new Reactor;
  return *reactor;
}

}  // namespace

void WatchSocket(SocketObject& socket) { TheReactor().Watch(socket, EPOLL_CTL_ADD, false); }

// A change re-arms the edge: a socket already writable reports so at once.
void WatchWrites(SocketObject& socket, bool writes) {
  if (socket.writesWatched == writes) return;
  socket.writesWatched = writes;
  TheReactor().Watch(socket, EPOLL_CTL_MOD, writes);
}

void UnwatchSocket(SocketObject& socket) { TheReactor().Unwatch(socket); }

// Adding a descriptor to an epoll set reports its present readiness, so nothing is missed.
void MoveWatch(SocketObject& socket, int from, int to) {
  std::lock_guard<std::mutex> guard(socket.lock);
  if (socket.closed || socket.watcher != from) return;
  TheReactor().Unwatch(socket);
  socket.watcher = to;
  TheReactor().Watch(socket, EPOLL_CTL_ADD, socket.writesWatched);
}

void ArmPort(HANDLE port, int epollFd) { TheReactor().ArmPort(port, epollFd); }

void WatchTimer(HANDLE port, int timerFd) { TheReactor().WatchTimer(port, timerFd); }

void UnwatchPort(int epollFd) { TheReactor().UnwatchPort(epollFd); }

}  // namespace Platform
