// The friend reload in the form the friend tree owns: the tree's hold counts it while it lives,
// so the tree knows when no reload of its own is still running.
#pragma once

#include "Tessel/managers/CTask_Reload.h"
#include "Tessel/net/engine/RefCounter.h"

// What a tree-owned reload holds: apart from the tree, so a reload still running when the tree's
// bounded wait ends drops its count on a live object.
class FriendTreeHold : public Netlib::RefCounter {};

typedef Netlib::TaskImpl<Netlib::SearchableTask<CTask_ReloadFriends>, FriendTreeHold,
                         Netlib::NullOwnerCanceled<FriendTreeHold>>
    TreeReloadFriendsTask;
