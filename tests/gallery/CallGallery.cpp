// The call window and the camera view as pages filled the way their views fill them: the call
// connecting, in a voice call, in a video call, and with the microphone off; the camera view with
// its cameras listed. Their links and devices are not run here (the call tests run them): the live
// call is the real window whose tiles are handed pictures as its camera and decoder hand them.
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Platform/user/User.h"
#include "SamplePeer.h"
#include "Tessel/ui/chat/P2PView.h"

namespace {

using htmlayout::dom::element;

void Set(element root, const char* id, const char* name, const wchar_t* value) {
  if (element found = root.find_first((std::string("[id='") + id + "']").c_str())) found.set_attribute(name, value);
}

void Text(element root, const char* id, const wchar_t* text) {
  if (element found = root.find_first((std::string("[id='") + id + "']").c_str())) found.set_text(text);
}

HWND Call(const wchar_t* kind, const wchar_t* state, const wchar_t* time, bool micOff) {
  return Gallery::OpenPage(L"chatp2p.htm", 270, 520, [=](element root) {
    if (element title = root.find_first(".caption .title")) title.set_text((std::wstring(kind) + L"-Eva Martins").c_str());
    Text(root, "TEXT_STATE", state);
    Text(root, "TEXT_STATUS", time);
    if (!micOff) return;
    Set(root, "CMD_MIC_MUTE", "st", L"close");
    Set(root, "CMD_MIC_VOLUME", "vl", L"0");
    Set(root, "MIC_SLIDER", "value", L"0");
    if (element fill = root.find_first("[id='MIC_SLIDER'] .fill")) fill.set_style_attribute("width", L"0%");
  });
}

CChat_P2PView& ViewOf(HWND frame) {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  return dynamic_cast<CP2PFrame*>(object)->GetView();
}

// A camera's picture of the generated pattern, as the tile takes it.
void Feed(NVUserCtrl& tile, uint32_t number) {
  const int width = 320, height = 240;
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 3);
  Platform::DrawGeneratedFrame(number, width, height, picture.data());
  tile.EnableVideo(TRUE);
  tile.OnVideoFrame(picture.data(), static_cast<int>(picture.size()), width, height, 24);
}

void Press(element root, const char* id, int times) {
  for (int n = 0; n < times; ++n)
    SendHtmlCommandRecord(root.find_first((std::string("[id='") + id + "']").c_str()), HTMLCMD_COMMAND);
}

// A video call under way: the peer's picture in the large tile, the own one in the small; the
// microphone raised a step and the speaker turned down to its lowest level.
HWND LiveCall() {
  const int peer = Gallery::SamplePeer();
  HWND frame = peer ? CP2PFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW) : nullptr;
  if (!frame) return nullptr;
  Gallery::Settle();
  CChat_P2PView& view = ViewOf(frame);
  Feed(view.RemoteTile(), 480);
  Feed(view.LocalTile(), 95);
  element root = element::root_element(view.m_hWnd);
  std::wstring state = GetLanguageTable().GetText(L"MSG_P2PSTATE_CONNECTED");
  ReplaceAll(state, L"%TIME%", L"00:12:40");
  Text(root, "TEXT_STATE", state.c_str());
  Text(root, "TEXT_STATUS", L"00:12:40");
  Press(root, "CMD_MIC_VOLUME", 1);
  Press(root, "CMD_SPEAKER_VOLUME", 4);
  Gallery::Settle();
  return frame;
}

HWND Camera() {
  return Gallery::OpenPage(L"camera.htm", 384, 0, [](element root) {
    element select = root.find_first("[id='CTRL_CAMERA']");
    element popup = select ? select.find_first("popup") : element();
    if (!popup) return;
    for (const wchar_t* name : {L"Desk camera", L"Document camera"}) {
      element option = element::create("option", name);
      option.set_attribute("value", name);
      popup.append(option);
    }
    select.find_first("caption").set_text(L"Document camera");
  });
}

const bool calls = Gallery::Register({"call", {
    Gallery::Shown("connecting", [] { return Call(L"Video call", L"Connecting to your contact…", L"00:00:00", false); }),
    Gallery::Shown("voice", [] { return Call(L"Voice call", L"Connected", L"00:04:12", false); }),
    Gallery::Shown("video", [] { return Call(L"Video call", L"Connected", L"00:12:40", false); }),
    Gallery::Shown("microphone-off", [] { return Call(L"Voice call", L"Connected", L"00:04:30", true); }),
    Gallery::Shown("video-live", [] { return LiveCall(); }),
}});

const bool camera = Gallery::Register({"camera", {Gallery::Shown("preview", [] { return Camera(); })}});

}  // namespace
