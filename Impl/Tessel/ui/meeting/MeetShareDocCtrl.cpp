#include "Tessel/ui/meeting/MeetShareDocCtrl.h"

#include <cwchar>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/htmlayout/Slider.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/meeting/MeetCore.h"

using htmlayout::dom::element;

namespace {

const int kPrivateMeeting = 17;
const wchar_t kSection[] = L"config";
const int kSwatches = 8;
const int kWidths = 3;

const wchar_t* TrueFalse(bool on) { return on ? L"true" : L"false"; }

int ToInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

float Clamped(float factor) {
  if (factor < CMeetShareDocCtrl::kLeastZoom) return CMeetShareDocCtrl::kLeastZoom;
  return factor > CMeetShareDocCtrl::kMostZoom ? CMeetShareDocCtrl::kMostZoom : factor;
}

}  // namespace

// One command of the tool bar: a profile change (key and value) or an action of its own.
struct CMeetShareDocCtrl::Command {
  int kind;
  const wchar_t* id;
  const wchar_t* key;
  const wchar_t* value;
  void (*run)(CMeetShareDocCtrl&);
};

CMeetShareDocCtrl::CMeetShareDocCtrl(CMeetShareContainer* owner)
    : CMeetSharePluginCtrl(owner, L"CTRL_SHARE"), plugin_(new (std::nothrow) KivoShare_Draw()) {
  if (!plugin_) return;
  plugin_->SetHandler(this);
  SetPlugin(plugin_.get());
}

CMeetShareDocCtrl::~CMeetShareDocCtrl() { SetPlugin(nullptr); }

std::wstring CMeetShareDocCtrl::GetHtmlFile() const {
  if (shareType_ == kBoard) return L"page_wb.htm";
  return meetKind_ == kPrivateMeeting ? L"page_doc_private.htm" : L"page_doc.htm";
}

const wchar_t* CMeetShareDocCtrl::ToolName(int tool) {
  switch (tool) {
    case kPen: return L"draw";
    case kSolidLine: return L"solid";
    case kDashLine: return L"dash";
    case kCircle: return L"circle";
    case kRect: return L"rect";
    case kEllipse: return L"eclipse";
    case kMask: return L"mask";
    case kPointer: return L"pointer";
    case kCursor: return L"cursor";
    case kMath: return L"math";
    case 48: return L"grid";
    case 49: return L"x-axis";
    case 50: return L"y-axis";
  }
  return L"";
}

