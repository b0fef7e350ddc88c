// The reactor: one thread that waits on the readiness of every socket (edge-triggered) and lets
// each socket run the operations queued on it. Events name the socket handle, not the descriptor,
// so an event for a socket closed meanwhile finds nothing and is dropped. Write readiness is asked
// for only while a send or connect waits: a socket that can write would otherwise wake the
// reactor after every send.
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "Platform/kernel/Debug.h"
#include "Platform/winsock/SocketObject.h"

namespace Platform {
namespace {

class Reactor {
 public:
  Reactor() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) OutputDebugStringA("winsock: the socket reactor cannot start\n");
    std::thread([this] { Run(); }).detach();
  }

  void Watch(SocketObject& socket, int operation, bool writes) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET | (writes ? EPOLLOUT : 0);
    event.data.u64 = socket.handle;
    epoll_ctl(epoll_, operation, socket.fd, &event);
  }

  void Unwatch(SocketObject& socket) { epoll_ctl(epoll_, EPOLL_CTL_DEL, socket.fd, nullptr); }

 private:
  void Run() {
    epoll_event events[64];
    for (;;) {
      const int count = epoll_wait(epoll_, events, 64, -1);
      if (count < 0 && errno != EINTR) return;
      for (int i = 0; i < count; ++i) {
        if (SocketPtr socket = FindSocket(static_cast<SOCKET>(events[i].data.u64))) Progress(*socket);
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

}  // namespace Platform
