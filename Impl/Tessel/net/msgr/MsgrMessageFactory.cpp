#include "Tessel/net/msgr/MsgrMessages.h"

// Every other number yields null, also those that only other families use.
MSGR::MsgrData* MsgrMessageFactory(int type) {
  using namespace MSGR;
  return SmartData::MakeRecord<
      MsgrData, SendAckT<MsgrData>, OnlineT<MsgrData>, OfflineT<MsgrData>, KeepT<MsgrData>, MulticastT<MsgrData>,
      ChatMessageT<MsgrData>, GroupMessageT<MsgrData>, InviteReqT<MsgrData>, InviteAckT<MsgrData>,
      InviteCancelT<MsgrData>, P2PCancelT<MsgrData>, VideoModeChangeT<MsgrData>, FileTransReqT<MsgrData>,
      FileTransAckT<MsgrData>, FileTransCancelT<MsgrData>, AddFriendT<MsgrData>, AddGroupMemberT<MsgrData>,
      RemoveGroupMemberT<MsgrData>, GroupInfoChangeT<MsgrData>, SystemMessageT<MsgrData>, NotifyMessageT<MsgrData>,
      FaceReqT<MsgrData>, FaceT<MsgrData>, NetTestT<MsgrData>, InviteReq2T<MsgrData>, ScreenCapImageT<MsgrData>,
      AddFriendReqT<MsgrData>, AddFriendAckT<MsgrData>, BinaryDataT<MsgrData>, BinaryCancelT<MsgrData>,
      InfoMessageT<MsgrData>, Online2T<MsgrData>, P2PCommandParamT<MsgrData>, P2PCommandT<MsgrData>,
      P2PDataT<MsgrData>, AddFriend2T<MsgrData>, EchoT<MsgrData>, FriendList_v3T<MsgrData>, Online_v3T<MsgrData>>(
      type);
}
