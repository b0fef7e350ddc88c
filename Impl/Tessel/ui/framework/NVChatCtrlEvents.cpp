// What reaches the control: window messages, page commands, clicks and the file tasks' events.
#include <cstdio>
#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/framework/MathEditor.h"
#include "Tessel/ui/framework/MessageAttachments.h"
#include "Tessel/ui/framework/NVChatCtrl.h"

using htmlayout::dom::element;

namespace {

const DWORD kSendBoxStyle = 0x56201044;

// The number a "<prefix>_%d" name carries, 0 when it carries none.
int NumberOf(const std::wstring& text, const wchar_t* format) {
  int n = 0;
  return std::swscanf(text.c_str(), format, &n) == 1 ? n : 0;
}

}  // namespace

BOOL NVChatCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL engineHandled = FALSE;
  result = HTMLayoutProcND(window, message, wParam, lParam, &engineHandled);
  switch (message) {
    case WM_CREATE:
      setup_callback(window);
      attach_window(window);
      if (LoadPage()) OnCreatePage();
      result = 0;
      return TRUE;
    case WM_DESTROY:
      OnDestoryPage();
      if (sendBox_.IsWindow()) sendBox_.DestroyWindow();
      ::KillTimer(window, kBanTimer);
      detach_window(window);
      result = 0;
      return TRUE;
    case WM_TIMER:
      if (wParam != kBanTimer) break;
      OnBanTimer();
      result = 0;
      return TRUE;
    case WM_HTMLCOMMAND:
      result = OnHtmlCommand(wParam, *reinterpret_cast<const HtmlCommandRecord*>(lParam));
      return TRUE;
    case kMsgAutoReply:
      OnAutoReply();
      result = 0;
      return TRUE;
    case kMsgSend:
      OnSend();
      result = 0;
      return TRUE;
    case kMsgSendFile:
      OnSendFile(reinterpret_cast<const wchar_t*>(wParam));
      result = 0;
      return TRUE;
    case WM_NOTIFY: {
      // The send box opens the addresses it detects: its link notices go back to it.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->hwndFrom != sendBox_.m_hWnd || header->code != EN_LINK) break;
      result = ::SendMessageW(sendBox_.m_hWnd, OCM_NOTIFY, wParam, lParam);
      return TRUE;
    }
    case UI::ImageFileT<UI::UiData>::kType: {
      const auto* data = reinterpret_cast<SmartData::IData*>(wParam);
      const auto* picture = dynamic_cast<const UI::ImageFileT<UI::UiData>*>(data);
      if (picture) OnImageFile(picture->path);
      if (int* answer = reinterpret_cast<int*>(lParam)) *answer = 1;
      result = 0;
      return TRUE;
    }
    case UI::SendMessageT<UI::UiData>::kType:
    case UI::AppendMessageT<UI::UiData>::kType:
    case UI::TaskProgressT<UI::UiData>::kType:
    case UI::TaskCompleteT<UI::UiData>::kType:
    case UI::PlayFileT<UI::UiData>::kType:
      result = OnUiEvent(wParam);
      if (int* answer = reinterpret_cast<int*>(lParam)) *answer = 1;
      return TRUE;
  }
  return engineHandled;
}

BOOL NVChatCtrl::PreTranslateMessage(MSG* message) {
  if (!sendBox_.IsWindow()) return FALSE;
  HWND focus = ::GetFocus();
  if (!focus || (focus != sendBox_.m_hWnd && !::IsChild(sendBox_.m_hWnd, focus))) return FALSE;
  return static_cast<BOOL>(::SendMessageW(sendBox_.m_hWnd, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(message)));
}

LRESULT NVChatCtrl::on_create_control(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_SENDEDIT") return 0;
  RECT none{0, 0, 0, 0};
  if (!sendBox_.Create(request->inHwndParent, none, kSendBoxStyle, kSendBoxId)) return 0;
  request->outControlHwnd = sendBox_.m_hWnd;
  ActivateSendBox();
  return 0;
}

