// The meeting window on sample meetings, as the meeting server's records leave it: connecting,
// the chairman in class with the clock running, a member waiting for a microphone, a private
// meeting, and the link down after a refused connect. And its start page filled from the class
// information, with and without pictures, with the teacher's and the member's button. Its member
// list (twelve members; filtered to nobody; the member menu for staff and for a member; feedback
// switched off; a notice), its speakers' video (four speakers and the teacher with camera
// pictures, one speaker alone, a free microphone, a tile in full screen, two of four positions
// taken before any picture), the notice dialog and the microphone's level with the test tone and
// with silence.
//
// The gallery reaches no meeting server: the window is the client's own class with the meeting's
// record given, it does not connect (but for the link down), and the user is member 42.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Common/Paths.h"
#include "Gallery.h"
#include "MeetingUser.h"
#include "SampleLesson.h"
#include "Platform/comctl/CommCtrl.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/Engine.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/User.h"
#include "Platform/user/Window.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/ScreenTools.h"
#include "Tessel/main/ClientWiring.h"
#include "Tessel/ui/meeting/InviteRecvView.h"
#include "Tessel/ui/meeting/InviteSendView.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "Tessel/ui/meeting/VoteView.h"

namespace {

using namespace MEET;
using htmlayout::dom::element;

const int kSelf = 42, kAnn = 7, kBo = 4, kEva = 11, kRaj = 12, kMia = 13;
const int kMeeting = 20481;


// The meeting window of the given record; it connects only when asked to.
class GalleryMeetView : public CMeetView {
 public:
  static MeetConnectInfo next;
  static bool connects;
  BOOL Init(int, int, const wchar_t*) {
    SetConnectInfo(next);
    return TRUE;
  }
  LRESULT OnCreatePage() override { return connects ? CMeetView::OnCreatePage() : 0; }
};
MeetConnectInfo GalleryMeetView::next;
bool GalleryMeetView::connects = false;

typedef htmlayout::CHTMLFrameT<GalleryMeetView, CMeetFramePolicy> GalleryMeetFrame;

GalleryMeetView& ViewOf(HWND frame) {
  return dynamic_cast<GalleryMeetFrame*>(htmlayout::CHTMLSkinBase::FromWindow(frame))->GetView();
}

void Deliver(HWND frame, MeetData& record, int sender, int extra = 0) {
  FillMeetHeader(sender, extra, kMeeting, &record);
  int answer = 0;
  Tessel* core = Tessel::Instance();
  core->PerformData(ViewOf(frame).m_hWnd, &record, &answer);
  // The change events the window posts need the core's queue, which the gallery has not: the
  // window is told of every change at once.
  UI::MeetChangedT<UI::UiData> changed;
  changed.chairman = changed.mode = changed.mic_count = changed.member_count = changed.mic_position =
      changed.speaker_count = true;
  core->PerformData(ViewOf(frame).m_hWnd, &changed, &answer);
  Gallery::Settle();
}

struct Seat {
  int id;
  int role;
  const wchar_t* name;
};

void Join(HWND frame, int chairman, int mode, const std::vector<Seat>& seats) {
  MemberJoinAckT<MeetData> ack;
  ack.chairman = chairman;
  ack.mic_count = 2;
  ack.meet_mode = mode;
  for (const Seat& seat : seats) {
    MeetMemberT<SmartData::IData> member;
    member.user_id = seat.id;
    member.role = static_cast<int16_t>(seat.role);
    member.mic_slot = -1;
    member.name = seat.name;
    ack.members.push_back(member);
  }
  Deliver(frame, ack, 0, kSelf);
}

void Change(HWND frame, int chairman, int mode, const std::vector<int>& holders) {
  MeetChangedT<MeetData> changed;
  changed.chairman = chairman;
  changed.mic_count = 2;
  changed.meet_mode = mode;
  changed.mic_holders = holders;
  Deliver(frame, changed, 0);
}

const std::vector<Seat>& Class() {
  static const std::vector<Seat> seats = {{kSelf, MeetRoles::kMember, L"Lin Wu"}, {kAnn, MeetRoles::kMaster, L"Ann Lee"},
                                          {kBo, MeetRoles::kAssistant, L"Bo Chen"}, {kEva, 1, L"Eva Martins"},
                                          {kRaj, 1, L"Raj Patel"}, {kMia, 1, L"Mia Novak"}};
  return seats;
}

HWND OpenMeeting(int kind, int role, bool connects = false) {
  Gallery::ActAsMember42();
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.meetKind = static_cast<uint32_t>(kind);
  info.role = static_cast<uint32_t>(role);
  info.meetName = kind == MeetRoles::kPrivate ? L"Ann Lee and Lin Wu" : L"Geometry 8B";
  GalleryMeetView::next = info;
  GalleryMeetView::connects = connects;
  HWND frame = GalleryMeetFrame::OpenFrame(nullptr, kMeeting, 0, nullptr, SW_SHOW);
  if (frame) Gallery::Settle();
  return frame;
}

// The window's end waits 100 ms for its leave to go out, on the clock: the machine's here.
Gallery::State Meeting(std::string name, std::function<HWND()> open) {
  return {std::move(name), [open](const Gallery::Shot& shot) {
            HWND window = open();
            if (!window) return false;
            Gallery::Settle();
            const bool taken = IsWindow(window) && shot(window);
            HWND owner = static_cast<HWND>(GetPropW(window, L"gallery.meeting"));
            Platform::SetClock(nullptr);
            if (IsWindow(window)) DestroyWindow(window);
            if (owner && IsWindow(owner)) DestroyWindow(owner);
            Platform::SetClock(&Gallery::Clock());
            Gallery::Settle();
            return taken;
          }};
}

// A side window of a meeting (`open` gets the meeting window); both go after the picture.
Gallery::State SideWindow(std::string name, std::function<HWND(HWND meeting)> open) {
  return Meeting(std::move(name), [open]() -> HWND {
    HWND meeting = OpenMeeting(5, MeetRoles::kMaster);
    if (!meeting) return nullptr;
    Gallery::AnswerForMeeting(kMeeting, meeting);
    HWND side = open(meeting);
    if (side) Gallery::Settle();
    if (side) SetPropW(side, L"gallery.meeting", meeting);
    return side;
  });
}

void ShowLesson(HWND frame, bool pictures) {
  UI::ClassInfoT<UI::UiData> info = Gallery::SampleLesson(kMeeting, pictures);
  int answer = 0;
  Tessel::Instance()->PerformData(ViewOf(frame).m_hWnd, &info, &answer);
  Gallery::Settle();
}

HWND Connecting() { return OpenMeeting(1, MeetRoles::kMaster); }

HWND ChairmanInClass() {
  HWND frame = OpenMeeting(1, MeetRoles::kMaster);
  if (!frame) return nullptr;
  GalleryMeetView& view = ViewOf(frame);
  view.SetNetState(4);
  std::vector<Seat> seats = Class();
  seats[0].role = MeetRoles::kMaster;
  seats[1].role = MeetRoles::kAssistant;
  Join(frame, kSelf, MeetRoles::kNone, seats);
  Change(frame, kSelf, MeetRoles::kDraw, {kEva});
  ApplyChairmanT<MeetData> apply;
  Deliver(frame, apply, kBo, kSelf);
  Gallery::Clock().Advance(42 * 60 * 1000 + 15 * 1000);
  Gallery::Settle();
  return frame;
}

// The chairman's class while the desktop is recorded, and with the recording marked paused.
HWND Recording(const wchar_t* state) {
  HWND frame = ChairmanInClass();
  if (!frame) return nullptr;
  ViewOf(frame).SetBodyAttribute("record", state);
  Gallery::Settle();
  return frame;
}

HWND WaitingForMicrophone() {
  HWND frame = OpenMeeting(5, MeetRoles::kMember);
  if (!frame) return nullptr;
  ViewOf(frame).SetNetState(4);
  Join(frame, kAnn, MeetRoles::kNone, Class());
  ShowLesson(frame, true);
  Change(frame, kAnn, MeetRoles::kNone, {kEva, kRaj, kSelf});
  return frame;
}

HWND PrivateMeeting() {
  HWND frame = OpenMeeting(MeetRoles::kPrivate, MeetRoles::kMember);
  if (!frame) return nullptr;
  ViewOf(frame).SetNetState(3);
  Join(frame, kSelf, MeetRoles::kNone, {{kSelf, 1, L"Lin Wu"}, {kAnn, 1, L"Ann Lee"}});
  Change(frame, kSelf, MeetRoles::kDraw, {kAnn});
  Gallery::Clock().Advance(7 * 60 * 1000 + 40 * 1000);
  Gallery::Settle();
  return frame;
}

// A meeting server that refuses: the window says so and shows the link down.
HWND LinkDown() {
  HWND frame = OpenMeeting(5, MeetRoles::kMember, true);
  if (frame) ShowLesson(frame, false);
  return frame;
}

// The start page by itself, as its element holds it.
HWND StartPage(bool pictures, int role) {
  Gallery::ActAsMember42();
  static CMeetClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.role = static_cast<uint32_t>(role);
  info.meetName = L"Geometry 8B";
  client.SetConnectInfo(info);
  static std::unique_ptr<CMeetPage_StartPage> page;
  page = std::make_unique<CMeetPage_StartPage>(client, 1);
  HWND window = page->Create(nullptr, RECT{0, 0, 760, 420}, nullptr, WS_POPUP | WS_VISIBLE);
  if (!window) return nullptr;
  Gallery::Settle();
  page->ShowClassInfo(Gallery::SampleLesson(kMeeting, pictures));
  return window;
}

const bool registered = Gallery::Register({"meeting", {
    Meeting("connecting", Connecting),
    Meeting("chairman-in-class", ChairmanInClass),
    Meeting("recording", [] { return Recording(L"start"); }),
    Meeting("recording-paused", [] { return Recording(L"pause"); }),
    Meeting("waiting-for-microphone", WaitingForMicrophone),
    Meeting("private", PrivateMeeting),
    Meeting("link-down", LinkDown),
}});

const bool startPage = Gallery::Register({"meeting-startpage", {
    Gallery::Shown("filled", [] { return StartPage(true, MeetRoles::kMaster); }),
    Gallery::Shown("no-pictures", [] { return StartPage(false, MeetRoles::kMaster); }),
    Gallery::Shown("member", [] { return StartPage(true, MeetRoles::kMember); }),
}});


// The class's member list and the speakers' video, as pages of the meeting window: the window is
// made as above and the picture is of the page's own window.
Gallery::State PageOf(std::string name, std::function<HWND()> open, std::function<HWND(GalleryMeetView&)> page) {
  return {std::move(name), [open, page](const Gallery::Shot& shot) {
            HWND frame = open();
            if (!frame) return false;
            const HWND window = page(ViewOf(frame));
            const bool taken = window && IsWindow(window) && shot(window);
            Platform::SetClock(nullptr);
            if (IsWindow(window) && !IsChild(frame, window)) DestroyWindow(window);
            if (IsWindow(frame)) DestroyWindow(frame);
            Platform::SetClock(&Gallery::Clock());
            Gallery::Settle();
            return taken;
          }};
}

const int kKim = 14, kTom = 15, kUma = 16, kVic = 17, kWen = 18, kZoe = 19;

// Twelve members: the teacher in the chair, an assistant, two speaking, one waiting, marks raised
// and one banned.
const std::vector<Seat>& BigClass() {
  static const std::vector<Seat> seats = {
      {kSelf, MeetRoles::kMember, L"Lin Wu"},      {kAnn, MeetRoles::kMaster, L"Ann Lee"},
      {kBo, MeetRoles::kAssistant, L"Bo Chen"},    {kEva, 1, L"Eva Martins"},
      {kRaj, 1, L"Raj Patel"},                     {kMia, 1, L"Mia Novak"},
      {kKim, 1, L"Kim Park"},                      {kTom, 1, L"Tom Berger"},
      {kUma, 1, L"Uma Rao"},                       {kVic, 1, L"Victor Hugo Almeida Santos"},
      {kWen, 1, L"Wen Li"},                        {kZoe, 1, L"Zoe Adams"}};
  return seats;
}

void Mark(HWND frame, int member, int code) {
  FeedBackT<MeetData> mark;
  mark.user_id = member;
  mark.code = code;
  Deliver(frame, mark, member, kAnn);
}

HWND MemberClass(int role) {
  HWND frame = OpenMeeting(5, role);
  if (!frame) return nullptr;
  GalleryMeetView& view = ViewOf(frame);
  view.SetNetState(4);
  std::vector<Seat> seats = BigClass();
  seats[0].role = role;
  Join(frame, kAnn, MeetRoles::kDraw, seats);
  Change(frame, kAnn, MeetRoles::kDraw, {kEva, kRaj, kMia});
  view.MemberTree().SetFeedbackSwitch(true);
  Mark(frame, kTom, 1);
  Mark(frame, kUma, 1);
  Mark(frame, kWen, 2);
  Mark(frame, kZoe, 3);
  view.Members().Find(kKim)->banTime = 3600;
  view.MemberTree().Rebuild(L"");
  Gallery::Settle();
  return frame;
}

HWND MemberList(GalleryMeetView& view) { return view.MemberTree().m_hWnd; }

HWND MembersFiltered(GalleryMeetView& view) {
  element root = view.MemberTree().GetRootElement();
  Gallery::SetValue(root, "TEXT_FILTER", L"Smith");
  view.MemberTree().Rebuild(L"Smith");
  Gallery::Settle();
  return view.MemberTree().m_hWnd;
}

// The member menu at Mia's row, as a right click opens it: the list with the menu's own window
// over it, as the screen shows them.
HWND MembersMenu(GalleryMeetView& view) {
  CMeetPage_MemberTree& page = view.MemberTree();
  const element row = page.GetRoot().find_first("option[member_id='%d']", kMia);
  Platform::HtmlDriver::Click(row);
  Platform::HtmlDriver::RightClick(row);
  // The driver's click has no pointer on the screen: the menu goes where the pointer would be.
  element menu = page.GetRootElement().find_first("#m-option");
  menu.hide_popup();
  menu.show_popup(row);
  Gallery::Settle();
  HWND frame = GetAncestor(page.m_hWnd, GA_ROOT);
  RECT area{};
  GetWindowRect(page.m_hWnd, &area);
  std::vector<HWND> windows{frame};
  for (HWND popup : Platform::Html::EngineOf(page.m_hWnd)->PopupWindows()) {
    RECT rect{};
    GetWindowRect(popup, &rect);
    area = RECT{std::min(area.left, rect.left), std::min(area.top, rect.top), std::max(area.right, rect.right),
                std::max(area.bottom, rect.bottom)};
    windows.push_back(popup);
  }
  return windows.size() > 1 ? Gallery::OpenScreenArea(area, windows) : nullptr;
}

HWND MembersSwitchOff(GalleryMeetView& view) {
  view.MemberTree().SetFeedbackSwitch(false);
  Gallery::Settle();
  return view.MemberTree().m_hWnd;
}

HWND MembersNotice(GalleryMeetView& view) {
  view.MemberTree().ShowNotice(L"Open your workbooks at page 12, please.");
  Gallery::Settle();
  return view.MemberTree().m_hWnd;
}

// A camera picture drawn for the gallery: a person before a coloured wall, frame `n` of a clip,
// as a decoder hands it on (bottom-up rows of 24-bit pixels).
std::vector<unsigned char> CameraFrame(int width, int height, double hue, int n) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(wall, 0, 0.55 + 0.4 * hue, 0.62, 0.85 - 0.4 * hue);
  cairo_pattern_add_color_stop_rgb(wall, 1, 0.30 + 0.3 * hue, 0.36, 0.55 - 0.3 * hue);
  cairo_set_source(cr, wall);
  cairo_paint(cr);
  cairo_pattern_destroy(wall);
  const double x = width / 2.0 + (n % 7 - 3) * 2;
  cairo_set_source_rgb(cr, 0.22, 0.25, 0.32);
  cairo_arc(cr, x, height * 1.08, width * 0.30, M_PI, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.93, 0.80, 0.68);
  cairo_arc(cr, x, height * 0.45, height * 0.20, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::vector<unsigned char> frame(static_cast<size_t>(rowBytes) * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* from = pixels + static_cast<size_t>(height - 1 - y) * stride;
    unsigned char* to = frame.data() + static_cast<size_t>(y) * rowBytes;
    for (int i = 0; i < width; ++i) {
      to[3 * i] = from[4 * i];
      to[3 * i + 1] = from[4 * i + 1];
      to[3 * i + 2] = from[4 * i + 2];
    }
  }
  cairo_surface_destroy(surface);
  return frame;
}

void Layout(HWND frame, int position, int layout) {
  UI::LayoutChangedT<UI::UiData> event;
  event.position = position;
  event.layout = layout;
  int answer = 0;
  Tessel::Instance()->PerformData(ViewOf(frame).m_hWnd, &event, &answer);
  Gallery::Settle();
}

// The teacher and `mics` speaker positions, each tile with the camera's pictures arriving; with
// fewer `holders` than microphones a position stays empty.
HWND Speakers(int layout, const std::vector<int>& holders, int mics = 4) {
  HWND frame = OpenMeeting(5, MeetRoles::kMember);
  if (!frame) return nullptr;
  ViewOf(frame).SetNetState(4);
  Join(frame, kAnn, MeetRoles::kDraw, BigClass());
  MeetChangedT<MeetData> changed;
  changed.chairman = kAnn;
  changed.mic_count = mics;
  changed.meet_mode = MeetRoles::kDraw;
  changed.mic_holders = holders;
  Deliver(frame, changed, 0);
  Layout(frame, layout == 1 ? 0 : 2, layout);
  return frame;
}

// The pictures go last: a tile without pictures for 5 s shows the placeholder again.
HWND WithFrames(GalleryMeetView& view) {
  int n = 0;
  for (const CMeetPage_MemberVideo::TilePtr& tile : view.MemberVideo().Tiles()) {
    if (!tile || tile->GetMember() == 0) continue;
    const std::vector<unsigned char> picture = CameraFrame(320, 240, (n % 5) / 4.0, n);
    tile->UserControl().OnVideoFrame(picture.data(), static_cast<int>(picture.size()), 320, 240, 24);
    ++n;
  }
  return view.MemberVideo().m_hWnd;
}

HWND FullScreenTile(GalleryMeetView& view) {
  WithFrames(view);
  const CMeetPage_MemberVideo::TilePtr tile = view.MemberVideo().Tiles().at(1);
  tile->ToggleFullScreen();
  WithFrames(view);
  return tile->m_hWnd;
}

const bool members = Gallery::Register({"meeting-members", {
    PageOf("class", [] { return MemberClass(MeetRoles::kMaster); }, MemberList),
    PageOf("member", [] { return MemberClass(MeetRoles::kMember); }, MemberList),
    PageOf("filtered-to-none", [] { return MemberClass(MeetRoles::kMember); }, MembersFiltered),
    PageOf("menu-staff", [] { return MemberClass(MeetRoles::kMaster); }, MembersMenu),
    PageOf("menu-member", [] { return MemberClass(MeetRoles::kMember); }, MembersMenu),
    PageOf("switch-off", [] { return MemberClass(MeetRoles::kMember); }, MembersSwitchOff),
    PageOf("notice", [] { return MemberClass(MeetRoles::kMember); }, MembersNotice),
}});

const bool video = Gallery::Register({"meeting-video", {
    PageOf("speakers", [] { return Speakers(1, {kEva, kRaj, kMia, kSelf}); }, WithFrames),
    PageOf("single", [] { return Speakers(2, {kEva, kRaj, kMia, kSelf}); }, WithFrames),
    PageOf("empty-position", [] { return Speakers(1, {kEva, kRaj, kMia}); }, WithFrames),
    PageOf("fullscreen", [] { return Speakers(1, {kEva, kRaj, kMia, kSelf}); }, FullScreenTile),
    // Four positions with only the teacher and the own user in them, before any camera picture:
    // the placeholders in cells wider than their pictures.
    PageOf("two-of-four", [] { return Speakers(1, {kSelf}, 3); },
           [](GalleryMeetView& view) { return view.MemberVideo().m_hWnd; }),
}});

// The camera page in camera mode: the teacher's camera at the size the teacher chose, as a
// member and as the teacher sees it; and the page by itself outside camera mode.
HWND CameraClass(int chairman) {
  const bool teacher = chairman == kSelf;
  HWND frame = OpenMeeting(5, teacher ? MeetRoles::kMaster : MeetRoles::kMember);
  if (!frame) return nullptr;
  GalleryMeetView& view = ViewOf(frame);
  view.SetNetState(4);
  std::vector<Seat> seats = Class();
  if (teacher) std::swap(seats[0].role, seats[1].role);
  Join(frame, chairman, MeetRoles::kCamera, seats);
  Change(frame, chairman, MeetRoles::kCamera, {kEva});
  if (teacher) {
    view.CameraShare().SetVideoSize(640);
  } else {
    CameraChangedT<MeetData> size;
    size.value = 640;
    Deliver(frame, size, chairman);
  }
  Gallery::Settle();
  return frame;
}

HWND CameraShown(GalleryMeetView& view) {
  CMeetCtrl_MemberCtrl2& tile = view.CameraShare().Tile();
  const std::vector<unsigned char> picture = CameraFrame(640, 480, 0.3, 0);
  tile.UserControl().OnVideoFrame(picture.data(), static_cast<int>(picture.size()), 640, 480, 24);
  Gallery::Settle();
  return view.CameraShare().m_hWnd;
}

HWND CameraOutsideItsMode() {
  Gallery::ActAsMember42();
  static CMeetClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.role = MeetRoles::kMember;
  info.meetMode = MeetRoles::kDraw;
  client.SetConnectInfo(info);
  static std::unique_ptr<CMeetPage_CameraShare> page;
  page = std::make_unique<CMeetPage_CameraShare>(client);
  HWND window = page->Create(nullptr, RECT{0, 0, 640, 420}, nullptr, WS_POPUP | WS_VISIBLE);
  if (window) Gallery::Settle();
  return window;
}

const bool camera = Gallery::Register({"meeting-camera", {
    PageOf("teacher-at-640", [] { return CameraClass(kAnn); }, CameraShown),
    PageOf("teacher-view", [] { return CameraClass(kSelf); }, CameraShown),
    Gallery::Shown("outside-camera-mode", CameraOutsideItsMode),
}});

// The screen page: before a share as the teacher and as a member, the teacher sharing an
// application window, a member watching the teacher's desktop (the cast's pictures stand in a
// window of the gallery's in the canvas), and the same with auto-size off.
HWND ScreenClass(int chairman) {
  RegisterScreenTools();
  const bool teacher = chairman == kSelf;
  HWND frame = OpenMeeting(5, teacher ? MeetRoles::kMaster : MeetRoles::kMember);
  if (!frame) return nullptr;
  ViewOf(frame).SetNetState(4);
  std::vector<Seat> seats = Class();
  if (teacher) std::swap(seats[0].role, seats[1].role);
  Join(frame, chairman, MeetRoles::kDesktop, seats);
  Change(frame, chairman, MeetRoles::kDesktop, {kEva});
  return frame;
}

// What a cast shows: a lesson's worksheet in a window of its own, or the teacher's desktop with
// that window on it.
LRESULT CALLBACK SampleScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  cairo_t* cr = Platform::PaintContext();
  if (!cr) return 0;
  RECT client{};
  GetClientRect(window, &client);
  // The canvas keeps the style of a window it holds in the window's user data.
  const bool desktop = GetPropW(window, L"gallery.desktop") != nullptr;
  double x = 0, y = 0, w = client.right, h = client.bottom;
  if (desktop) {
    cairo_set_source_rgb(cr, 0x23 / 255.0, 0x46 / 255.0, 0x6f / 255.0);
    cairo_paint(cr);
    x = w * 0.12, y = h * 0.1, w *= 0.76, h *= 0.78;
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0x25 / 255.0, 0x63 / 255.0, 0xc9 / 255.0);
  cairo_rectangle(cr, x, y, w, 26);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.82, 0.85, 0.89);
  for (int line = 0; line < 6; ++line) {
    cairo_rectangle(cr, x + 24, y + 50 + line * 22, w * (line % 3 == 2 ? 0.3 : 0.42), 9);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.10, 0.55, 0.30);
  cairo_set_line_width(cr, 4);
  cairo_move_to(cr, x + w * 0.58, y + h * 0.78);
  cairo_line_to(cr, x + w * 0.92, y + h * 0.78);
  cairo_line_to(cr, x + w * 0.70, y + h * 0.28);
  cairo_close_path(cr);
  cairo_stroke(cr);
  return 0;
}

