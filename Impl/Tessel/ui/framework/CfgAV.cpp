#include "Tessel/ui/framework/CfgAV.h"

#include <cwctype>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/AudioEngine.h"
#include "Platform/media/WaveOut.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MsgrMgr.h"

using htmlayout::dom::element;

namespace {

const wchar_t kSection[] = L"media";
const int kCameraSizeCode = 640;
// The tile's own audio source: the microphone played back to the user.
const int kLoopbackSource = 0;

CConfigMgr& Config() { return *GetAppConfig(); }

std::wstring Trimmed(const WCHAR* name) {
  std::wstring text(name);
  while (!text.empty() && std::iswspace(text.back())) text.pop_back();
  return text;
}

void Enable(element& button, bool on) {
  if (!button.is_valid()) return;
  if (on) {
    button.set_state(0, STATE_DISABLED);
  } else {
    button.set_state(STATE_DISABLED);
  }
}

// One device list of the page filled from names, the stored one (or the first when nothing is
// stored) selected; false when the list lacks its popup.
bool FillList(element& list, const std::vector<std::wstring>& names, const std::wstring& stored, bool focus) {
  element caption = list.is_valid() ? list.find_first("caption") : element();
  element popup = list.is_valid() ? list.find_first("popup[type='select']") : element();
  if (!popup.is_valid()) return false;
  popup.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    element option = element::create("option", names[i].c_str());
    popup.append(option);
    option.set_value(json::value(names[i]));
    option.set_attribute("value", names[i].c_str());
    if (!(stored.empty() ? i == 0 : stored == names[i])) continue;
    option.set_attribute("selected", L"");
    if (focus) option.set_state(STATE_FOCUS);
    if (caption.is_valid()) caption.set_text(names[i].c_str());
    list.set_value(json::value(names[i]));
  }
  list.update();
  return true;
}

}  // namespace

HWND CCfgAV::OpenForUser() {
  Tessel* core = Tessel::Instance();
  if (core->IsServiceActive()) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"ERROR_SERVICEEXIST"), 3);
    return nullptr;
  }
  return FrameOpeners::Open(FrameType::kCfgAV, nullptr, core->GetUserId(), 0, nullptr, SW_SHOW);
}

CCfgAV::CCfgAV() = default;

// The camera's and the engine's threads write to the tile: both stop before it goes.
CCfgAV::~CCfgAV() {
  OnStopCamera();
  OnStopMic();
}

std::wstring CCfgAV::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_AVCFG"); }

element CCfgAV::Find(const char* id) const {
  element root = GetRootElement();
  return root.is_valid() ? root.find_first("[id='%s']", id) : element();
}

LRESULT CCfgAV::OnDocumentComplete() {
  microphones_ = Find("CTRL_WAVEIN");
  speakers_ = Find("CTRL_WAVEOUT");
  cameras_ = Find("CTRL_CAMERA");
  return CCfgPage::OnDocumentComplete();
}

BOOL CCfgAV::Reload() {
  element root = GetRootElement();
  if (!root.is_valid()) return FALSE;
  htmlayout::named_values values;
  values[L"CTRL_AUTOVIDEO"] = json::value::from_string(Config().GetString(kSection, L"autovideo"));
  htmlayout::set_values(root, values);
  startMic_ = Find("BTN_STARTMIC");
  stopMic_ = Find("BTN_STOPMIC");
  startCamera_ = Find("BTN_STARTCAMERA");
  stopCamera_ = Find("BTN_STOPCAMERA");
  if (element popup = cameras_.is_valid() ? cameras_.find_first("popup[type='select']") : element()) popup.clear();
  firstCamera_ = true;
  if (video_.EnumDevices() == 0) Enable(startCamera_, false);
  Enable(stopCamera_, false);
  // Both lists are filled: a machine without a microphone still chooses its speaker, and Apply
  // must not store an empty choice over it. The microphone test needs both.
  const bool microphone = ReloadWaveIn();
  const bool speaker = ReloadWaveOut();
  if (!microphone || !speaker) Enable(startMic_, false);
  Enable(stopMic_, false);
  root.update();
  return TRUE;
}

void CCfgAV::OnUiData_EnumDevice(const wchar_t* name) {
  const std::wstring stored = Config().GetString(kSection, L"camera");
  const bool first = firstCamera_;
  firstCamera_ = false;
  element caption = cameras_.is_valid() ? cameras_.find_first("caption") : element();
  element popup = cameras_.is_valid() ? cameras_.find_first("popup[type='select']") : element();
  if (!caption.is_valid() || !popup.is_valid()) return;
  element option = element::create("option", name);
  popup.append(option);
  option.set_value(json::value(std::wstring(name)));
  option.set_attribute("value", name);
  if (stored.empty() ? first : stored == name) {
    option.set_attribute("selected", L"");
    caption.set_text(name);
    cameras_.set_value(json::value(std::wstring(name)));
  }
  cameras_.update();
  CLogHelper::Log(1, L"CCfgAV::OnUiData_EnumDevice()", L"insert Camera dev:%s to combo", name);
}

bool CCfgAV::ReloadWaveIn() {
  const UINT count = waveInGetNumDevs();
  if (count == 0) {
    CLogHelper::Log(1, L"CCfgAV::ReloadWaveIn", L"None Wave In device found");
    return false;
  }
  std::vector<std::wstring> names;
  for (UINT i = 0; i < count; ++i) {
    WAVEINCAPSW caps{};
    names.push_back(waveInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR ? Trimmed(caps.szPname) : L"");
  }
  return FillList(microphones_, names, Config().GetString(kSection, L"wavein"), false);
}

