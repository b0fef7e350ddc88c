// The socket class templates: a socket handle bound to the engine's completion port, its
// receives kept pending and re-armed, its sends started as tasks, every completion handed to the
// concrete socket. The first argument of each template is that concrete class: its own OnSent
// and OnRecv, when it declares them, replace the defaults here. Used as SocketWrap<Concrete>.
#pragma once

#include <boost/function.hpp>
#include <utility>

#include "Tessel/net/engine/SocketBase.h"
#include "Tessel/net/engine/SocketTasks.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"

namespace Netlib {

// Makes a task with the socket as owner, lets `init` set it up, starts it and returns its id
// (read first: the task may be gone once it has started).
template <class Task, class Socket, class Init>
LONG StartSocketTask(Socket* socket, Init init) {
  Task* task = new Task(socket);
  const LONG id = task->id;
  init(task);
  task->Execute(0);
  return id;
}

// The owner's callback: the task's own callback with the task in front.
template <class Task, class Signature>
struct OwnerCallbackOf;
template <class Task, class... Args>
struct OwnerCallbackOf<Task, boost::function<void(Args...)>> {
  typedef boost::function<void(Task*, Args...)> type;
};

template <class Socket, template <class> class SendWrapper>
class TcpSenderT {
 public:
  typedef boost::function<void(TcpSendTask* task)> SentCallback;
  typedef TaskImpl<SendWrapper<TcpSendTask>, Socket, SocketClosed<Socket>> SendTask;

  // The id of the send task, or 0 when the socket is closed.
  LONG Send(const BufferList& buffers) {
    Socket* self = static_cast<Socket*>(this);
    const SOCKET s = self->GetSocket();
    if (s == INVALID_SOCKET) return 0;
    return StartSocketTask<SendTask>(self, [&](SendTask* task) {
      task->Init(s, buffers, [self, task] { self->OnSent(task); });
    });
  }

  void OnSent(TcpSendTask* task) {
    if (static_cast<Socket*>(this)->GetSocket() != INVALID_SOCKET && sent_) sent_(task);
  }

 protected:
  SentCallback sent_;
};

// Addressed sends: UDP datagrams, or TU frames over a TCP connection.
template <class Socket, template <class> class SendWrapper, class BaseTask>
class DatagramSenderT {
 public:
  typedef boost::function<void(BaseTask* task)> SentCallback;
  typedef TaskImpl<SendWrapper<BaseTask>, Socket, SocketClosed<Socket>> SendTask;

  // The id of the send task, or 0 when the socket is closed. `starting` (if any) is told the id
  // before the task starts.
  LONG SendTo(const SocketAddress& to, BufferList buffers, const SendStarting& starting = SendStarting()) {
    Socket* self = static_cast<Socket*>(this);
    const SOCKET s = self->GetSocket();
    if (s == INVALID_SOCKET) return 0;
    return StartSocketTask<SendTask>(self, [&](SendTask* task) {
      task->Init(s, to, std::move(buffers), [self, task] { self->OnSent(task); });
      if (starting) starting(static_cast<int>(task->id));
    });
  }

  void OnSent(BaseTask* task) {
    if (static_cast<Socket*>(this)->GetSocket() != INVALID_SOCKET && sent_) sent_(task);
  }

 protected:
  SentCallback sent_;
};

template <class Socket, template <class> class SendWrapper>
using UdpSenderT = DatagramSenderT<Socket, SendWrapper, UdpSendTask>;
template <class Socket, template <class> class SendWrapper>
using UdtSenderT = DatagramSenderT<Socket, SendWrapper, UdtSendTask>;

// `Receives` receive tasks kept pending, each re-armed by its wrapper after every completion.
template <class Socket, template <class> class RecvWrapper, class BaseTask, int Receives>
class RecverT {
 public:
  typedef typename OwnerCallbackOf<BaseTask, typename BaseTask::RecvCallback>::type RecvCallback;
  typedef TaskImpl<RecvWrapper<BaseTask>, Socket, SocketClosed<Socket>> RecvTask;

  // Called with what the task's completion hands on; the callback must check the task's GetError,
  // since a receive completes with an error as well.
  template <class... Args>
  void OnRecv(BaseTask* task, Args... args) {
    if (static_cast<Socket*>(this)->GetSocket() != INVALID_SOCKET && received_) received_(task, args...);
  }

 protected:
  void StartReceives(SOCKET s) {
    Socket* self = static_cast<Socket*>(this);
    for (int i = 0; i < Receives; ++i) {
      StartSocketTask<RecvTask>(self, [&](RecvTask* task) {
        task->Init(s, [self, task](auto... results) { self->OnRecv(task, results...); });
      });
    }
  }

  RecvCallback received_;
};

template <class Socket, template <class> class RecvWrapper>
using TcpRecverT = RecverT<Socket, RecvWrapper, TcpRecvTask, 1>;
template <class Socket, template <class> class RecvWrapper, int Receives>
using UdpRecverT = RecverT<Socket, RecvWrapper, UdpRecvTask, Receives>;
template <class Socket, template <class> class RecvWrapper>
using UdtRecverT = RecverT<Socket, RecvWrapper, UdtRecvTask, 1>;

template <int N, class Sender, class Recver>
class SocketT : public SocketBase<N>, public Sender, public Recver {
 public:
  // Takes a connected or bound handle: binds it to the completion port, keeps the callbacks and
  // starts the receives.
  void Attach(SOCKET s, typename Sender::SentCallback sent, typename Recver::RecvCallback received) {
    this->socket_ = s;
    TaskEngine::Instance().Associate(s);
    this->sent_ = std::move(sent);
    this->received_ = std::move(received);
    this->StartReceives(s);
  }
};

template <class Socket, template <class> class SendWrapper, template <class> class RecvWrapper>
class TcpSocketT : public SocketT<1, TcpSenderT<Socket, SendWrapper>, TcpRecverT<Socket, RecvWrapper>> {};

template <class Socket, template <class> class SendWrapper, template <class> class RecvWrapper, int Receives>
class UdpSocketT
    : public SocketT<0, UdpSenderT<Socket, SendWrapper>, UdpRecverT<Socket, RecvWrapper, Receives>> {};

// Datagrams over one TCP connection, each in a TU frame.
template <class Socket, template <class> class SendWrapper, template <class> class RecvWrapper>
class UdtSocketT : public SocketT<0, UdtSenderT<Socket, SendWrapper>, UdtRecverT<Socket, RecvWrapper>> {};

// The plain sockets of the meeting's audio and video links.
class UdpSocket : public UdpSocketT<UdpSocket, EmptyTask, RepeatTask, 3> {};
class UdtSocket : public UdtSocketT<UdtSocket, EmptyTask, RepeatTask> {};

}  // namespace Netlib
