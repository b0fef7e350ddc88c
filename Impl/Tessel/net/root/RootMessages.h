// Every record of the directory-server family, requests and replies in one object each, and the
// records carried inside them.
#pragma once

#include "Tessel/net/RootMessagesContacts.h"
#include "Tessel/net/RootMessagesDepartments.h"
#include "Tessel/net/RootMessagesGroups.h"
#include "Tessel/net/RootMessagesItems.h"
#include "Tessel/net/RootMessagesMeeting.h"
#include "Tessel/net/RootMessagesUser.h"
