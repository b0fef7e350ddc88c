// Two people in one class on the desktop: the real client programs of the chairman "ann" and the
// member "bob" join a class of the directory test server, held at the meeting test server, from
// the meeting-number dialog, driven only through the X server. Bob's microphone is the generated
// tone; everything Ann's program plays goes into a WAV file, where the test looks for that tone.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesktopFixture.h"
#include "Platform/media/ToneSpectrum.h"
#include "XDesktop.h"
#include "support/TestSupport.h"

namespace {

using Desktop::Box;
using Desktop::kEndMs;
using Desktop::kLineMs;
using Desktop::Program;
using Desktop::Screen;

const int kAnn = 10001, kBob = 10002;
const double kToneHz = 440;  // the generated microphone's tone

// What a WAV file of 16-bit samples holds so far: its first channel.
struct PlayedFile {
  int rate = 0;
  std::vector<int16_t> samples;
};

uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The file as the sink writes it: a 44-byte header, then the samples.
PlayedFile ReadPlayed(const std::string& path) {
  PlayedFile played;
  const std::string bytes = TestEnv::ReadFile(path);
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0) return played;
  const uint32_t channels = LittleEndian(bytes, 22, 2), bits = LittleEndian(bytes, 34, 2);
  if (channels == 0 || bits != 16) return played;
  played.rate = static_cast<int>(LittleEndian(bytes, 24, 4));
  const size_t frames = (bytes.size() - 44) / (2 * channels);
  played.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    played.samples[i] = static_cast<int16_t>(LittleEndian(bytes, 44 + i * 2 * channels, 2));
  }
  return played;
}

// How strong the tone is in the fifth of a second that ends `end` samples in (0 for less sound).
double ToneAt(const PlayedFile& played, size_t end) {
  const size_t window = static_cast<size_t>(played.rate / 5);
  if (played.rate <= 0 || end < window || end > played.samples.size()) return 0;
  return MediaTest::Magnitude(played.samples, end - window, window, played.rate, kToneHz);
}

// The strongest frequency of that fifth of a second, 0 Hz for silence.
int StrongestAt(const PlayedFile& played, size_t end) {
  const size_t window = static_cast<size_t>(played.rate / 5);
  if (played.rate <= 0 || end < window || end > played.samples.size()) return 0;
  const MediaTest::Peak peak = MediaTest::Strongest(played.samples, end - window, window, played.rate, 100, 2000, 10);
  return peak.magnitude > 100 ? static_cast<int>(peak.hz) : 0;
}

class ClassroomRoad : public Desktop::RoadFixture {
 protected:
  // The meeting test server; the directory holds one class of it, Ann its master, Bob a member.
  void StartClass() {
    meeting_ = std::make_unique<Program>(
        std::vector<std::string>{TestEnv::TestBinDir() + "/servers/meeting/MeetingServer"}, std::vector<std::string>{},
        false);
    const std::string mcu = Desktop::Field(meeting_->LineWith("mcu ", kLineMs), "netwire ");
    const std::string audio = Desktop::Field(meeting_->LineWith("audio ", kLineMs), "netwire ");
    const std::string video = Desktop::Field(meeting_->LineWith("video ", kLineMs), "netwire ");
    ASSERT_FALSE(mcu.empty() || audio.empty() || video.empty()) << "the meeting server's addresses";
    StartServers({"--meeting", "5," + std::to_string(kAnn) + "," + std::to_string(kBob) + "," + mcu + "," + audio +
                                   "," + video + ",Geometry 8B"});
    const std::string line = directory_->LineWith("meeting ", kLineMs);
    ASSERT_FALSE(line.empty()) << "the directory's class";
    meetingId_ = line.substr(line.find("meeting ") + 8);
  }

  // The main window's "Meetings" button, "Join a meeting...", the number typed and "Join" clicked;
  // the meeting window lists the person.
  void Join(pid_t pid, int self) {
    ASSERT_TRUE(screen_->ClickOn(pid, "#BTN_MEETINGS"));
    ASSERT_TRUE(screen_->ClickOn(pid, "#MENUITEM_JOINCONF")) << "the menu offers to join";
    ASSERT_TRUE(screen_->ClickOn(pid, "#MEETID")) << "the meeting-number dialog";
    Screen::Type(meetingId_);
    ASSERT_TRUE(screen_->ClickOn(pid, "#OK"));
    Box box;
    ASSERT_TRUE(screen_->AwaitShown(pid, Row(self), &box)) << "the meeting window lists " << self;
  }