const CMeetShareDocCtrl::Command* CMeetShareDocCtrl::FindCommand(int kind, const std::wstring& id) {
  typedef CMeetShareDocCtrl C;
  static const Command table[] = {
      {HTMLCMD_MENU_ITEM, L"MENUITEM_DRAW", L"line", L"1", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_SOLIDLINE", L"line", L"16", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_DASHLINE", L"line", L"17", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_RECT", L"line", L"19", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_ECLIPSE", L"line", L"20", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_CIRCLE", L"line", L"18", nullptr},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_ZOOM_AUTOX", nullptr, nullptr, [](C& c) { c.FitTo(1); }},
      {HTMLCMD_MENU_ITEM, L"MENUITEM_ZOOM_AUTOY", nullptr, nullptr, [](C& c) { c.FitTo(2); }},
      {HTMLCMD_COMMAND, L"CMD_LINE", nullptr, nullptr,
       [](C& c) { c.SetProfile(L"line", std::to_wstring(c.lineTool_)); }},
      {HTMLCMD_COMMAND, L"CMD_SHAPE", nullptr, nullptr, [](C& c) { c.SelectShape(c.shape_); }},
      {HTMLCMD_COMMAND, L"CMD_TEXT", L"text", L"0", nullptr},
      {HTMLCMD_COMMAND, L"CMD_TIPS", L"tips", L"0", nullptr},
      {HTMLCMD_COMMAND, L"CMD_ZOOMIN", nullptr, nullptr, [](C& c) { c.StepZoom(kZoomStep); }},
      {HTMLCMD_COMMAND, L"CMD_ZOOMOUT", nullptr, nullptr, [](C& c) { c.StepZoom(-kZoomStep); }},
      {HTMLCMD_COMMAND, L"CMD_ZOOM_AUTOX", nullptr, nullptr, [](C& c) { c.FitTo(1); }},
      {HTMLCMD_COMMAND, L"CMD_ZOOM_AUTOY", nullptr, nullptr, [](C& c) { c.FitTo(2); }},
      {HTMLCMD_COMMAND, L"CMD_POINTER", L"pointer", L"true", nullptr},
      {HTMLCMD_COMMAND, L"CMD_MASK", L"mask", L"true", nullptr},
      {HTMLCMD_COMMAND, L"CMD_DRAW", L"line", L"1", nullptr},
      {HTMLCMD_COMMAND, L"CMD_SOLIDLINE", L"line", L"16", nullptr},
      {HTMLCMD_COMMAND, L"CMD_DASHLINE", L"line", L"17", nullptr},
      {HTMLCMD_COMMAND, L"CMD_RECT", L"line", L"19", nullptr},
      {HTMLCMD_COMMAND, L"CMD_ECLIPSE", L"line", L"20", nullptr},
      {HTMLCMD_COMMAND, L"CMD_CIRCLE", L"line", L"18", nullptr},
      {HTMLCMD_COMMAND, L"CMD_SELECT", L"cursor", L"true", nullptr},
      {HTMLCMD_COMMAND, L"CMD_DELETE", nullptr, nullptr, [](C& c) { if (c.plugin_) c.plugin_->Delete(); }},
      {HTMLCMD_COMMAND, L"CMD_UNDO", nullptr, nullptr, [](C& c) { if (c.plugin_) c.plugin_->Undo(); }},
      {HTMLCMD_COMMAND, L"CMD_CLEAR", nullptr, nullptr, [](C& c) { c.ClearAll(); }},
      {HTMLCMD_COMMAND, L"CMD_PREV", nullptr, nullptr, [](C& c) { c.GoToPosition(c.GetCurrentPosition() - 1); }},
      {HTMLCMD_COMMAND, L"CMD_NEXT", nullptr, nullptr, [](C& c) { c.GoToPosition(c.GetCurrentPosition() + 1); }},
      {HTMLCMD_COMMAND, L"CMD_GIRD", nullptr, nullptr,
       [](C& c) { c.Toggle(c.grid_, "grid", &KivoShare_Draw::SetGrid); }},
      {HTMLCMD_COMMAND, L"CMD_X_AXIS", nullptr, nullptr,
       [](C& c) { c.Toggle(c.xAxis_, "x-axis", &KivoShare_Draw::SetXAxis); }},
      {HTMLCMD_COMMAND, L"CMD_Y_AXIS", nullptr, nullptr,
       [](C& c) { c.Toggle(c.yAxis_, "y-axis", &KivoShare_Draw::SetYAxis); }},
  };
  for (const Command& command : table) {
    if (command.kind == kind && id == command.id) return &command;
  }
  return nullptr;
}

