// Every record of the directory-server family, requests and replies in one object each, and the
// records carried inside them.
#pragma once

#include "Tessel/net/root/RootMessagesContacts.h"
#include "Tessel/net/root/RootMessagesDepartments.h"
#include "Tessel/net/root/RootMessagesGroups.h"
#include "Tessel/net/root/RootMessagesItems.h"
#include "Tessel/net/root/RootMessagesMeeting.h"
#include "Tessel/net/root/RootMessagesUser.h"
