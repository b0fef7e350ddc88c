// The contact-list reload tasks: on an engine worker, fetch the friend list or the groups with
// their members and message counts from the directory servers and queue the replies to the core,
// whose result handlers store them.
#pragma once

#include "Tessel/net/engine/TaskBase.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/net/engine/TaskWrappers.h"

class CTask_Reload : public Netlib::TaskBase {
 public:
  void DoExecute() override;

  double since = 0;  // OLE date; 0 = everything

 private:
  Netlib::CompletionRecord record_{};
};

// The friend list, then (with friends) the unread counts since `since`, then the messages since
// then, each non-empty reply queued; the first failed request ends the chain. ReloadFriends
// (8623) is queued in every case, so the friend list redraws from what the database holds.
class CTask_ReloadFriends : public CTask_Reload {
 public:
  void DoComplete() override;
  // The number of friends received; 0 when a request failed.
  int Reload();
  // The time of the newest stored message of any conversation as an OLE date, 0 without one.
  static double LastMessageDate();
};

// The groups, then their members, then the group message counts since `since`, each non-empty
// reply queued; no groups or the first failed request ends the chain, so the stored groups stay.
// ReloadGroups (8624) is queued last in every case, so the group list redraws from the database.
class CTask_ReloadGroups : public CTask_Reload {
 public:
  void DoComplete() override;
  // The number of groups received; 0 when there are none or a request failed.
  int Reload();
};

typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadFriends>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    ReloadFriendsTask;
typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadGroups>, Netlib::NullOwner,
                         Netlib::NullOwnerCanceled<Netlib::NullOwner>>
    ReloadGroupsTask;