BOOL CMeetShareDocCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD mapId) {
  if (CMeetShareBaseCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
  if (mapId != 0) return FALSE;
  if (message == UI::ProfileChangedT<UI::UiData>::kType) {
    // Answered but left unhandled, so the container hands it on to every further control.
    const auto* data = reinterpret_cast<SmartData::IData*>(wParam);
    if (const auto* changed = dynamic_cast<const UI::ProfileChangedT<UI::UiData>*>(data)) {
      OnProfileChanged(changed->key, changed->value);
    }
    result = 0;
    return TRUE;
  }
  if (message == WM_HTMLCOMMAND && lParam) {
    const BOOL handled = OnHtmlCommand(static_cast<int>(wParam), *reinterpret_cast<const HtmlCommandRecord*>(lParam));
    if (handled) result = 0;
    return handled;
  }
  return FALSE;
}

BOOL CMeetShareDocCtrl::OnHtmlCommand(int kind, const HtmlCommandRecord& command) {
  const std::wstring id = command.id;
  if (kind == HTMLCMD_POPUP_REQUEST && id == L"MEET_MENU_ZOOM2") {
    SyncZoomSlider(element(command.element));
    return TRUE;
  }
  if (const Command* found = FindCommand(kind, id)) {
    if (found->run) {
      found->run(*this);
    } else {
      SetProfile(found->key, found->value);
    }
    return TRUE;
  }
  if (kind != HTMLCMD_COMMAND) return FALSE;
  OnColourOrWidth(element(command.element));
  return TRUE;
}

void CMeetShareDocCtrl::OnColourOrWidth(const element& clicked) {
  if (!clicked.is_valid()) return;
  const std::wstring name = clicked.attribute("name");
  if (name == L"color") {
    const COLORREF colour = ColorFromHtml(clicked.attribute("bgcolor").c_str());
    SelectColor(colour, true);
    SetProfile(L"color", std::to_wstring(colour));
    SetProfile(L"line", std::to_wstring(lineTool_));
  } else if (name == L"weight") {
    const int weight = clicked.get_attribute_int("weight", 0);
    if (weight <= 0) return;
    SelectWeight(weight, true);
    SetProfile(L"weight", std::to_wstring(weight));
    SetProfile(L"line", std::to_wstring(lineTool_));
  }
}

int CMeetShareDocCtrl::OnMenuItemClick(HELEMENT source, HELEMENT item) {
  const element clicked(item);
  const std::wstring name = clicked.attribute("name");
  if (name == L"color") {
    const COLORREF colour = ColorFromHtml(clicked.attribute("bgcolor").c_str());
    SelectColor(colour, true);
    SetProfile(L"color", std::to_wstring(colour));
    return 0;
  }
  if (name == L"mathshape") {
    int shape = 0;
    if (std::swscanf(clicked.attribute("id").c_str(), L"shape_%d", &shape) == 1 && shape != 0) {
      SetProfile(L"shape", std::to_wstring(shape));
    }
  }
  return CMeetShareBaseCtrl::OnMenuItemClick(source, item);
}

int CMeetShareDocCtrl::OnButtonStateChanged(HELEMENT target) {
  const element changed(target);
  if (changed.attribute("id") == L"SLIDER_ZOOM2") {
    SetZoom(static_cast<float>(static_cast<int>(htmlayout::slider_value(changed))) / 100.0f);
  }
  return CMeetShareBaseCtrl::OnButtonStateChanged(target);
}

// The option's value reads "<position>/<count>".
int CMeetShareDocCtrl::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  const int position = ToInt(element(source).attribute("value"));
  if (position >= 1) GoToPosition(position);
  return CMeetShareBaseCtrl::OnSelectSelectionChanged(source, target);
}

BOOL CMeetShareDocCtrl::OnElementKeyDown(HELEMENT, UINT keyCode) {
  if (keyCode != VK_LEFT && keyCode != VK_RIGHT) return FALSE;
  GoToPosition(GetCurrentPosition() + (keyCode == VK_LEFT ? -1 : 1));
  return TRUE;
}

// Positions count from 1; the plug-in ignores an index outside its pages, so 0 changes nothing.
void CMeetShareDocCtrl::GoToPosition(int position) {
  if (!plugin_ || position < 0 || position > GetPageCount()) return;
  plugin_->Goto(position - 1);
}

LRESULT CMeetShareDocCtrl::OnCreateControl(LPNMHL_CREATE_CONTROL request) {
  if (element(request->helement).attribute("id") != L"CTRL_SHARE") return 0;
  SetHost(hostId_);
  CMeetSharePluginCtrl::OnCreateControl(request);
  if (pageWindow_) SetPen(penMode_);
  return 0;
}

LRESULT CMeetShareDocCtrl::OnDocumentComplete() {
  SetBodyAttribute("page_type", shareType_ == kDocument ? L"doc" : L"image");
  CConfigMgr* config = GetAppConfig();
  SelectColor(static_cast<COLORREF>(config->GetInt(kSection, L"color", 0)), false);
  SelectWeight(config->GetInt(kSection, L"weight", 1), false);
  SelectLine(kPen);
  return 0;
}

HWND CMeetShareDocCtrl::CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                                   const std::wstring& fileUrl) {
  if (!plugin_ || GetFileLength(localPath.c_str()) == 0) return CreatePluginPage(pageId, type, creator);
  plugin_->SetHost(hostId_);
  LONG_PTR page = 0;
  plugin_->CreatePage(m_hWnd, pageId, static_cast<ULONG>(type), static_cast<ULONG>(MEET::SelfUserId()), creator,
                      localPath.c_str(), fileUrl.c_str(), &page);
  return reinterpret_cast<HWND>(page);
}

