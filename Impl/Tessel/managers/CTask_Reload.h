// The contact-list reload tasks: on an engine worker, fetch the friend list or the groups with
// their members from the directory servers and queue the replies to the core, whose result
// handlers store them.
#pragma once

#include "Tessel/net/TaskBase.h"
#include "Tessel/net/TaskImpl.h"
#include "Tessel/net/TaskWrappers.h"

class CTask_Reload : public Netlib::TaskBase {
 public:
  void DoExecute() override;

  double since = 0;  // OLE date; 0 = everything

 private:
  Netlib::CompletionRecord record_{};
};

class CTask_ReloadFriends : public CTask_Reload {
 public:
  void DoComplete() override;
};

class CTask_ReloadGroups : public CTask_Reload {
 public:
  void DoComplete() override;
};

typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadFriends>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    ReloadFriendsTask;
typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadGroups>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    ReloadGroupsTask;
