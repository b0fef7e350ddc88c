// The add-friend notices: their XML text and the four senders.
#include <tinyxml.h>

#include "Common/LanguageTable.h"
#include "Common/OleDate.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/OleAuto.h"
#include "Platform/kernel/SystemInfo.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

const int kNoticeSeconds = 3;

std::string Utf8(const wchar_t* text) { return Platform::WideToUtf8(text ? text : L""); }

}  // namespace

MsgrMgr::NoticeSender MsgrMgr::Self() {
  const Tessel* core = Tessel::Instance();
  return NoticeSender{core->GetFullname(), core->GetAccount()};
}

std::wstring MsgrMgr::MakeAddFriendXml(const wchar_t* type, const wchar_t* message, const wchar_t* accept) {
  return MakeAddFriendXml(Self(), CTools::CreateGuidString(), type, message, accept);
}

std::wstring MsgrMgr::MakeAddFriendXml(const NoticeSender& sender, const std::wstring& id, const wchar_t* type,
                                       const wchar_t* message, const wchar_t* accept) {
  // Built through the XML library, so names and messages holding markup characters stay text.
  auto* element = new TiXmlElement("AddFriend");
  element->SetAttribute("id", Utf8(id.c_str()).c_str());
  element->SetAttribute("from", Utf8(sender.fullName.c_str()).c_str());
  element->SetAttribute("fullname", Utf8(sender.fullName.c_str()).c_str());
  element->SetAttribute("email", Utf8(sender.account.c_str()).c_str());
  element->SetAttribute("type", Utf8(type).c_str());
  if (accept) element->SetAttribute("accept", Utf8(accept).c_str());
  if (message) CTools::AppendCData(*element, Utf8(message));
  TiXmlDocument document;
  document.LinkEndChild(element);
  const std::string printed = CTools::XmlToString(document);
  return printed.empty() ? std::wstring() : Platform::Utf8ToWide(printed);
}

MsgrMgr::AddFriendNotice MsgrMgr::MakeAddFriendNotice(const NoticeSender& sender, int kind, bool accept,
                                                      const wchar_t* requestText) {
  AddFriendNotice notice;
  notice.Reset();
  notice.sender = kind;
  const wchar_t* acceptText = accept ? L"true" : L"false";
  const std::wstring id = CTools::CreateGuidString();
  switch (kind) {
    case kAddFriendRequest:
      notice.body = MakeAddFriendXml(sender, id, L"request", requestText, acceptText);
      return notice;  // time 0: the receiver's own clock dates a request
    case kAddFriendAck: {
      const wchar_t* key = accept ? L"MSG_ADDFRIEND_ACK_ACCEPTED_2" : L"MSG_ADDFRIEND_ACK_REFUSED_2";
      const std::wstring text = GetFilledText(key, L"%USERNAME%", sender.fullName);
      notice.body = MakeAddFriendXml(sender, id, L"ack", text.c_str(), acceptText);
      break;
    }
    case kAddFriendMsg: {
      const std::wstring text = GetFilledText(L"MSG_ADDFRIEND_MSG_2", L"%USERNAME%", sender.fullName);
      notice.body = MakeAddFriendXml(sender, id, L"msg", text.c_str(), nullptr);
      break;
    }
    case kAddFriendDel: {
      const std::wstring text = GetFilledText(L"MSG_ADDFRIEND_DEL_2", L"%USERNAME%", sender.fullName);
      notice.body = MakeAddFriendXml(sender, id, L"del", text.c_str(), nullptr);
      break;
    }
    default:
      return notice;
  }
  notice.time = NowAsOleDate();
  return notice;
}

void MsgrMgr::SendAddFriendRequest(int target, const wchar_t*, bool accept, const wchar_t* requestText) {
  SendNotice(target, MakeAddFriendNotice(Self(), kAddFriendRequest, accept, requestText), nullptr, nullptr);
}

void MsgrMgr::SendAddFriendAck(int target, int, bool accepted) {
  SendNotice(target, MakeAddFriendNotice(Self(), kAddFriendAck, accepted, nullptr), nullptr, nullptr);
}

void MsgrMgr::SendAddFriendMsg(int target, const wchar_t* targetName) {
  SendNotice(target, MakeAddFriendNotice(Self(), kAddFriendMsg, false, nullptr), L"MSG_ADDFRIEND_MSG_1", targetName);
}

void MsgrMgr::SendAddFriendDel(int target, const wchar_t* targetName) {
  SendNotice(target, MakeAddFriendNotice(Self(), kAddFriendDel, false, nullptr), L"MSG_ADDFRIEND_DEL_1", targetName);
}

void MsgrMgr::SendNotice(int target, const AddFriendNotice& notice, const wchar_t* sentTextKey,
                         const wchar_t* targetName) {
  AddFriendNotice record = notice;
  // A notice that could not be sent is dropped without a word.
  if (Tessel::Instance()->SendToServer(target, &record) <= 0 || !sentTextKey) return;
  ShowNotify(GetFilledText(sentTextKey, L"%USERNAME%", targetName ? targetName : L""), kNoticeSeconds);
}