void CMeetShareDocCtrl::ClosePage() {
  if (plugin_ && pageWindow_ && ::IsWindow(pageWindow_)) plugin_->ClosePage(0);
}

void CMeetShareDocCtrl::SetPen(bool on) {
  penMode_ = on;
  penOn_ = on;
  if (plugin_) plugin_->SetPen(on, colour_, static_cast<ULONG>(weight_));
  SetBodyAttribute("pen", TrueFalse(on));
}

int CMeetShareDocCtrl::GetPageCount() { return plugin_ ? plugin_->GetPageCount() : 1; }

int CMeetShareDocCtrl::GetCurrentPosition() { return plugin_ ? plugin_->GetCurrentPosition() + 1 : 1; }

// Only the presenter speaks for the page.
void CMeetShareDocCtrl::OnPageAction(const char* text, int length) {
  if (Presenting()) SendPageInfo(text, length);
}

void CMeetShareDocCtrl::OnPagesChanged(bool, int, int) { RefreshPageSelector(); }

void CMeetShareDocCtrl::SetProfile(const std::wstring& key, const std::wstring& value) {
  UI::ProfileChangedT<UI::UiData> changed;
  changed.key = key;
  changed.value = value;
  int handled = 0;
  if (owner_) owner_->DispatchUiData(&changed, &handled);
}

void CMeetShareDocCtrl::OnProfileChanged(const std::wstring& key, const std::wstring& value) {
  if (key.empty() || value.empty()) return;
  const std::wstring name = LowerText(key);
  const bool yes = SameTextNoCase(value, L"true");
  if (name == L"color") {
    SelectColor(static_cast<COLORREF>(ToInt(value)), false);
  } else if (name == L"weight") {
    SelectWeight(ToInt(value), false);
  } else if (name == L"line") {
    SelectLine(ToInt(value));
  } else if (name == L"shape") {
    SelectShape(ToInt(value));
  } else if (name == L"text") {
    SetTextMode();
  } else if (name == L"tips") {
    SetTipsMode();
  } else if (name == L"grid") {
    ShowLook(grid_, yes, "grid", &KivoShare_Draw::SetGrid);
  } else if (name == L"x-axis") {
    ShowLook(xAxis_, yes, "x-axis", &KivoShare_Draw::SetXAxis);
  } else if (name == L"y-axis") {
    ShowLook(yAxis_, yes, "y-axis", &KivoShare_Draw::SetYAxis);
  } else if (yes && name == L"cursor") {
    SetCursorMode();
  } else if (yes && name == L"pointer") {
    SetPointerMode();
  } else if (yes && name == L"mask") {
    SetMaskMode();
  } else if (name == L"pen") {
    SetPen(yes);
  }
}

void CMeetShareDocCtrl::SetModes(const char* keep, const wchar_t* value) {
  for (const char* mode : {"line", "pointer", "cursor", "mask"}) {
    SetBodyAttribute(mode, std::string(mode) == keep ? value : L"false");
  }
}

void CMeetShareDocCtrl::SelectLine(int tool) {
  lineTool_ = tool;
  const wchar_t* name = ToolName(tool);
  if (*name) SetModes("line", name);
  if (!plugin_) return;
  plugin_->Select(tool);
  if (tool != kPen && penMode_) {
    SetBodyAttribute("pen", L"false");
    SetPen(false);
  }
}

void CMeetShareDocCtrl::SelectShape(int shape) {
  shape_ = shape;
  SetModes("line", L"shape");
  if (plugin_) plugin_->AppendMathShape(static_cast<ULONG>(shape));
}

void CMeetShareDocCtrl::SetTextMode() {
  SetModes("line", L"text");
  if (plugin_) plugin_->AppendText();
}

void CMeetShareDocCtrl::SetTipsMode() {
  SetModes("line", L"tips");
  if (plugin_) plugin_->AppendTips();
}

void CMeetShareDocCtrl::SetMode(const char* mode, int tool) {
  SetModes(mode, L"true");
  if (plugin_) plugin_->Select(tool);
}

