#include "MsgrFixture.h"

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace MsgrTest {

bool RecordingWaveOut::Play(const WAVEFORMATEX&, const std::vector<BYTE>& samples, const std::atomic<bool>&) {
  std::lock_guard<std::mutex> hold(lock_);
  played_.push_back(samples.size());
  return true;
}

std::vector<size_t> RecordingWaveOut::Played() const {
  std::lock_guard<std::mutex> hold(lock_);
  return played_;
}

void LoadTextsAndSettings() {
  static bool loaded = [] {
    Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
    HMODULE resources = LoadLibraryW(L"ResDll.dll");
    SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));  // the windows' pages
    HRSRC table = resources ? FindResourceW(resources, L"ENG", L"xml") : nullptr;
    if (table) GetLanguageTable().LoadXml(LockResource(LoadResource(resources, table)), SizeofResource(resources, table));
    TestEnv::WriteFile(TestEnv::Root() + "/cfg/Default.cfg", "<Root/>");
    GetAppConfig()->AddFile(Platform::Utf8ToWide(TestEnv::Root() + "/cfg/Default.cfg").c_str(), L"", 0);
    return table != nullptr;
  }();
  ASSERT_TRUE(loaded);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessageW(&msg);
  }
}

void MsgrCoreFixture::SetUp() {
  LoadTextsAndSettings();
  RECT area{0, 0, 1280, 1000};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  sounds_ = std::make_shared<RecordingWaveOut>();
  Platform::SetWaveOutDevice(sounds_);
  WireClient();
  window_ = core_->Create();
  ASSERT_TRUE(window_);
  Pump();
}

void MsgrCoreFixture::TearDown() {
  core_->SetClientState(Tessel::kOffline);
  core_->CloseFrame(nullptr);
  if (IsWindow(window_)) DestroyWindow(window_);
  Pump();
  Platform::SetWaveOutDevice(nullptr);
}

}  // namespace MsgrTest
