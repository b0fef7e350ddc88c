// What brings the window up to date beyond the live records: the pages' state the chairman sends
// a late joiner and its restore, the class information, the reload of an earlier class's pages,
// and the reload task's questions.
#include <string>
#include <vector>

#include "Common/Compress.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/meeting/CTask_GetClassInfo.h"
#include "Tessel/ui/meeting/CTask_ReloadMeet.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

// The pages whose state a late joiner receives: whiteboard, document and questions.
enum : int { kBoardPage = 2, kDocPage = 3, kQuestionPage = 10 };
// A page's state is text, not a file: anything larger is no state of ours.
const uint32_t kLongestState = 16u << 20;

std::vector<uint8_t> Compressed(const std::string& state) {
  std::vector<BYTE> block;
  const int size = CompressBuffer(state.data(), static_cast<int>(state.size()), block);
  block.resize(size > 0 ? static_cast<size_t>(size) : 0);
  return block;
}

}  // namespace

void CMeetView::SendMeetState(int newcomer) {
  MeetContent content;
  const struct {
    int type;
    std::vector<uint8_t>* list;
  } states[] = {{kBoardPage, &content.board_state}, {kDocPage, &content.doc_state},
                {kQuestionPage, &content.question_state}};
  for (const auto& state : states) {
    CMeetPage* page = FindPage(state.type);
    std::string saved;
    if (page && page->SavePageState(saved)) *state.list = Compressed(saved);
  }
  const MeetConnectInfo& info = GetConnectInfo();
  if (FindPage(1)) content.chat_on = info.chatOn != 0;
  if (FindPage(7)) {
    content.tree_on = info.treeOn != 0;
    content.notice = info.notice;
  }
  FillMeetHeader(MEET::SelfUserId(), newcomer, static_cast<int>(info.meetId), &content);
  SendData(&content);
}

// Only the chairman's state is taken, and of each list only what inflates to exactly its stated
// length within the bound.
LRESULT CMeetView::OnMeetData_MeetContent(MeetContent& content, int&) {
  const struct {
    int type;
    const std::vector<uint8_t>* list;
  } states[] = {{kBoardPage, &content.board_state}, {kDocPage, &content.doc_state},
                {kQuestionPage, &content.question_state}};
  for (const auto& state : states) {
    CMeetPage* page = FindPage(state.type);
    if (!page || state.list->empty()) continue;
    std::vector<BYTE> text;
    const int length =
        UncompressExact(state.list->data(), static_cast<int>(state.list->size()), text, kLongestState);
    if (length < 1) {
      CLogHelper::Log(2, L"CMeetView::OnMeetData_MeetContent()", L"State of page %d refused", state.type);
      continue;
    }
    page->LoadPageState(std::string(text.begin(), text.begin() + length));
  }
  connectInfo_.chatOn = content.chat_on ? 1 : 0;
  connectInfo_.treeOn = content.tree_on ? 1 : 0;
  connectInfo_.notice = content.notice;
  if (::IsWindow(chat_.m_hWnd)) {
    chat_.ChatSwitch(content.chat_on);
    // An empty notice would fill the alert box with the notice's bare frame.
    if (!content.notice.empty()) chat_.ShowNotice(content.notice);
  }
  if (::IsWindow(memberTree_.m_hWnd)) {
    memberTree_.SetFeedbackSwitch(content.tree_on);
    memberTree_.ShowNotice(content.notice);
  }
  return 0;
}

void CMeetView::StartClassInfo() {
  const MeetConnectInfo& info = GetConnectInfo();
  CTask_GetClassInfo::Start(m_hWnd, static_cast<int>(info.meetId), info.masterAccount);
}

void CMeetView::StartReload() { CTask_ReloadMeet::Start(m_hWnd, static_cast<int>(GetConnectInfo().meetId)); }

// On the window's thread, over the frame, while the task waits for the answer.
LRESULT CMeetView::AskFromTask(const wchar_t* key) {
  if (!key) return IDCANCEL;
  const std::wstring text = GetLanguageTable().GetText(key);
  return CTools::MsgBox(Frame(), text.c_str(), nullptr, MB_OKCANCEL);
}
