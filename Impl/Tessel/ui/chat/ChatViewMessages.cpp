// The road of one-to-one messages through the chat view: what the user sends leaves as a
// "ChatMessage" datagram; what arrives for the peer, and the pictures the peer sends, are shown
// and stored by the conversation control.
#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <cstdio>

#include "Common/Compress.h"
#include "Common/OleDate.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/SystemInfo.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/user/User.h"
#include "Tessel/core/ChatMessageXml.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"
#include "Tessel/core/Tools.h"

namespace {

void QueueNewMessage(int friendId) {
  auto event = boost::make_shared<UI::NewMessageT<UI::UiData>>();
  event->user_id = friendId;
  Tessel::Instance()->PostDataToSelf(event);
}

}  // namespace

// The datagram always goes to the peer of this window; the target only names the conversation
// that has a new message. A peer shown offline may still be online (its presence can lag), so
// the message goes live as well as to the directory; the peer keeps it once, by its id.
void CChatView::OnSendMessage(int targetId, const wchar_t* messageXml) {
  if (!messageXml || !*messageXml) return;
  const int sent = SendLive(messageXml);
  if (friend_.online && sent != 0) {
    unconfirmed_[sent] = messageXml;
  } else {
    StoreLater(messageXml);
  }
  QueueNewMessage(targetId);
}

// Who wrote a message is the header's sender as the server relays it: a body that names the user
// does not make a peer's message the user's.
LRESULT CChatView::OnMsgrData_ChatMessage(ChatMessage* message, BOOL& handled) {
  const MSGR::MsgrHeader header = MSGR::HeaderOf(*message);
  if (header.sender != friend_.friend_id && header.target != friend_.friend_id) return 0;
  handled = TRUE;
  // Shown already (fetched again, or a datagram replayed): no second sound, item or mark.
  const std::wstring id = ChatMessageId(message->body);
  if (!id.empty() && !chat_.ShownBody(id).empty()) return 0;
  CTools::PlaySoundEx(4);
  Tessel* core = Tessel::Instance();
  const bool own = header.sender == core->GetUserId();
  const std::wstring name = own ? core->GetFullname() : GetShowName();
  const std::wstring avatar = own ? NVChatCtrl::OwnAvatarPath() : friend_.avatar;
  const __time64_t time = CTools::VariantTimeToTime(message->sent);
  chat_.AppendMessage(header.sender, name, avatar, header.target, std::wstring(), message->body, time);
  if (WantsAutoReply(*message)) ::SendMessageW(chat_.m_hWnd, NVChatCtrl::kMsgAutoReply, 0, 0);
  if (HWND frame = GetFrameWnd()) ::PostMessageW(frame, htmlayout::WM_FRAME_FLASH, 0, 0);
  QueueNewMessage(friend_.friend_id);
  return 0;
}

// Busy or away, the peer gets one automatic reply per interval: never to the user's own messages
// and never to an automatic reply, so two absent users do not answer each other for ever.
bool CChatView::WantsAutoReply(const ChatMessage& message) {
  Tessel* core = Tessel::Instance();
  const int status = core->GetMyStatus();
  if (status != 1 && status != 2) return false;
  if (MSGR::HeaderOf(message).sender == core->GetUserId() || NVChatCtrl::IsAutoReply(message.body)) return false;
  const DWORD now = GetTickCount();
  if (autoReplied_ && now - lastAutoReply_ < kAutoReplyInterval) return false;
  autoReplied_ = true;
  lastAutoReply_ = now;
  return true;
}

LRESULT CChatView::OnMsgrData_ScreenCapImage(ScreenCapImage* image, BOOL& handled) {
  if (MSGR::HeaderOf(*image).sender != friend_.friend_id) return 0;
  handled = TRUE;
  const std::wstring path = StoreImage(*image);
  if (!path.empty()) {
    TiXmlElement xml("image");
    xml.SetAttribute("url", Platform::WideToUtf8(path).c_str());
    Tessel* core = Tessel::Instance();
    chat_.AppendMessage(friend_.friend_id, GetShowName(), GetAvatar(), core->GetUserId(), core->GetFullname(),
                        Platform::Utf8ToWide(CTools::XmlToString(xml)), _time64(nullptr));
  }
  if (HWND frame = GetFrameWnd()) ::PostMessageW(frame, htmlayout::WM_FRAME_FLASH, 0, 0);
  return 0;
}

// The picture under Files, in a file of its own that nothing else had: the name the sender gave
// is cut to a plain last component, and a picture that claims more than the cap, or inflates to
// another length than it claims, is dropped. Empty when nothing was stored.
std::wstring CChatView::StoreImage(const ScreenCapImage& image) {
  const std::vector<uint8_t>& block = image.image;
  if (block.size() <= 4) return std::wstring();
  const uint32_t announced = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  if (announced == 0 || announced > kMaxImageBytes) return std::wstring();
  std::vector<BYTE> pixels;
  const int produced = UncompressBuffer(block.data(), static_cast<int>(block.size()), pixels);
  if (produced <= 0 || static_cast<uint32_t>(produced) != announced) return std::wstring();
  const int own = Tessel::Instance()->GetUserId();
  const std::wstring path =
      GetUserDataFolder(own, L"Files") + MSGR::ScreenCapFileName(friend_.friend_id, GetTickCount(), image.image_name);
  FILE* file = std::fopen(Platform::WideToUtf8(path).c_str(), "wbx");
  if (!file) return std::wstring();
  const bool written = std::fwrite(pixels.data(), 1, static_cast<size_t>(produced), file) == static_cast<size_t>(produced);
  if (std::fclose(file) != 0 || !written) {
    std::remove(Platform::WideToUtf8(path).c_str());
    return std::wstring();
  }
  return path;
}
