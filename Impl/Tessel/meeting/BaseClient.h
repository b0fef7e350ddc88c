// One socket object of the socket communication library with a worker thread of its own: the
// library's threads only queue what arrives (blocks, and a lost connection), and the worker hands
// it to the owner in arrival order and reconnects a lost connection by itself, at every wake-up
// and at least every 3 seconds, for as long as the client runs and its owner did not give up.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "Common/SwapList.h"
#include "Common/com/Netwire.h"
#include "Platform/kernel/WinTypes.h"

class CPub_BufferList;

namespace MEET {
// The traits of the meeting links' clients: none.
struct tClientNull {};
}  // namespace MEET

namespace TemplateBase {

// Seconds on the platform clock, for the links' periods and connect times (differences only).
int64_t LinkSeconds();

template <class T>
class CBaseClient : public ICom_Reciver {
 public:
  // Called on the client's worker thread; context is the dispatcher's, which the links ignore.
  class ILogic {
   public:
    virtual ~ILogic() = default;
    virtual void ON_RecvData(void* context, const char* data, int len, CBaseClient* client) = 0;
    virtual void ON_ConnectClosed(void* context, CBaseClient* client) = 0;
    virtual void ON_ReConnected(void* context, CBaseClient* client) = 0;
  };

  explicit CBaseClient(int socketType);
  // Stop must have run.
  ~CBaseClient() override;
  CBaseClient(const CBaseClient&) = delete;
  CBaseClient& operator=(const CBaseClient&) = delete;

  // Address and port in network order. False when running already or the socket cannot start.
  bool Connect(uint32_t address, int port, ILogic* owner, int poolSize);
  // Never from the worker itself. Connect may follow.
  void Stop();
  // From any thread, the worker too: a lost connection is tried no more until Stop.
  void GiveUp() { gaveUp_ = 1; }
  // 0 unless running and connected; else the library's result.
  int TCPSend(const char* data, int len);
  int UDPSend(const char* data, int len);

  // One statistics line into buffer (1024 bytes) once 10 seconds have passed since the last,
  // then the counters start again; false, and nothing changed, before that.
  bool FormatStats(const char* name, char* buffer, int queued, int longestWait);
  // FormatStats with the client's own queue figures; the longest wait starts again either way.
  bool GetStats(const char* name, char* buffer);

  int SocketType() const { return socketType_; }

  void ON_RecvData(const char* data, int len, ICom_Base* socket, void* context) override;
  void ON_ConnectClosed(ICom_Base* socket, void* context) override;

 private:
  struct Record {
    DWORD arrival;
    void* marker;  // the socket that delivered the bytes; null for a lost connection
    int length;
  };
  struct Stats {
    int reliableSends = 0;
    int datagramSends = 0;
    int received = 0;
    int largestSent = 0;
    int bytesSent = 0;
    int bytesReceived = 0;
    int64_t periodStart = 0;
  };

  bool OpenSocket();
  void Run();
  void Push(void* marker, const char* data, int len);
  void Deliver(Record* record);
  void Count(int* counter, int len);

  const int socketType_;
  CPub_BufferList* pool_ = nullptr;
  uint32_t address_ = 0;
  int port_ = 0;
  ILogic* owner_ = nullptr;
  ICom_Base* socket_ = nullptr;
  struct {
    std::thread thread;
    HANDLE event = nullptr;
    CSwapList queue;
    char* context = nullptr;
  } dsp_;
  // Read by the library's threads, the worker and the senders alike.
  std::atomic<uint8_t> running_{0};
  std::atomic<uint8_t> needsReconnect_{1};
  std::atomic<uint8_t> gaveUp_{0};
  volatile LONG queued_ = 0;
  int longestWait_ = 0;
  Stats stats_;
};

}  // namespace TemplateBase
