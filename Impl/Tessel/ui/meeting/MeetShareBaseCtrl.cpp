#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

#include <tinyxml.h>

#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"

using htmlayout::dom::element;

namespace {

const int kUploadFailed = 4103;
const int kDownloadFailed = 4105;

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CMeetShareBaseCtrl::~CMeetShareBaseCtrl() = default;

void CMeetShareBaseCtrl::Configure(const ShareCtrlParams& params) {
  pageId_ = params.pageId;
  creator_ = params.creator;
  shareType_ = params.shareType;
  localPath_ = params.localPath;
  fileUrl_ = params.fileUrl;
  uploadAddress_ = params.uploadAddress;
  penMode_ = params.penMode;
  hostId_ = params.hostId;
  meetKind_ = params.meetKind;
  busy_ = 0;
}

BOOL CMeetShareBaseCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId) {
  if (CHTMLViewBase::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  switch (message) {
    case kMsgTaskStopped: {
      const std::wstring text = CTools::GetShareFileErrorText(static_cast<int>(wParam));
      if (wParam != 0 && !text.empty()) CTools::ShowMessage(nullptr, text.c_str());
      result = 0;
      return TRUE;
    }
    case kMsgTaskProgress:
      ShowProgress(static_cast<int>(wParam), static_cast<int>(lParam));
      result = 0;
      return TRUE;
    case UI::SharePageT<UI::UiData>::kType: {
      const auto* data = reinterpret_cast<SmartData::IData*>(wParam);
      if (const auto* share = dynamic_cast<const UI::SharePageT<UI::UiData>*>(data)) OnShareResult(*share);
      result = 0;
      return FALSE;
    }
    case WM_HTMLCOMMAND: {
      const auto* command = reinterpret_cast<const HtmlCommandRecord*>(lParam);
      if (!command || wParam != HTMLCMD_BUTTON_CLICK || std::wstring(command->id) != L"BTN_RETRY") return FALSE;
      StartShare();
      result = 0;
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT CMeetShareBaseCtrl::OnCreatePage() {
  StartShare();
  return 0;
}

void CMeetShareBaseCtrl::StartShare() {
  if (!localPath_.empty()) return StartUpload();
  // A member's slide show needs the deck itself, as a document or image needs its file.
  if (!fileUrl_.empty() && (shareType_ == kDocument || shareType_ == kImage || shareType_ == kSlides)) {
    return StartDownload();
  }
  ShowShareWidget();
}

// A worker that could not start stays: a further start of its kind waits for StopTasks.
void CMeetShareBaseCtrl::StartUpload() {
  if (shareFile_) return;
  shareFile_ = std::make_unique<thread_ShareFile>();
  if (!shareFile_->Start(m_hWnd, pageId_, shareType_, creator_, localPath_, uploadAddress_)) return;
  busy_ = 1;
  SetBodyAttribute("load", L"true");
}

void CMeetShareBaseCtrl::StartDownload() {
  if (getFile_) return;
  getFile_ = std::make_unique<thread_GetFile>();
  if (!getFile_->Start(m_hWnd, pageId_, shareType_, creator_, fileUrl_)) return;
  busy_ = 1;
  SetBodyAttribute("load", L"true");
}

template <class Worker>
void CMeetShareBaseCtrl::StopWorker(std::unique_ptr<Worker>& worker, int code) {
  if (!worker) return;
  if (worker->IsRunning()) {
    worker->ClearRunning();
    if (m_hWnd) PostMessageW(m_hWnd, kMsgTaskStopped, static_cast<WPARAM>(code), 0);
    worker->Stop(kStopWaitMs);
  }
  worker.reset();
}

void CMeetShareBaseCtrl::StopTasks(int code) {
  busy_ = 0;
  StopWorker(shareFile_, code);
  StopWorker(getFile_, code);
}

// A result may come after its worker was stopped, and from a task of another page.
void CMeetShareBaseCtrl::OnShareResult(const UI::SharePageT<UI::UiData>& result) {
  if (static_cast<ULONG>(result.value1) != pageId_) return;
  StopTasks(0);
  if (result.code != 0) {
    SetElementText(L"CTRL_ERROR", CTools::GetShareFileErrorText(result.code).c_str());
    if (result.code == kUploadFailed) {
      SetElementText(L"BTN_RETRY", Text(L"BUTTON_TEXT_RETRY_UPLOAD").c_str());
      SetElementText(L"MSG_ERROR_INFO", Text(L"MSG_ERRORINFO_RETRY_UPLOAD").c_str());
    } else if (result.code == kDownloadFailed) {
      SetElementText(L"BTN_RETRY", Text(L"BUTTON_TEXT_RETRY_DOWNLOAD").c_str());
      SetElementText(L"MSG_ERROR_INFO", Text(L"MSG_ERRORINFO_RETRY_DOWNLOAD").c_str());
    }
    SetBodyAttribute("load", L"error");
    return;
  }
  if (GetFileLength(result.path.c_str()) > 0) {
    localPath_ = result.path;
    fileUrl_ = result.url;
  }
  ShowShareWidget();
}

void CMeetShareBaseCtrl::ShowShareWidget() {
  element box = GetRootElement().find_first("[id='CTRL_BOX']");
  if (box.is_valid()) {
    box.clear();
    // Whole before it enters the page: the engine asks for the widget's window as it does.
    element widget = element::create("widget");
    widget.set_attribute("type", L"control");
    widget.set_attribute("id", L"CTRL_SHARE");
    widget.set_attribute("name", L"CTRL_SHARE");
    box.append(widget);
  }
  SetBodyAttribute("load", L"false");
}

void CMeetShareBaseCtrl::ShowProgress(int code, int percent) {
  std::wstring text = CTools::GetShareFileErrorText(code);
  if (text.empty()) return;
  if (percent > 0) text += L" (" + std::to_wstring(percent) + L"%)";
  SetElementText(L"CTRL_TEXT", text.c_str());
  SetElementValue(L"CTRL_PROC", std::to_wstring(percent).c_str());
  GetRootElement().update(true);
}

bool CMeetShareBaseCtrl::IsReady() const { return m_hWnd && ::IsWindow(m_hWnd) && busy_ == 0; }

bool CMeetShareBaseCtrl::GetPageXml(TiXmlDocument& document) {
  char* text = nullptr;
  const UINT length = AllocPageInfo(&text);
  if (length < 1 || !text) return false;
  TiXmlDocument parsed;
  const bool page = ParseUtf8Text(parsed, std::string(text)) && parsed.RootElement() &&
                    SameTextNoCase(Platform::Utf8ToWide(parsed.RootElement()->Value()), L"page");
  FreePageInfo(text);
  if (page) document = parsed;
  return page;
}
