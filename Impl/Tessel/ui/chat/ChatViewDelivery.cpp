// What becomes of the messages the user sends in the chat view: confirmed by the messenger server,
// kept at the directory for the peer's next login (MsgrMgr::StoreChatMessage), or shown as not
// delivered with a button that sends them again.
#include "Common/LogHelper.h"
#include "Common/OleDate.h"
#include "Platform/user/User.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/ChatView.h"

int CChatView::SendLive(const std::wstring& messageXml) {
  Tessel* core = Tessel::Instance();
  ChatMessage message;
  message.sender = core->GetUserId();
  message.body = messageXml;
  message.sent = NowAsOleDate();
  return core->SendToServer(friend_.friend_id, &message);
}

// Kept once the control shows the message: it shows it after this send returns.
void CChatView::StoreLater(const std::wstring& messageXml) {
  storeLater_.push_back(messageXml);
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgStoreForLater, 0, 0);
}

void CChatView::OnStoreForLater() {
  if (storeLater_.empty()) return;
  const std::wstring body = storeLater_.front();
  storeLater_.pop_front();
  const bool kept = MsgrMgr::Instance()->StoreChatMessage(friend_.friend_id, body.c_str()) != 0;
  if (!kept) CLogHelper::Log(1, L"CChatView::OnStoreForLater()", L"message to %d not kept", friend_.friend_id);
  chat_.MarkDelivery(ChatMessageId(body), kept ? NVChatCtrl::Delivery::kStoredForLater : NVChatCtrl::Delivery::kNotDelivered);
}

void CChatView::OnResendMessage(const std::wstring& messageId) {
  const std::wstring body = chat_.ShownBody(messageId);
  if (body.empty()) return;
  chat_.MarkDelivery(messageId, NVChatCtrl::Delivery::kDelivered);
  OnSendMessage(friend_.friend_id, body.c_str());
}

// A chunked message is confirmed by the acknowledgement of its last piece, which names the
// transfer; an ordinary one by its own sequence.
bool CChatView::OnDelivery(SmartData::IData* data) {
  int sent = 0;
  bool confirmed = false;
  if (const auto* ack = dynamic_cast<const MSGR::SendAckT<MSGR::MsgrData>*>(data)) {
    const MSGR::MsgrHeader header = MSGR::HeaderOf(*ack);
    confirmed = true;
    if (header.transfer_id == 0) {
      sent = static_cast<int>(header.sequence);
    } else if (header.transfer_end == header.transfer_total) {
      sent = static_cast<int>(header.transfer_id);
    }
  } else if (const auto* timeout = dynamic_cast<const UI::MsgrTimeoutT<UI::UiData>*>(data)) {
    sent = timeout->task;
  }
  auto it = unconfirmed_.find(sent);
  if (sent == 0 || it == unconfirmed_.end()) return false;
  const std::wstring body = it->second;
  unconfirmed_.erase(it);
  if (!confirmed) StoreLater(body);
  return true;
}