HWND SampleScreen(bool desktop) {
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &SampleScreenProc;
    type.lpszClassName = L"GallerySampleScreen";
    return RegisterClassExW(&type) != 0;
  }();
  if (!registered) return nullptr;
  HWND window = CreateWindowExW(0, L"GallerySampleScreen", L"Worksheet", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr,
                                nullptr, nullptr, nullptr);
  if (window && desktop) SetPropW(window, L"gallery.desktop", window);
  return window;
}

HWND ScreenIdle(GalleryMeetView& view) { return view.ScreenShare().m_hWnd; }

HWND ScreenShowing(GalleryMeetView& view, bool desktop) {
  CMeetPage_ScreenShare& page = view.ScreenShare();
  HWND sample = SampleScreen(desktop);
  if (!sample || !GetScreenTools().attachToCanvas(page.Canvas(), sample)) return nullptr;
  page.SetBodyAttribute("share", L"start");
  Gallery::Settle();
  return page.m_hWnd;
}

HWND ScreenAutosizeOff(GalleryMeetView& view) {
  HWND page = ScreenShowing(view, true);
  view.ScreenShare().SetAutosize(false);
  Gallery::Settle();
  return page;
}

const bool screen = Gallery::Register({"meeting-screen", {
    PageOf("idle-teacher", [] { return ScreenClass(kSelf); }, ScreenIdle),
    PageOf("idle-member", [] { return ScreenClass(kAnn); }, ScreenIdle),
    PageOf("presenting", [] { return ScreenClass(kSelf); }, [](GalleryMeetView& view) { return ScreenShowing(view, false); }),
    PageOf("watching", [] { return ScreenClass(kAnn); }, [](GalleryMeetView& view) { return ScreenShowing(view, true); }),
    PageOf("autosize-off", [] { return ScreenClass(kAnn); }, ScreenAutosizeOff),
}});

