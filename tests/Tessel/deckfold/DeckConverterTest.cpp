#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../../Platform/office/OfficeMaterial.h"
#include "../../Platform/office/ReceiverProbe.h"
#include "../../Platform/office/StandInOffice.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/ole/Automation.h"
#include "RecordingApplication.h"
#include "Tessel/deckfold/ConvertDeck.h"
#include "Tessel/deckfold/deckfold.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::string Program() { return TestEnv::BinDir() + "/deckfold"; }

std::string Deck(const std::string& name) {
  const std::string path = TestEnv::Root() + "/decks/" + name;
  TestEnv::WriteFile(path, std::string("PK\x03\x04", 4) + "slides");
  return path;
}

// The program run in `folder` to its end, this thread's receiver served meanwhile; its exit code.
DWORD RunProgram(const std::vector<std::wstring>& arguments, const std::string& folder) {
  Platform::ProcessOptions options;
  options.currentDirectory = W(folder);
  HANDLE process = Platform::StartProcess(W(Program()), arguments, options);
  if (!process) return 99;
  PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
  DWORD code = 99;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

// A conversion in this process, waited for.
void Convert(const std::string& source, const std::string& target) {
  HANDLE thread = StartConversion(W(source), W(target), false);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }));
  CloseHandle(thread);
}

std::string Received(const ReceivedCopy& copy) { return copy.bytes.substr(0, copy.bytes.find('\0')); }

TEST(DeckConverter, TheProgramConvertsADeckToTheOlderFormatAndNotifiesOnce) {
  SKIP_WITHOUT_OFFICE();
  ASSERT_FALSE(OfficeMaterial::Deck().empty());
  const std::string folder = TestEnv::Root() + "/converted";
  TestEnv::WriteFile(folder + "/.keep", "");
  ReceiverProbe receiver;
  const std::string target = "lesson-converted.ppt";  // 20 characters
  EXPECT_EQ(RunProgram({W(OfficeMaterial::Deck()), W(target)}, folder), 0u);
  ASSERT_EQ(receiver.Received().size(), 1u);
  EXPECT_EQ(receiver.Received()[0].dwData, 0u);
  EXPECT_EQ(receiver.Received()[0].cbData, 21u);
  EXPECT_EQ(receiver.Received()[0].bytes, target + '\0');
  const std::string written = TestEnv::ReadFile(folder + "/" + target);
  EXPECT_EQ(written.compare(0, 4, "\xD0\xCF\x11\xE0"), 0);  // the older format's compound file
  EXPECT_EQ(OfficeMaterial::SlideCount(folder + "/" + target), 2);
}

TEST(DeckConverter, WhatCannotBeConvertedEndsTheProgramWithNothingHandedOver) {
  const std::string folder = TestEnv::Root() + "/unconverted";
  const std::string text = folder + "/notes.pptx";
  TestEnv::WriteFile(text, "only words, no deck");
  ReceiverProbe receiver;
  // A source that does not exist, and one the application cannot open.
  for (const std::string& source : {folder + "/missing.pptx", text}) {
    EXPECT_EQ(RunProgram({W(source), L"out.ppt"}, folder), 0u) << source;
    EXPECT_FALSE(TestEnv::FileExists(folder + "/out.ppt")) << source;
  }
  EXPECT_TRUE(receiver.Received().empty());
}

TEST(DeckConverter, TheApplicationIsDrivenStepByStep) {
  RecordingApplication application;
  ReceiverProbe receiver;
  const std::string source = Deck("steps.pptx"), target = TestEnv::Root() + "/out/steps.ppt";
  Convert(source, target);
  const std::vector<RecordedCall> expected = {
      {2030, DISPATCH_PROPERTYPUT, {L"1"}},
      {2001, DISPATCH_PROPERTYGET, {}},
      {2005, DISPATCH_METHOD, {W(source), L"0", L"-1", L"-1"}},
      {2029, DISPATCH_PROPERTYPUT, {L"2"}},
      {2036, DISPATCH_METHOD, {W(target), L"1", L"1"}},
      {2039, DISPATCH_METHOD, {}},
      {2021, DISPATCH_METHOD, {}},
  };
  EXPECT_EQ(application.Calls(), expected);
  ASSERT_EQ(receiver.Received().size(), 1u);
  EXPECT_EQ(Received(receiver.Received()[0]), target);
  EXPECT_EQ(receiver.Received()[0].cbData, target.size() + 1);
}

