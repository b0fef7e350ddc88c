// The call window and the camera view. The call window is the real one (its link and devices do
// not run here, so the status, caption and pictures they would bring are handed to it as the view
// sets them): connecting, in a voice call, in a video call with the peer's and the own picture,
// with the levels moved and with the microphone off. The camera view is its page with its
// cameras listed.
#include <functional>
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/media/CameraSources.h"
#include "Platform/user/User.h"
#include "SamplePeer.h"
#include "Tessel/ui/chat/P2PView.h"
#include "Tessel/ui/framework/HTMLSkin.h"

namespace {

using htmlayout::dom::element;

void Text(element root, const char* id, const wchar_t* text) {
  if (element found = root.find_first((std::string("[id='") + id + "']").c_str())) found.set_text(text);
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

void Press(element root, const char* id, int times = 1) {
  for (int n = 0; n < times; ++n)
    SendHtmlCommandRecord(root.find_first((std::string("[id='") + id + "']").c_str()), HTMLCMD_COMMAND);
}

struct CallState {
  const wchar_t* kind;   // the caption's call kind: NAME_P2PVOIP or NAME_P2PVIDEO
  const wchar_t* state;  // MSG_P2PSTATE_PING or MSG_P2PSTATE_CONNECTED
  const wchar_t* time;
  bool pictures;  // the tiles showing the cameras
};

HWND Call(const CallState& call, const std::function<void(element root)>& change = nullptr) {
  const int peer = Gallery::SamplePeer();
  HWND frame = peer ? CP2PFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW) : nullptr;
  if (!frame) return nullptr;
  Gallery::Settle();
  CChat_P2PView& view = ViewOf(frame);
  const std::wstring state = GetLanguageTable().GetText(call.state);
  const std::wstring caption = GetLanguageTable().GetText(call.kind) + L"-Eva Martins-" + state;
  SendMessageW(frame, htmlayout::WM_FRAME_CAPTION, reinterpret_cast<WPARAM>(caption.c_str()), 0);
  element root = element::root_element(view.m_hWnd);
  Text(root, "TEXT_STATE", state.c_str());
  Text(root, "TEXT_STATUS", call.time);
  if (call.pictures) {
    Feed(view.RemoteTile(), 480);
    Feed(view.LocalTile(), 95);
  }
  if (change) change(root);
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
    Gallery::Shown("connecting", [] { return Call({L"NAME_P2PVIDEO", L"MSG_P2PSTATE_PING", L"00:00:00", false}); }),
    Gallery::Shown("voice", [] { return Call({L"NAME_P2PVOIP", L"MSG_P2PSTATE_CONNECTED", L"00:04:12", false}); }),
    Gallery::Shown("video", [] { return Call({L"NAME_P2PVIDEO", L"MSG_P2PSTATE_CONNECTED", L"00:12:40", true}); }),
    // The microphone raised a step, the speaker turned down to its lowest level.
    Gallery::Shown("levels", [] {
      return Call({L"NAME_P2PVIDEO", L"MSG_P2PSTATE_CONNECTED", L"00:13:05", true}, [](element root) {
        Press(root, "CMD_MIC_VOLUME");
        Press(root, "CMD_SPEAKER_VOLUME", 4);
      });
    }),
    Gallery::Shown("microphone-off", [] {
      return Call({L"NAME_P2PVOIP", L"MSG_P2PSTATE_CONNECTED", L"00:04:30", false},
                  [](element root) { Press(root, "CMD_MIC_MUTE"); });
    }),
}});

const bool camera = Gallery::Register({"camera", {Gallery::Shown("preview", [] { return Camera(); })}});

}  // namespace