  static std::string Row(int member) { return "option[member_id='" + std::to_string(member) + "']"; }

  std::unique_ptr<Program> meeting_;
  std::string meetingId_;
};

TEST_F(ClassroomRoad, TheMemberIsHeardOnlyAfterTheChairmanHandsTheMicrophoneAndAsksTheClass) {
  ASSERT_NO_FATAL_FAILURE(StartClass());
  const std::string played = work_ + "/ann-played.wav";
  const std::string meetings = "<item key=\"enablemeetentry\" value=\"1\" />";

  // 1. Both log in; the class's sound is Bob's microphone, Ann's program plays into a file.
  std::unique_ptr<Program> ann =
      StartClient("ann", {"TESSEL_WAVEIN=silence", "TESSEL_WAVEOUT=file:" + played}, meetings);
  LogIn(ann->Pid(), "ann", "Ann Lee");
  std::unique_ptr<Program> bob = StartClient("bob", {"TESSEL_WAVEIN=tone", "TESSEL_WAVEOUT=null"}, meetings);
  LogIn(bob->Pid(), "bob", "Bob Ray");

  // 2. Each joins from the meeting-number dialog; Ann takes the chair.
  ASSERT_NO_FATAL_FAILURE(Join(ann->Pid(), kAnn));
  Snap("class-1-ann-joined");
  ASSERT_NO_FATAL_FAILURE(Join(bob->Pid(), kBob));
  Box box;
  ASSERT_TRUE(screen_->AwaitShown(ann->Pid(), Row(kBob), &box)) << "Ann's list shows Bob";
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#BTN_START"));
  ASSERT_TRUE(screen_->AwaitShown(bob->Pid(), Row(kAnn) + "[status='3']", &box)) << "Bob's list shows Ann in the chair";
  Snap("class-2-both-in-class");

  // 3. Without a microphone Bob's tone does not reach Ann: what she played so far holds none.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const PlayedFile before = ReadPlayed(played);
  for (size_t end = before.rate / 5; before.rate > 0 && end <= before.samples.size(); end += before.rate / 5) {
    ASSERT_LT(ToneAt(before, end), 100) << "the tone at sample " << end << " of Ann's sound, before the grant";
  }

  // 4. Ann hands Bob the microphone with the camera button of his row; her program plays his tone.
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#camera_" + std::to_string(kBob)));
  EXPECT_TRUE(screen_->AwaitShown(ann->Pid(), Row(kBob) + "[status='2']", &box)) << "Bob holds a microphone";
  int heard = 0;
  for (int i = 0; i < 300 && !(heard >= kToneHz - 10 && heard <= kToneHz + 10); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const PlayedFile after = ReadPlayed(played);
    // Only sound played after the grant counts.
    if (after.samples.size() >= before.samples.size() + after.rate / 5) heard = StrongestAt(after, after.samples.size());
  }
  EXPECT_NEAR(heard, kToneHz, 10) << "the strongest sound Ann's program played after the grant";
  Snap("class-3-bob-speaks");

  // 5. Bob types a question on his questions page; Ann's page shows it.
  const std::string question = "May I show my answer on the whiteboard?";
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#TAB_QUESTION"));
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#CTRL_MESSAGE")) << "Bob's questions page";
  Screen::Type(question);
  ASSERT_TRUE(screen_->ClickOn(bob->Pid(), "#BTN_SEND"));
  Snap("class-4-bob-confirms");
  EXPECT_EQ(std::system((TestEnv::SourceDir() + "/tests/support/press-message-box Return").c_str()), 0)
      << "the question is sent after a confirmation";
  EXPECT_TRUE(screen_->AwaitText(bob->Pid(), "#CTRL_QUESTIONS", question)) << "Bob's page lists his question";
  ASSERT_TRUE(screen_->ClickOn(ann->Pid(), "#TAB_QUESTION"));
  EXPECT_TRUE(screen_->AwaitText(ann->Pid(), "#CTRL_QUESTIONS", question)) << "Ann's page shows Bob's question";
  Snap("class-5-bob-asked");

  ann->Stop(SIGTERM, kEndMs);
  bob->Stop(SIGTERM, kEndMs);
}

}  // namespace