void CMeetShareDocCtrl::Toggle(bool& flag, const char* attribute, void (KivoShare_Draw::*apply)(bool)) {
  ShowLook(flag, !flag, attribute, apply);
}

// Only a change is shown and told to the plug-in.
void CMeetShareDocCtrl::ShowLook(bool& flag, bool on, const char* attribute, void (KivoShare_Draw::*apply)(bool)) {
  if (flag == on) return;
  flag = on;
  SetBodyAttribute(attribute, TrueFalse(on));
  if (plugin_) (plugin_.get()->*apply)(on);
}

// A swatch shows as chosen when its own colour ("bgcolor", as its click reads it) is the colour;
// the colour applies whether or not one does.
void CMeetShareDocCtrl::SelectColor(COLORREF colour, bool save) {
  element root = GetRootElement();
  for (int n = 1; n <= kSwatches; ++n) {
    element swatch = root.find_first("[id='rgb_%d']", n);
    if (!swatch.is_valid()) continue;
    const std::wstring own = swatch.attribute("bgcolor");
    if (!own.empty() && ColorFromHtml(own.c_str()) == colour) {
      swatch.set_state(STATE_CHECKED);
      SetElementStyle(L"SELECTOR_COLOR", L"background-color", own.c_str());
    } else {
      swatch.set_state(0, STATE_CHECKED);
    }
  }
  SetElementStyle(L"CMD_COLOR", L"background-color", ColorToHtml(colour).c_str());
  if (plugin_) {
    colour_ = colour;
    SetPen(penMode_);
    if (save) SaveStyle();
  }
  root.update(true);
}

void CMeetShareDocCtrl::SelectWeight(int weight, bool save) {
  element root = GetRootElement();
  for (int n = 1; n <= kWidths; ++n) {
    element choice = root.find_first("td[weight=%d]", n);
    if (!choice.is_valid()) continue;
    if (n != weight) {
      choice.set_state(0, STATE_CHECKED);
      continue;
    }
    choice.set_state(STATE_CHECKED);
    SetPenStyle(penMode_, colour_, weight, save);
  }
}

void CMeetShareDocCtrl::SetPenStyle(bool pen, COLORREF colour, int weight, bool save) {
  if (!plugin_) return;
  colour_ = colour;
  weight_ = weight;
  SetPen(pen);
  if (save) SaveStyle();
}

void CMeetShareDocCtrl::SaveStyle() {
  CConfigMgr* config = GetAppConfig();
  config->SetInt(kSection, L"color", static_cast<int>(colour_));
  config->SetInt(kSection, L"weight", weight_);
  config->Save();
}

void CMeetShareDocCtrl::ClearAll() {
  const std::wstring question = GetLanguageTable().GetText(L"MSG_CLEAR_ALL");
  if (plugin_ && CTools::MsgBox(m_hWnd, question.c_str(), nullptr, MB_OKCANCEL) == IDOK) plugin_->Clear();
}

void CMeetShareDocCtrl::FitTo(int mode) {
  if (plugin_) plugin_->SelfAdapt(static_cast<unsigned char>(mode));
}

// A step in always enlarges and a step out shrinks, within the zoom the page takes.
void CMeetShareDocCtrl::StepZoom(float step) {
  if (plugin_) plugin_->Zoom(Clamped(plugin_->ZoomValue() + step));
}

void CMeetShareDocCtrl::SetZoom(float factor) {
  if (!plugin_) return;
  const float zoom = Clamped(factor);
  plugin_->Zoom(zoom);
  SetElementText(L"SLIDER_VALUE", (std::to_wstring(static_cast<int>(zoom * 100)) + L" %").c_str());
}

void CMeetShareDocCtrl::SyncZoomSlider(const element& under) {
  if (!under.is_valid()) return;
  element slider = under.find_first("[id='SLIDER_ZOOM2']");
  if (!slider.is_valid() || !plugin_) return;
  const int percent = static_cast<int>(plugin_->ZoomValue() * 100);
  htmlayout::set_slider_value(slider, percent, false);
  element shown = under.find_first("[id='SLIDER_VALUE']");
  if (shown.is_valid()) shown.set_text(std::to_wstring(percent) + L" %");
  GetRootElement().update(true);
}

