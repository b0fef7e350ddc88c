// The kinds of the client's frames, as frame queries name them: the frames answer with their
// kind, and code below the windows finds them by it without knowing their classes.
#pragma once

namespace FrameKind {

constexpr int kMain = 1001;
constexpr int kChat = 1002;
constexpr int kGroup = 1003;
constexpr int kMeeting = 1004;
constexpr int kFileTrans = 1005;
constexpr int kHistory = 1006;
constexpr int kTrayIcon = 1008;
constexpr int kSearch = 1009;
constexpr int kWeb = 2001;
constexpr int kCall = 2003;
// The side windows of a meeting: inviting to it, an invitation received, a vote and its answer.
constexpr int kInviteSend = 2004;
constexpr int kInviteRecv = 2005;
constexpr int kVote = 2006;
constexpr int kVoteRecv = 2007;
constexpr int kCfgAV = 3001;
constexpr int kCfgInfo = 3002;
constexpr int kFriendMgr = 3003;
constexpr int kGroupSettings = 3004;
constexpr int kProfile = 3005;
constexpr int kCfgSys = 3006;
// The own information page.
constexpr int kMyInfo = 3007;
constexpr int kLogin = 3008;
// The notice left by a session that went offline.
constexpr int kClosedOffline = 3009;

}  // namespace FrameKind