LRESULT NVChatCtrl::on_destroy_control(LPNMHL_DESTROY_CONTROL request) {
  if (!sendBox_.m_hWnd || request->inoutControlHwnd != sendBox_.m_hWnd) return 0;
  request->inoutControlHwnd = nullptr;
  sendBox_.DestroyWindow();
  ::KillTimer(m_hWnd, kBanTimer);
  return 0;
}

BOOL NVChatCtrl::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd & SINKING) return FALSE;
  switch (params.cmd & ~HANDLED) {
    case BUTTON_CLICK:
      return OnButtonClick(params.heTarget);
    case MENU_ITEM_CLICK:
      return OnMenuItemClick(params.he);
    case HYPERLINK_CLICK:
      return OnHyperlinkClick(params.heTarget);
    case POPUP_REQUEST:
      // Filled before the engine shows it.
      SendHtmlCommandRecord(params.heTarget, HTMLCMD_POPUP_REQUEST);
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL NVChatCtrl::OnHtmlCommand(WPARAM kind, const HtmlCommandRecord& record) {
  const std::wstring id = record.id;
  switch (kind) {
    case HTMLCMD_POPUP_REQUEST:
      if (id == L"CHAT_MENU_CUSTOM_QUICKMSG") FillCustomQuickMessages(record.element);
      return id == L"CHAT_MENU_QUICKMSG" || id == L"CHAT_MENU_CUSTOM_QUICKMSG";
    case HTMLCMD_BUTTON_CLICK:
      if (id != L"BTN_SEND") return FALSE;
      ::SendMessageW(m_hWnd, kMsgSend, 0, 0);
      return TRUE;
    case HTMLCMD_COMMAND:
      if (id == L"CMD_SEARCH") {
        const std::wstring search = GetAppConfig()->GetString(L"im", L"search");
        if (!search.empty()) CTools::OpenUrl(search.c_str());
      } else if (id == L"CMD_SWITCH") {
        OnChatSwitch(!chatSwitch_);
      } else if (id == L"CMD_IMAGE") {
        OnChooseImage();
      } else if (id == L"CMD_FONTS") {
        sendBox_.SetFonts();
      } else if (id == L"CMD_HISTORY") {
        ToggleHistory();
      } else if (id == L"CMD_SNAPSHOT") {
        TakeScreenshot();
      } else if (id == L"CMD_MATH") {
        SendText(EditMathFormula(m_hWnd));
      } else {
        return FALSE;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL NVChatCtrl::OnButtonClick(HELEMENT button) {
  element clicked(button);
  if (clicked.attribute("id") == L"BTN_SEND") {
    ::SendMessageW(m_hWnd, kMsgSend, 0, 0);
    return TRUE;
  }
  if (OnItemClick(clicked)) return TRUE;
  return SendHtmlCommandRecord(button, HTMLCMD_BUTTON_CLICK) != 0;
}

BOOL NVChatCtrl::OnMenuItemClick(HELEMENT item) {
  element clicked(item);
  const std::wstring id = clicked.attribute("id");
  if (const int face = NumberOf(id, L"MENUITEM_ICON_%d")) {
    sendBox_.InsertFace(face);
    return TRUE;
  }
  if (NumberOf(id, L"MENUITEM_QUICKMSG_%d") || NumberOf(id, L"MENUITEM_CUSTOMQUICKMSG_%d")) {
    sendBox_.AppendText(clicked.text().c_str(), 0);
    ::SendMessageW(m_hWnd, kMsgSend, 0, 0);
    return TRUE;
  }
  if (id == L"MENUITEM_OPT_QUICKMSG") {
    FrameOpeners::Open(FrameType::kCfgSys, nullptr, Tessel::Instance()->GetUserId(), 0, L"panel-id4", SW_SHOW);
    return TRUE;
  }
  return SendHtmlCommandRecord(item, HTMLCMD_MENU_ITEM) != 0;
}

// A link in a message is the writer's text: it opens as it stands, never filled with the user's
// own details, and only as a web or mail address.
BOOL NVChatCtrl::OnHyperlinkClick(HELEMENT link) {
  const std::wstring href = element(link).attribute("href");
  if (!href.empty()) CTools::OpenAddress(href);
  return FALSE;
}

void NVChatCtrl::FillCustomQuickMessages(element menu) {
  if (!menu.is_valid()) return;
  menu.clear();
  const std::vector<DB::tQuickText> rows = CommonMgr::Instance()->funcDB_GetQuickTexts();
  for (size_t i = 0; i < rows.size(); ++i) {
    element item = element::create("li", rows[i].quick_text.c_str());
    item.set_attribute("id", (L"MENUITEM_CUSTOMQUICKMSG_" + std::to_wstring(i + 1)).c_str());
    menu.append(item);
  }
}

// The conversation's history window: closed when it is open, else opened owned by this window's
// frame. The meeting chat keeps no history.
void NVChatCtrl::ToggleHistory() {
  if (mode_ != kChat && mode_ != kGroup) return;
  const int historyMode = mode_ == kChat ? 3 : 4;
  Tessel* core = Tessel::Instance();
  if (HWND open = core->QueryFrame(FrameKind::kHistory, conversationId_, historyMode, nullptr)) {
    core->CloseFrame(open);
    return;
  }
  FrameOpeners::Open(FrameType::kHistory, Frame(), conversationId_, historyMode, nullptr, SW_SHOW);
}

// The first ancestor that is no child window (further up are its owners).
HWND NVChatCtrl::Frame() const {
  HWND frame = m_hWnd;
  while ((::GetWindowLongW(frame, GWL_STYLE) & WS_CHILD) && ::GetParent(frame)) frame = ::GetParent(frame);
  return frame;
}

// The cutter hides the frame that holds this control while the screen is frozen; the picture
// comes back to that frame, whose view hands it on to this control to be sent.
void NVChatCtrl::TakeScreenshot() {
  const ScreenTools& tools = GetScreenTools();
  HWND frame = Frame();
  if (tools.shoot && frame && frame != m_hWnd) tools.shoot(frame);
}

bool NVChatCtrl::OnItemClick(const element& clicked) { return MessageAttachments::StartFetch(m_hWnd, clicked); }

BOOL NVChatCtrl::OnUiEvent(WPARAM data) {
  auto* event = reinterpret_cast<SmartData::IData*>(data);
  Tessel* core = Tessel::Instance();
  if (auto* shown = dynamic_cast<UI::AppendMessageT<UI::UiData>*>(event)) {
    if (shown->text.empty()) return TRUE;
    const int own = core->GetUserId();
    AppendMessage(own, core->GetFullname(), OwnAvatarPath(), conversationId_, std::wstring(), shown->text,
                  _time64(nullptr));
    sendBox_.ClearText();
    SetMessageAttr(shown->msg_id, "proc", L"1");
  } else if (auto* progress = dynamic_cast<UI::TaskProgressT<UI::UiData>*>(event)) {
    // The tasks report positive totals only; anything else leaves the item as it is.
    if (progress->total <= 0) return TRUE;
    const long long percent = static_cast<long long>(progress->done) * 100 / progress->total;
    SetMessageAttr(progress->msg_id, "proc", std::to_wstring(percent).c_str());
  } else if (auto* sent = dynamic_cast<UI::SendMessageT<UI::UiData>*>(event)) {
    if (!owner_) return TRUE;
    owner_->OnSendMessage(sent->target_id, sent->text.c_str());
    SetMessageAttr(sent->msg_id, "proc", L"100");
  } else if (auto* ended = dynamic_cast<UI::TaskCompleteT<UI::UiData>*>(event)) {
    // An upload that failed: its item says so, and the conversation tells why.
    if (ended->result == 0) return TRUE;
    SetMessageAttr(ended->text, "failed", L"true");
    Notice(L"ERROR_SF_UPLOADFAILED");
  } else if (auto* ready = dynamic_cast<UI::PlayFileT<UI::UiData>*>(event)) {
    MessageAttachments::OpenFetched(ready->path);
    SetMessageAttr(ready->item_id, "proc", L"100");
  }
  return TRUE;
}
