// The meeting window on sample meetings, as the meeting server's records leave it: connecting,
// the chairman in class with the clock running, a member waiting for a microphone, a private
// meeting, and the link down after a refused connect. And its start page filled from the class
// information, with and without pictures, with the teacher's and the member's button.
//
// The gallery reaches no meeting server: the window is the client's own class with the meeting's
// record given, it does not connect (but for the link down), and the user is member 42.
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"
#include "Tessel/ui/meeting/MeetRoles.h"
#include "Tessel/ui/meeting/MeetView.h"

namespace {

using namespace MEET;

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
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  return dynamic_cast<GalleryMeetFrame*>(object)->GetView();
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
            Platform::SetClock(nullptr);
            if (IsWindow(window)) DestroyWindow(window);
            Platform::SetClock(&Gallery::Clock());
            Gallery::Settle();
            return taken;
          }};
}

// A picture of the lesson drawn for the gallery, saved where the class-information task keeps
// its copies.
std::wstring DrawPicture(const wchar_t* name, int width, int height, bool face) {
  const std::wstring folder = CMeetClient::CacheFolderOf(kMeeting) + L"pictures/";
  CreateFolderPath(folder.c_str());
  const std::wstring path = folder + name + L".png";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, width, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, face ? 0.85 : 0.96, face ? 0.78 : 0.72, face ? 0.70 : 0.30);
  cairo_pattern_add_color_stop_rgb(sky, 1, face ? 0.55 : 0.86, face ? 0.62 : 0.33, face ? 0.72 : 0.22);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  if (face) {
    cairo_set_source_rgb(cr, 0.96, 0.88, 0.80);
    cairo_arc(cr, width / 2.0, height * 0.42, width * 0.22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.32, 0.45);
    cairo_arc(cr, width / 2.0, height * 1.05, width * 0.42, M_PI, 2 * M_PI);
    cairo_fill(cr);
  } else {
    // A triangle with its angles marked, the lesson's subject.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, width * 0.2, height * 0.8);
    cairo_line_to(cr, width * 0.8, height * 0.8);
    cairo_line_to(cr, width * 0.45, height * 0.2);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, width * 0.2, height * 0.8, 22, -M_PI / 3, 0);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, Platform::WideToUtf8(path).c_str());
  cairo_surface_destroy(surface);
  return path;
}

UI::ClassInfoT<UI::UiData> Lesson(bool pictures) {
  UI::ClassInfoT<UI::UiData> info;
  info.meet_id = kMeeting;
  info.class_title = L"Angles of a triangle";
  info.class_descp =
      L"Why the angles of every triangle add up to 180 degrees: we measure, fold and prove it together, then "
      L"solve ten problems in pairs.";
  info.start_time = L"2026-03-02T09:30:00";
  info.duration = 45;
  info.bigcoursetypename = L"Mathematics";
  info.smallcoursetypename = L"Geometry";
  info.teacher_name = L"Ann Lee";
  if (pictures) {
    info.lesson_cover = DrawPicture(L"cover", 320, 180, false);
    info.teacher_picture = DrawPicture(L"teacher", 96, 96, true);
  }
  return info;
}

void ShowLesson(HWND frame, bool pictures) {
  UI::ClassInfoT<UI::UiData> info = Lesson(pictures);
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
  page->ShowClassInfo(Lesson(pictures));
  return window;
}

const bool registered = Gallery::Register({"meeting", {
    Meeting("connecting", Connecting),
    Meeting("chairman-in-class", ChairmanInClass),
    Meeting("waiting-for-microphone", WaitingForMicrophone),
    Meeting("private", PrivateMeeting),
    Meeting("link-down", LinkDown),
}});

const bool startPage = Gallery::Register({"meeting-startpage", {
    Gallery::Shown("filled", [] { return StartPage(true, MeetRoles::kMaster); }),
    Gallery::Shown("no-pictures", [] { return StartPage(false, MeetRoles::kMaster); }),
    Gallery::Shown("member", [] { return StartPage(true, MeetRoles::kMember); }),
}});

}  // namespace
