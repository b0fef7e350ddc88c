// The message-history tasks: on an engine worker, ask the directory servers for a conversation's
// messages, hand the reply to the core (which stores it before anything queued later is
// delivered) and tell the owner window how many arrived.
#pragma once

#include "Platform/kernel/CrtTime.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/net/root/RootData.h"
#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"

// What both history tasks share: the conversation, the owner and the completion.
class CTask_History : public Netlib::TaskBase {
 public:
  void DoExecute() override;

 protected:
  void SetKeys(HWND owner, int msgType, int firstId, int secondId);
  // Runs the request and queues a reply that holds messages; the number of messages, 0 when no
  // server answered or the request failed on the way.
  template <class Request>
  int Fetch(const Request& request);
  // Tells a still-existing owner window that the task is done.
  void PostCompletion(int count);
  // The synchronous directory request; tests put one in its place that fails on the way.
  virtual BOOL RunRequest(ROOT::RootData& request);

  HWND owner_ = nullptr;
  int firstId_ = 0;
  int secondId_ = 0;
  int msgType_ = 0;
  double time_ = 0;

 private:
  Netlib::CompletionRecord record_{};
};

class CTask_GetMessages2 : public CTask_History {
 public:
  // A time of 0 asks for the messages before now.
  void Init(HWND owner, int msgType, int firstId, int secondId, __time64_t time, int limit);
  void DoComplete() override;

 private:
  int limit_ = 0;
};

class CTask_GetMessages : public CTask_History {
 public:
  // A time of 0 asks from the newest stored message of the conversation, or from 1970.
  void Init(HWND owner, int msgType, int firstId, int secondId, __time64_t time);
  void DoComplete() override;
};

// Registered under their id, so the manager's shut-down can cancel them while they wait.
typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_GetMessages2>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    GetMessages2Task;
typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_GetMessages>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    GetMessagesTask;
