// What the pages of the one-to-one chat window (information, invitation, history) see of it: its
// peer, its windows, its panel state and its notice bar. The chat view implements it.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/db/tFriend.h"

namespace SmartData {
class IData;
}

namespace MSGR {

class IChatClient {
 public:
  // The chat states: which page the right-hand panel shows.
  enum State { kChat = 1, kInvite = 2, kHistory = 4, kInfo = 8 };

  // Handled at once by the view's own message map.
  virtual LRESULT SendData(SmartData::IData* data) = 0;
  // Queued for the view, handled later on the user-interface thread.
  virtual void PostData(const boost::shared_ptr<SmartData::IData>& data) = 0;
  virtual DB::tFriend& GetFriend() = 0;
  virtual HWND GetFrameWnd() = 0;
  virtual HWND GetViewWnd() = 0;
  virtual int GetChatState() = 0;
  // Takes effect when the view handles the queued change, not before.
  virtual void SetChatState(int state) = 0;
  // ">> " and the formatted text in the conversation's notice bar.
  virtual void AddLogLine(const wchar_t* format, ...) = 0;

  // The remark name, else the full name.
  std::wstring GetShowName();
  std::wstring GetStateName();
  std::wstring GetAvatar();
  // The kind of client the peer is signed in with, empty when unknown.
  std::wstring GetDeviceName();

 protected:
  ~IChatClient() = default;
};

}  // namespace MSGR