bool CCfgAV::ReloadWaveOut() {
  const UINT count = waveOutGetNumDevs();
  if (count == 0) {
    CLogHelper::Log(1, L"CCfgAV::ReloadWaveOut", L"None Wave out device found");
    return false;
  }
  std::vector<std::wstring> names;
  for (UINT i = 0; i < count; ++i) {
    WAVEOUTCAPSW caps{};
    names.push_back(waveOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR ? Trimmed(caps.szPname) : L"");
  }
  return FillList(speakers_, names, Config().GetString(kSection, L"waveout"), true);
}

void CCfgAV::Update() {
  element root = GetRootElement();
  if (!root.is_valid()) return;
  htmlayout::named_values values;
  htmlayout::get_values(root, values);
  auto autovideo = values.find(L"CTRL_AUTOVIDEO");
  if (autovideo != values.end()) Config().SetString(kSection, L"autovideo", autovideo->second.to_string().c_str());
  auto selected = [this](element& list) { return list.is_valid() ? GetSelectValue(list) : std::wstring(); };
  Config().SetString(kSection, L"wavein", selected(microphones_).c_str());
  Config().SetString(kSection, L"waveout", selected(speakers_).c_str());
  Config().SetString(kSection, L"camera", selected(cameras_).c_str());
  Config().Save();
}

BOOL CCfgAV::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) {
  if (CCfgPage::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0 || message != WM_HTMLCOMMAND || wParam != HTMLCMD_BUTTON_CLICK) return FALSE;
  const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
  if (!record) return FALSE;
  const std::wstring id = record->id;
  if (id == L"BTN_STARTMIC") {
    OnStartMic();
  } else if (id == L"BTN_STOPMIC") {
    OnStopMic();
  } else if (id == L"BTN_STARTCAMERA") {
    OnStartCamera();
  } else if (id == L"BTN_STOPCAMERA") {
    OnStopCamera();
  } else {
    return FALSE;
  }
  result = 0;
  return TRUE;
}

LRESULT CCfgAV::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_VIDEOWND") return 0;
  tile_ = std::make_unique<NVUserCtrl>(kLoopbackSource);
  RECT rect{0, 0, 1, 1};
  request->outControlHwnd = tile_->Create(request->inHwndParent, rect, nullptr, WS_CHILD | WS_VISIBLE, 0,
                                          reinterpret_cast<HMENU>(static_cast<intptr_t>(kTileId)));
  tile_->ShowPlaceholder(Tessel::Instance()->GetUserId());
  return 0;
}

LRESULT CCfgAV::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  if (!tile_ || !notice->inoutControlHwnd || notice->inoutControlHwnd != tile_->m_hWnd) return 0;
  OnStopCamera();
  OnStopMic();
  notice->inoutControlHwnd = nullptr;
  tile_->DestroyWindow();
  tile_.reset();
  return 0;
}

void CCfgAV::OnStartCamera() {
  if (cameraRunning_ || !cameras_.is_valid()) return;
  const std::wstring camera = GetSelectValue(cameras_);
  if (camera.empty()) return;
  // Kept even when the page is cancelled afterwards: the camera tried is the one to use.
  Config().SetString(kSection, L"camera", camera.c_str());
  Config().Save();
  video_.Open(Tessel::Instance()->GetUserId(), kCameraSizeCode);
  cameraRunning_ = true;
  if (tile_) tile_->EnableVideo(TRUE);
  Enable(startCamera_, false);
  Enable(stopCamera_, true);
}

void CCfgAV::OnStopCamera() {
  if (!cameraRunning_) return;
  cameraRunning_ = false;
  video_.Close();
  if (tile_) {
    tile_->SetImage(nullptr);
    tile_->EnableVideo(FALSE);
  }
  Enable(startCamera_, true);
  Enable(stopCamera_, false);
}

void CCfgAV::OnCaptureFrame(const unsigned char* frame, int len) {
  if (tile_) tile_->OnVideoFrame(frame, len, video_.Width(), video_.Height(), video_.BitsPerPixel());
}

void CCfgAV::OnStartMic() {
  if (micRunning_ || !microphones_.is_valid()) return;
  const std::wstring microphone = GetSelectValue(microphones_);
  const std::wstring speaker = speakers_.is_valid() ? GetSelectValue(speakers_) : std::wstring();
  if (microphone.empty()) return;
  if (!audio_.Open(kAudioEngineModeNarrow, microphone.c_str(), speaker.c_str())) return;
  micRunning_ = true;
  CAudioImpl::SetAudioSender(this);
  if (tile_) tile_->EnableAudio(TRUE);
  Enable(startMic_, false);
  Enable(stopMic_, true);
}

void CCfgAV::OnStopMic() {
  if (!micRunning_) return;
  micRunning_ = false;
  if (tile_) tile_->EnableAudio(FALSE);
  CAudioImpl::SetAudioSender(nullptr);
  audio_.Close();
  Enable(startMic_, true);
  Enable(stopMic_, false);
}

void CCfgAV::OnAudioFrame(const unsigned char* data, unsigned len) {
  if (tile_) tile_->OnAudioData(reinterpret_cast<const char*>(data), static_cast<int>(len));
}