// Any call that fails ends the conversion without a word to the client, the application is still
// told to quit, and the converter goes on.
TEST(DeckConverter, AFailingCallEndsTheConversionQuietly) {
  for (DISPID failing : {2030, 2001, 2005, 2029, 2036, 2039, 2021}) {
    RecordingApplication application;
    application.FailAt(failing);
    ReceiverProbe receiver;
    Convert(Deck("failing.pptx"), TestEnv::Root() + "/out/failing.ppt");
    EXPECT_TRUE(receiver.Received().empty()) << failing;
    ASSERT_FALSE(application.Calls().empty());
    EXPECT_EQ(application.Calls().back().id, 2021) << failing;
  }
  // A save that reports success but wrote nothing is no conversion either.
  RecordingApplication application;
  application.WriteNothing();
  ReceiverProbe receiver;
  Convert(Deck("empty.pptx"), TestEnv::Root() + "/out/never.ppt");
  EXPECT_TRUE(receiver.Received().empty());
}

// The buffer holds 259 bytes and the NUL: a longer path, counted in bytes of the ANSI code page,
// would arrive cut and name another file, so it is not sent.
TEST(DeckConverter, APathTooLongForTheBufferIsNotHandedOver) {
  RecordingApplication application;
  const std::string base = TestEnv::Root() + "/long/";
  ASSERT_LT(base.size(), 190u);
  const std::string folder = base + std::string(200 - base.size(), 'f') + "/";
  for (const std::string& letter : {std::string("a"), std::string("\xC3\xA9")}) {
    for (size_t bytes : {259u, 260u}) {
      const size_t free = bytes - folder.size() - 4;
      std::string name;
      while (name.size() + letter.size() <= free) name += letter;
      name += std::string(free - name.size(), 'b') + ".ppt";
      const std::string target = folder + name;
      ASSERT_EQ(target.size(), bytes);
      ReceiverProbe receiver;
      Convert(Deck("long.pptx"), target);
      EXPECT_TRUE(TestEnv::FileExists(target));
      EXPECT_EQ(receiver.Received().size(), bytes == 259u ? 1u : 0u) << bytes;
      if (!receiver.Received().empty()) {
        EXPECT_EQ(Received(receiver.Received()[0]), target);
      }
    }
  }
}

// The receiver is found by its class: a window that only bears its name is not told.
TEST(DeckConverter, OnlyAWindowOfTheReceiverClassIsTold) {
  RecordingApplication application;
  ReceiverProbe impostor(L"DeckConverterImpostor", L"WQ-PD Classroom");
  const std::string target = TestEnv::Root() + "/out/impostor.ppt";
  Convert(Deck("impostor.pptx"), target);
  EXPECT_TRUE(TestEnv::FileExists(target));
  EXPECT_TRUE(impostor.Received().empty());
}

// A conversion the office does not end within the run limit is ended, office and all, and is no
// conversion.
TEST(DeckConverter, AHungConversionIsEndedAtItsLimit) {
  StandInOffice office(StandInOffice::kHangs);
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  ReceiverProbe receiver;
  const std::string target = TestEnv::Root() + "/out/hung.ppt";
  HANDLE thread = StartConversion(W(Deck("hung.pptx")), W(target), false);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return office.Pids().size() == 2 && clock.TimedWaiters() == 1; }));
  clock.Advance(Platform::office::kRunLimitMs - 1);
  EXPECT_EQ(Platform::office::StartedProcesses().size(), 1u);
  clock.Advance(1);
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }));
  CloseHandle(thread);
  for (int pid : office.Pids()) EXPECT_TRUE(TestEnv::WaitFor([&] { return ProcessGone(pid); })) << pid;
  EXPECT_TRUE(Platform::office::StartedProcesses().empty());
  EXPECT_FALSE(TestEnv::FileExists(target));
  EXPECT_TRUE(receiver.Received().empty());
}

// The command line's wait for its conversion is bounded, so a conversion that hangs cannot hold
// the client's share task, which waits for the program, for ever.
TEST(DeckConverter, TheCommandLineWaitsABoundedTime) {
  RecordingApplication application;
  application.HoldSaveAs();
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<int> code{-1};
  const std::wstring target = W(TestEnv::Root() + "/out/held.ppt");
  std::thread program([&] { code = CdeckfoldApp().InitInstance({L"deckfold", W(Deck("held.pptx")), target}); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return application.WaitsInSaveAs() && clock.TimedWaiters() == 1; }));
  clock.Advance(kConversionWaitMs - 1);
  EXPECT_EQ(code, -1);
  clock.Advance(1);
  program.join();
  EXPECT_EQ(code, 0);
  application.Release();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return application.Calls().size() == 7; }));
}

TEST(DeckConverter, TheProgramAnswersHelpAndRefusesUnknownOptions) {
  const TestEnv::Ran help = TestEnv::Run({Program(), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: deckfold <source.pptx> <target.ppt>"), std::string::npos);
  const std::string target = TestEnv::Root() + "/out/refused.ppt";
  const TestEnv::Ran refused = TestEnv::Run({Program(), "--quick", Deck("refused.pptx"), target});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(refused.out.empty());
  EXPECT_NE(refused.err.find("Usage: deckfold"), std::string::npos);
  EXPECT_FALSE(TestEnv::FileExists(target));
}

}  // namespace
