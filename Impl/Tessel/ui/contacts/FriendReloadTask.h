// The friend reload in the form the friend tree owns: it holds the tree's hold, never the tree,
// so the tree can go at once while a reload of its own is still running.
#pragma once

#include "Platform/kernel/Sync.h"
#include "Tessel/managers/CTask_Reload.h"

// Counted by the tree and by each of its reloads; the last of them to let go deletes it. A reload
// reports only to the core, so nothing it does needs the tree.
class FriendTreeHold {
 public:
  LONG AddRef() { return InterlockedIncrement(&count_); }
  LONG Release() {
    const LONG left = InterlockedDecrement(&count_);
    if (left == 0) delete this;
    return left;
  }

 private:
  ~FriendTreeHold() = default;
  volatile LONG count_ = 1;  // the tree's own
};

typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadFriends>, FriendTreeHold,
                         Netlib::NullOwnerCanceled<FriendTreeHold>>
    TreeReloadFriendsTask;
