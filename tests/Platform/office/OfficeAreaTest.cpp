#include <gtest/gtest.h>

#include <thread>

#include "OpenedDeck.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PowerPoint.h"
#include "StandInOffice.h"
#include "support/TestSupport.h"

namespace {

using Platform::VariantOf;
using namespace Platform::office;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

TEST(OfficeArea, ThePresentationApplicationIsAnInstalledServerThatNeedsAnOffice) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(L"Powerpoint.Application", &clsid), S_OK);
  EXPECT_TRUE(IsEqualIID(clsid, Platform::CLSID_PowerPointApplication));
  EXPECT_EQ(CLSIDFromProgID(L"Word.Application", &clsid), CO_E_CLASSSTRING);

  IDispatch* dispatch = nullptr;
  {
    StandInOffice office(StandInOffice::kConverts);
    EXPECT_EQ(CoCreateInstance(Platform::CLSID_PowerPointApplication, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(CoCreateInstance(Platform::CLSID_PowerPointApplication, nullptr, CLSCTX_ALL, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              S_OK);
    dispatch->Release();
  }
  SetOfficeProgram(L"/no/such/office");
  COleDispatchDriver application;
  HRESULT error = S_OK;
  EXPECT_FALSE(application.CreateDispatch(L"Powerpoint.Application", &error));
  EXPECT_EQ(error, CO_E_SERVER_EXEC_FAILURE);
  SetOfficeProgram(L"");
}

// The office gets names of the area's own and a profile nobody else uses, and the result replaces
// the target whole; nothing of the work stays behind.
TEST(OfficeArea, TheOfficeSeesOnlyPrivateNamesAndAFreshProfile) {
  StandInOffice office(StandInOffice::kConverts);
  const std::string target = TestEnv::Root() + "/out/--target one.ppt";
  TestEnv::WriteFile(target, "an older copy");
  {
    Opened deck(FakeDeck("-rf --lesson.pptx"));
    ASSERT_EQ(deck.opened, S_OK);
    EXPECT_EQ(deck.SaveAs(target), S_OK);
    EXPECT_EQ(deck.Quit(), S_OK);
  }
  EXPECT_EQ(TestEnv::ReadFile(target), "converted\n");
  const auto runs = office.Runs();
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<std::string>& run = runs[0];
  ASSERT_GE(run.size(), 4u);
  const std::string profile = run[0].substr(std::string("-env:UserInstallation=file://").size());
  EXPECT_EQ(run[0].compare(0, 29, "-env:UserInstallation=file://"), 0);
  EXPECT_NE(std::find(run.begin(), run.end(), "--headless"), run.end());
  EXPECT_NE(std::find(run.begin(), run.end(), "--convert-to"), run.end());
  const std::string input = run.back();
  EXPECT_EQ(input.substr(input.rfind('/') + 1), "deck-1.pptx");
  EXPECT_NE(input.find("/tessel-office-"), std::string::npos);
  EXPECT_NE(profile.find("/tessel-office-"), std::string::npos);
  EXPECT_FALSE(TestEnv::FileExists(profile));
  EXPECT_FALSE(TestEnv::FileExists(input));
}

TEST(OfficeArea, MembersRefuseWhatTheyCannotDo) {
  StandInOffice office(StandInOffice::kConverts);
  const std::string text = TestEnv::Root() + "/decks/notes.pptx";
  TestEnv::WriteFile(text, "just words");
  EXPECT_EQ(Opened(TestEnv::Root() + "/decks/missing.pptx").opened, DISP_E_EXCEPTION);
  EXPECT_EQ(Opened(text).opened, DISP_E_EXCEPTION);

  Opened deck(FakeDeck("lesson.pptx"));
  ASSERT_EQ(deck.opened, S_OK);
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(deck.presentations.InvokeHelper(kPresentationsOpen, DISPATCH_METHOD, &result, {VariantOf(5)}),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(deck.presentations.InvokeHelper(kPresentationsOpen, DISPATCH_METHOD, &result), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(deck.application.InvokeHelper(kAppVisible, DISPATCH_METHOD, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(deck.SaveAs(TestEnv::Root() + "/out/lesson.pdf", 32), DISP_E_EXCEPTION);
  EXPECT_EQ(deck.presentation.InvokeHelper(kPresentationClose, DISPATCH_METHOD, nullptr), S_OK);
  EXPECT_EQ(deck.SaveAs(TestEnv::Root() + "/out/closed.ppt"), DISP_E_EXCEPTION);
  EXPECT_TRUE(office.Runs().empty());

  EXPECT_EQ(deck.Quit(), S_OK);
  EXPECT_EQ(deck.application.SetProperty(kAppVisible, VariantOf(1)), RPC_E_DISCONNECTED);
  EXPECT_EQ(deck.presentations.InvokeHelper(kPresentationsOpen, DISPATCH_METHOD, &result,
                                            {VariantOf(W(FakeDeck("late.pptx")).c_str())}),
            RPC_E_DISCONNECTED);
}

// An application that quits ends the office runs it started, and no other.
TEST(OfficeArea, QuitEndsOnlyTheApplicationsOwnRuns) {
  StandInOffice office(StandInOffice::kHangs);
  Opened first(FakeDeck("first.pptx")), second(FakeDeck("second.pptx"));
  ASSERT_EQ(first.opened, S_OK);
  ASSERT_EQ(second.opened, S_OK);
  HRESULT firstSaved = S_OK, secondSaved = S_OK;
  std::thread a([&] { firstSaved = first.SaveAs(TestEnv::Root() + "/out/first.ppt"); });
  // The runs write their own id and their child's: the first run's two, then the second's.
  ASSERT_TRUE(TestEnv::WaitFor([&] { return office.Pids().size() == 2; }));
  std::thread b([&] { secondSaved = second.SaveAs(TestEnv::Root() + "/out/second.ppt"); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return office.Pids().size() == 4; }));
  const std::vector<int> pids = office.Pids();

  EXPECT_EQ(first.Quit(), S_OK);
  a.join();
  EXPECT_EQ(firstSaved, DISP_E_EXCEPTION);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return ProcessGone(pids[0]) && ProcessGone(pids[1]); }));
  EXPECT_FALSE(ProcessGone(pids[2]));
  EXPECT_FALSE(ProcessGone(pids[3]));
  ASSERT_EQ(StartedProcesses().size(), 1u);
  EXPECT_EQ(static_cast<int>(StartedProcesses()[0].processId), pids[2]);

  EXPECT_EQ(second.Quit(), S_OK);
  b.join();
  EXPECT_EQ(secondSaved, DISP_E_EXCEPTION);
  EXPECT_TRUE(StartedProcesses().empty());
  for (int pid : pids) EXPECT_TRUE(TestEnv::WaitFor([&] { return ProcessGone(pid); })) << pid;
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/out/first.ppt"));
}

}  // namespace