// The microphone's level page as the meeting window shows it, recording the generated tone or
// silence: the clock moves on until a recorded block was drawn.
HWND WaveLevels(GalleryMeetView& view) {
  CMeetPage_Wave& page = view.Wave();
  // The capture's thread records on its own time: a few real milliseconds between the seconds.
  for (int i = 0; i < 200 && page.Graph().GetValues(CMeetPage_Wave::kLineId).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Gallery::Settle();
  }
  Platform::SetWaveInSources({});
  return page.m_hWnd;
}

Gallery::State WaveState(std::string name, Platform::GeneratedSignal signal) {
  return PageOf(std::move(name), [signal] {
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(signal)});
    return OpenMeeting(5, MeetRoles::kMember);
  }, WaveLevels);
}

const bool wave = Gallery::Register({"meeting-wave", {
    WaveState("tone", Platform::GeneratedSignal::Tone),
    WaveState("silence", Platform::GeneratedSignal::Silence),
}});

const bool notice = Gallery::Register({"meeting-notice", {
    Gallery::Modal("dialog", L"Class notice", [] {
      htmlayout::CHTMLDialog dialog(nullptr);
      htmlayout::named_values values;
      dialog.DoModal(std::wstring(L"dlgnotification.htm"), values);
    }),
}});

// The chairman's vote: three options written; the same vote after four answers of three members.
template <class View>
View& SideView(HWND frame) {
  return dynamic_cast<typename View::Frame*>(htmlayout::CHTMLSkinBase::FromWindow(frame))->GetView();
}

