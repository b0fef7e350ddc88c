#include "Tessel/ui/chat/CameraView.h"

#include <boost/make_shared.hpp>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/PageValues.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/events/UiMeetEvents.h"

using htmlayout::dom::element;

namespace {

const DWORD kTileStyle = 0x50000000;  // WS_CHILD | WS_VISIBLE
// The kind of window a snapshot is handed to.
const int kSnapshotTaker = 3016;

}  // namespace

CCameraView::CCameraView() : tile_(-1), video_(this) {}

CCameraView::~CCameraView() {
  video_.Close();
  if (IsWindow()) DestroyWindow();
}

std::wstring CCameraView::GetCaption() const { return GetLanguageTable().GetText(L"CAPTION_CAMERA"); }

BOOL CCameraView::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == WM_HTMLCOMMAND) {
    const auto* record = reinterpret_cast<const HtmlCommandRecord*>(lParam);
    if (!record || wParam != HTMLCMD_BUTTON_CLICK) return FALSE;
    const std::wstring id = record->id;
    if (id == L"BTN_SHUTTER") OnShutter();
    else if (id != L"BTN_CLOSE2") return FALSE;
    else if (HWND frame = ::GetParent(m_hWnd)) Tessel::Instance()->CloseFrame(frame);
    result = 0;
    return TRUE;
  }
  if (message == UI::CloseQueryT<UI::UiData>::kType) {
    if (int* answer = reinterpret_cast<int*>(lParam)) *answer = 1;
    result = 0;
    return TRUE;
  }
  return FALSE;
}

LRESULT CCameraView::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_VIDEOWND") return 0;
  RECT none{0, 0, 0, 0};
  if (!tile_.Create(request->inHwndParent, none, nullptr, kTileStyle, 0, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTileId)))) return 0;
  request->outControlHwnd = tile_.m_hWnd;
  tile_.ShowPlaceholder(Tessel::Instance()->GetUserId());
  return 0;
}

LRESULT CCameraView::OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) {
  HWND window = notice->inoutControlHwnd;
  if (!window || window != tile_.m_hWnd) return 0;
  video_.Close();
  tile_.SetImage(nullptr);
  notice->inoutControlHwnd = nullptr;
  tile_.DestroyWindow();
  return 0;
}

LRESULT CCameraView::OnDocumentComplete() {
  element root = GetRootElement();
  cameras_ = root.find_first("[id='CTRL_CAMERA']");
  sizes_ = root.find_first("[id='CTRL_PIX']");
  video_.EnumDevices();
  return 0;
}

void CCameraView::OnVideoDevice(const wchar_t* name) {
  if (!cameras_ || !name) return;
  element caption = cameras_.find_first("caption");
  element popup = cameras_.find_first("popup[type='select']");
  if (!caption || !popup) return;
  element option = element::create("option", name);
  option.set_attribute("value", name);
  popup.append(option);
  std::wstring configured = GetAppConfig()->GetString(L"media", L"camera", L"");
  if (configured.size() > 259) configured.resize(259);
  if (configured.empty() || configured == name) {
    option.set_attribute("selected", L"");
    caption.set_text(name);
    OpenChosen();
  }
  cameras_.update();
  CLogHelper::Log(8, L"CCameraView::OnUiData_EnumDevice()", L"insert Camera dev:%ls to combo", name);
}

int CCameraView::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  // A new camera or a new size: either opens the chosen camera again.
  if ((cameras_ && element(source) == cameras_) || (sizes_ && element(source) == sizes_)) OpenChosen();
  return CHTMLView<CCameraView>::OnSelectSelectionChanged(source, target);
}

std::wstring CCameraView::ChosenCamera() { return cameras_ ? GetSelectValue(cameras_) : std::wstring(); }

// The chosen camera is the one opened: the list is what the user picked from.
void CCameraView::OpenChosen() {
  video_.Close();
  tile_.SetImage(nullptr);
  tile_.EnableVideo(FALSE);
  const std::wstring camera = ChosenCamera();
  if (camera.empty()) return;
  int size = sizes_ ? TextToInt(GetSelectValue(sizes_)) : 0;
  if (size == 0) size = kDefaultSize;
  if (video_.OpenEncoder(camera.c_str(), size) != 0) return;
  openedSize_ = size;
  cameraOpen_ = 1;
  tile_.EnableVideo(TRUE);
}

void CCameraView::OnCaptureFrame(const unsigned char* frame, int len) {
  if (!frame || len <= 0) return;
  tile_.OnVideoFrame(frame, len, video_.Width(), video_.Height(), 24);
}

void CCameraView::OnShutter() {
  std::wstring path;
  tile_.SaveSnapshot(path);
  if (path.empty() || GetFileLength(path.c_str()) == 0) return;
  Tessel* core = Tessel::Instance();
  auto image = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  image->path = path;
  image->name = GetFileNameFromPath(path.c_str());
  if (HWND taker = core->QueryFrame(kSnapshotTaker, 0, 0, nullptr)) core->PostData(taker, image);
  if (HWND frame = ::GetParent(m_hWnd)) core->CloseFrame(frame);
}
