// The document and whiteboard share pages as the class sees them: the teacher's document page
// with the lesson in its home tab before anything is shared and with its choices to share, the
// same page with three shared pages and a drawing on the selected one, a member's empty page, the
// whiteboard page for the chairman and for a member, and the dialog that asks for a web page's
// address. No meeting: what the pages send goes nowhere.
#include <memory>
#include <string>

#include "Gallery.h"
#include "MeetingUser.h"
#include "SampleLesson.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/meeting/MeetPage_BoardShare.h"
#include "Tessel/ui/meeting/MeetPage_DocShare.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

namespace {

const int kTeacher = 7, kMeeting = 20482;
const int kWidth = 900, kHeight = 600;

MEET::CMeetClient& Client(bool chairman) {
  Gallery::ActAsMember42();
  static MEET::CMeetClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.role = chairman ? MeetRoles::kMaster : MeetRoles::kMember;
  info.chairmanId = chairman ? Gallery::kMeetingSelf : kTeacher;
  info.meetMode = MeetRoles::kDraw;
  client.SetConnectInfo(info);
  return client;
}

void Click(CMeetSharePage& page, const wchar_t* id) {
  HtmlCommandRecord record{};
  record.window = page.m_hWnd;
  record.code = HTMLCMD_BUTTON_CLICK;
  wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
  SendMessageW(page.m_hWnd, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
  Gallery::Settle();
}

template <class Page>
Page* Open(bool chairman) {
  // The client first, so that the page goes before it at the end.
  MEET::CMeetClient& client = Client(chairman);
  static std::unique_ptr<CMeetSharePage> page;
  page.reset();
  page = std::make_unique<Page>(client);
  if (!page->Create(nullptr, RECT{0, 0, kWidth, kHeight}, nullptr, WS_POPUP | WS_VISIBLE)) return nullptr;
  page->SetHost(chairman ? Gallery::kMeetingSelf : kTeacher);
  Gallery::Settle();
  return static_cast<Page*>(page.get());
}

void Drag(HWND window, POINT from, POINT to) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 8; ++step) {
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
  }
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// A drawing on the selected page, as the teacher makes it.
void DrawOnSelected(CMeetSharePage& page) {
  auto* control = dynamic_cast<CMeetShareDocCtrl*>(page.FindPageCtrl(page.Tabs().GetSelectedPageId()));
  if (!control || !control->PageWindow()) return;
  control->SelectColor(RGB(0xc0, 0x39, 0x2b), false);
  control->SelectLine(CMeetShareDocCtrl::kRect);
  Drag(control->PageWindow(), {140, 110}, {400, 280});
  control->SelectColor(RGB(0x1f, 0x4e, 0x9c), false);
  control->SelectLine(CMeetShareDocCtrl::kCircle);
  Drag(control->PageWindow(), {480, 120}, {660, 300});
  Gallery::Settle();
}

HWND DocHome(bool chairman, bool choices) {
  CMeetPage_DocShare* page = Open<CMeetPage_DocShare>(chairman);
  if (!page) return nullptr;
  page->StartPage().ShowClassInfo(Gallery::SampleLesson(kMeeting, true));
  if (choices) page->Tabs().SelectTabByName(L"_new");
  Gallery::Settle();
  return page->m_hWnd;
}

HWND DocThreeTabs() {
  CMeetPage_DocShare* page = Open<CMeetPage_DocShare>(true);
  if (!page) return nullptr;
  for (int i = 0; i < 3; ++i) Click(*page, L"BTN_SHARE_PAGE");
  DrawOnSelected(*page);
  return page->m_hWnd;
}

HWND Board(bool chairman) {
  CMeetPage_BoardShare* page = Open<CMeetPage_BoardShare>(chairman);
  if (!page) return nullptr;
  if (chairman) {
    Click(*page, L"BTN_ADDPAGE");
    Click(*page, L"BTN_ADDPAGE");
    DrawOnSelected(*page);
  }
  return page->m_hWnd;
}

const bool registered = Gallery::Register({"meetshare", {
    Gallery::Shown("doc-home", [] { return DocHome(true, false); }),
    Gallery::Shown("doc-choices", [] { return DocHome(true, true); }),
    Gallery::Shown("doc-member", [] { return DocHome(false, true); }),
    Gallery::Shown("doc-three-tabs", DocThreeTabs),
    Gallery::Shown("whiteboard-chairman", [] { return Board(true); }),
    Gallery::Shown("whiteboard-member", [] { return Board(false); }),
}});

const bool dialog = Gallery::Register({"dlgurl", {
    Gallery::Modal("empty", L"Share a web page", [] {
      htmlayout::named_values values;
      htmlayout::CHTMLDialog(nullptr).DoModal(L"dlgurl.htm", values);
    }),
}});

}  // namespace