HWND ComposedVote(HWND meeting) {
  Join(meeting, kSelf, MeetRoles::kNone, Class());
  HWND frame = CMeetView_Vote::ShowFrame(meeting, kMeeting, &ViewOf(meeting), nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CMeetView_Vote& view = SideView<CMeetView_Vote>(frame);
  Platform::HtmlDriver::Click(view.GetRootElement().find_first("#BTN_APPEND"));
  Gallery::Settle();
  htmlayout::dom::element root = view.GetRootElement();
  root.find_first("textarea[name='CTRL_SUBJECT']").set_value(json::value(L"Which proof do we work through first?"));
  const wchar_t* options[] = {L"Euclid's parallel lines", L"Tearing off the corners", L"Walking around the triangle"};
  for (int n = 1; n <= 3; ++n) root.find_first("input[name='%d']", n).set_value(json::value(options[n - 1]));
  return frame;
}

HWND CountedVote(HWND meeting) {
  HWND frame = ComposedVote(meeting);
  if (!frame) return nullptr;
  CMeetView_Vote& view = SideView<CMeetView_Vote>(frame);
  {
    Platform::ScopedDialogHook yes([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
    Platform::HtmlDriver::Click(view.GetRootElement().find_first("#BTN_SEND"));
    Gallery::Settle();
  }
  const std::vector<std::pair<int, std::vector<int>>> answers = {{kAnn, {1}}, {kEva, {1}}, {kRaj, {1, 3}}};
  for (const auto& answer : answers) {
    CMeetView_Vote::AnswerMessage ret;
    ret.voter = answer.first;
    ret.vote = kMeeting;
    for (int number : answer.second) {
      MeetVoteItemT<SmartData::IData> item;
      item.item = number;
      item.selected = true;
      ret.items.push_back(item);
    }
    FillMeetHeader(answer.first, kSelf, kMeeting, &ret);
    int handled = 0;
    Tessel::Instance()->PerformData(view.m_hWnd, &ret, &handled);
  }
  return frame;
}

HWND AnsweringVote(HWND meeting) {
  Join(meeting, kAnn, MeetRoles::kNone, Class());
  HWND frame = CMeetView_VoteRecv::ShowFrame(meeting, kMeeting, &ViewOf(meeting), nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CMeetView_VoteRecv::VoteMessage vote;
  vote.creator = kAnn;
  vote.vote = kMeeting;
  vote.title = L"Which proof do we work through first?";
  const wchar_t* options[] = {L"Euclid's parallel lines", L"Tearing off the corners", L"Walking around the triangle"};
  for (int n = 1; n <= 3; ++n) {
    MeetVoteItemT<SmartData::IData> item;
    item.item = n;
    item.text = options[n - 1];
    vote.items.push_back(item);
  }
  FillMeetHeader(kAnn, 0, kMeeting, &vote);
  CMeetView_VoteRecv& view = SideView<CMeetView_VoteRecv>(frame);
  int handled = 0;
  Tessel::Instance()->PerformData(view.m_hWnd, &vote, &handled);
  Gallery::Settle();
  Platform::HtmlDriver::Click(view.GetRootElement().find_first("button[name='2']"));
  return frame;
}

const bool votes = Gallery::Register({"vote", {
    SideWindow("three-options", ComposedVote),
    SideWindow("four-answers", CountedVote),
}});

const bool voteAnswer = Gallery::Register({"vote-answer", {
    SideWindow("answering", AnsweringVote),
}});

// The invitation window over the class: the user's friends in the database, some online on a
// computer, one in a category whose friends are all offline.
bool StoreClassmates() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    const struct {
      int id;
      const wchar_t* name;
      const wchar_t* email;
      const wchar_t* category;
      bool online;
      int16_t status;
    } friends[] = {{9101, L"Noor Haddad", L"noor", L"", true, 0},       {9102, L"Tom Becker", L"tom", L"", true, 1},
                   {9103, L"Sara Lindqvist", L"sara", L"", true, 0},   {9104, L"Yuki Sato", L"yuki", L"", true, 2},
                   {9105, L"Leo Moreau", L"leo", L"", false, 0},       {9106, L"Ines Costa", L"ines", L"Parents", false, 0}};
    for (const auto& f : friends) {
      DB::tFriend row;
      row.friend_id = f.id;
      row.email = std::wstring(f.email) + L"@school.example";
      row.fullname = f.name;
      row.cataname = f.category;
      row.online = f.online;
      row.status = f.status;
      row.device = 1;
      row.login_time = 46083.3 + f.id % 7 * 0.7;
      CommonMgr::Instance()->funcDB_AppendFriend(row);
    }
    return true;
  }();
  return stored;
}

HWND InviteWindow(HWND meeting, bool filled) {
  if (!StoreClassmates()) return nullptr;
  HWND frame = CMeetView_InviteSend::ShowFrame(meeting, kMeeting, &ViewOf(meeting), nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CMeetView_InviteSend& view = SideView<CMeetView_InviteSend>(frame);
  if (!filled) {
    for (htmlayout::dom::element option : view.GetRootElement().find_all("select[id='CTRL_CATAINDEX'] option")) {
      if (option.attribute("name") == L"Parents") Platform::HtmlDriver::ChooseOption(option);
    }
    Gallery::Settle();
    return frame;
  }
  NVListCtrl& list = view.ListOf(CMeetView_InviteSend::kFriends);
  for (int row : {0, 2}) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  SetFocus(list.m_hWnd);
  return frame;
}

const bool inviting = Gallery::Register({"meeting-invite", {
    SideWindow("filled", [](HWND meeting) { return InviteWindow(meeting, true); }),
    SideWindow("nothing-to-invite", [](HWND meeting) { return InviteWindow(meeting, false); }),
}});

// The questions page by itself, on a meeting client that hands the page what it sends, as the
// meeting window does: empty; three questions of the class with their favourers; and the user's
// own three asked, a fourth refused and its text kept in the input.
class QuestionsClient : public CMeetClient {
 public:
  HWND GetNotifyWindow() override { return page ? page->m_hWnd : nullptr; }
  CMeetPage_Question* page = nullptr;
};

MeetMember2T<SmartData::IData> Asker(int id, const wchar_t* name) {
  MeetMember2T<SmartData::IData> member;
  member.user_id = id;
  member.name = name;
  return member;
}

void Ask(CMeetPage_Question& page, const wchar_t* text) {
  htmlayout::dom::element root = page.GetRootElement();
  Platform::HtmlDriver::TypeText(root.find_first("#CTRL_MESSAGE"), text);
  Platform::HtmlDriver::Click(root.find_first("#BTN_SEND"));
  Gallery::Settle();
}

HWND QuestionsPage(int state) {
  Gallery::ActAsMember42();
  static QuestionsClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.chairmanId = kAnn;
  client.SetConnectInfo(info);
  static std::unique_ptr<CMeetPage_Question> page;
  page = std::make_unique<CMeetPage_Question>(client);
  client.page = page.get();
  HWND window = page->Create(nullptr, RECT{0, 0, 320, 460}, nullptr, WS_POPUP | WS_VISIBLE);
  if (!window) return nullptr;
  Gallery::Settle();
  if (state == 1) {
    const struct {
      const wchar_t* uuid;
      int asker;
      const wchar_t* name;
      const wchar_t* text;
      std::vector<MeetMember2T<SmartData::IData>> favourers;
    } questions[] = {
        {L"0F8FAD5B-D9CB-469F-A165-70867728950E", kBo, L"Bo Chen", L"Why do the angles add up to exactly 180 degrees?",
         {Asker(kEva, L"Eva Martins"), Asker(kRaj, L"Raj Patel")}},
        {L"7C9E6679-7425-40DE-944B-E07FC1F90AE7", kEva, L"Eva Martins",
         L"Does it still hold for a triangle drawn on a ball, like the countries on a globe?", {Asker(kMia, L"Mia Novak")}},
        {L"A3BB189E-8BF9-3888-9912-ACE4E6543002", kRaj, L"Raj Patel", L"Can a triangle have two right angles?", {}},
    };
    double stamp = 46083.40625;
    for (const auto& q : questions) {
      MeetQuestionT<MeetData> record;
      record.question = q.uuid;
      record.asker = q.asker;
      record.text = q.text;
      record.stamp = stamp += 0.0015;
      record.members.push_back(Asker(q.asker, q.name));
      FillMeetHeader(q.asker, 0, kMeeting, &record);
      int handled = 0;
      Tessel::Instance()->PerformData(window, &record, &handled);
      for (const auto& favourer : q.favourers) {
        AppendTagT<MeetData> favour;
        favour.question = q.uuid;
        favour.member = favourer;
        FillMeetHeader(favourer.user_id, 0, kMeeting, &favour);
        Tessel::Instance()->PerformData(window, &favour, &handled);
      }
    }
  } else if (state == 2) {
    Platform::ScopedDialogHook yes([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
    for (const wchar_t* text : {L"Is a square also a rhombus?", L"What is the sum for a pentagon?",
                                L"Why is the exterior angle the sum of the two far angles?"})
      Ask(*page, text);
    Ask(*page, L"And for a hexagon?");
  }
  Gallery::Settle();
  return window;
}

const bool questions = Gallery::Register({"meeting-questions", {
    Gallery::Shown("empty", [] { return QuestionsPage(0); }),
    Gallery::Shown("three-with-favourers", [] { return QuestionsPage(1); }),
    Gallery::Shown("fourth-refused", [] { return QuestionsPage(2); }),
}});

// An invitation received: to a class by its name, and one of another type, which says nothing.
HWND InvitationReceived(int type) {
  HWND frame = CInviteRecvFrame::OpenFrame(nullptr, kMeeting, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CMeetView_InviteRecv& view = dynamic_cast<CInviteRecvFrame*>(htmlayout::CHTMLSkinBase::FromWindow(frame))->GetView();
  CMeetView_InviteRecv::InviteRecord invite;
  invite.sender = kAnn;
  invite.type = type;
  invite.id = kMeeting;
  invite.svrid = 3;
  invite.meeting_text = L"Geometry 8B: angles of a triangle";
  int handled = 0;
  Tessel::Instance()->PerformData(view.m_hWnd, &invite, &handled);
  return frame;
}

const bool invitation = Gallery::Register({"meeting-invitation", {
    Gallery::Shown("with-text", [] { return InvitationReceived(0); }),
    Gallery::Shown("without-text", [] { return InvitationReceived(1); }),
}});

}  // namespace
