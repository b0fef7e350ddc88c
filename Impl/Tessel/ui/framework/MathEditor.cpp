#include "Tessel/ui/framework/MathEditor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"

namespace {

// The outside math-formula control and the dispatch interface it is created for.
const CLSID kMathControlClass = {0x37131D88, 0xE781, 0x4BE8, {0xA4, 0x8B, 0xD0, 0xCA, 0x46, 0x2D, 0xDA, 0x6E}};
const IID kMathControlInterface = {0x08BC899D, 0x2B96, 0x44DB, {0x99, 0x12, 0x11, 0x43, 0x01, 0x88, 0xEB, 0x1C}};
const DWORD kAnyServer = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
const wchar_t kEditorId[] = L"CTRL_MATHEDITOR";

// A count n of UTF-16 units and their 2n bytes reversed end to end; the text up to its first
// zero unit. An array shorter than it says gives nothing.
std::wstring ReadReversedFormula(const unsigned char* data, size_t size) {
  uint32_t count = 0;
  if (size < 4) return std::wstring();
  std::memcpy(&count, data, 4);
  if (count > (size - 4) / 2) return std::wstring();
  std::vector<unsigned char> bytes(data + 4, data + 4 + 2 * static_cast<size_t>(count));
  std::reverse(bytes.begin(), bytes.end());
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Platform::Utf16ToWide(units);
}

}  // namespace

HRESULT CMathEditorSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceSiteEx) || IsEqualIID(iid, IID_IOleInPlaceSite) ||
             IsEqualIID(iid, IID_IOleWindow)) {
    *object = static_cast<IOleInPlaceSiteEx*>(this);
  } else {
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT CMathEditorSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = owner_.m_hWnd;
  return S_OK;
}

HRESULT CMathEditorSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) {
  if (noRedraw) *noRedraw = FALSE;
  return (flags & ACTIVATE_WINDOWLESS) ? S_FALSE : S_OK;
}

CMathEditCtrl::~CMathEditCtrl() {
  if (IsWindow()) DestroyWindow();
}

BOOL CMathEditCtrl::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      break;
    case WM_SIZE:
      Activate();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      return FALSE;
  }
  result = 0;
  return TRUE;
}

void CMathEditCtrl::OnCreate() {
  void* created = nullptr;
  if (FAILED(CoCreateInstance(kMathControlClass, nullptr, kAnyServer, kMathControlInterface, &created))) return;
  control_ = static_cast<IUnknown*>(created);
  if (!formula_.empty()) Platform::CallBySlot(control_, kLoadFormulaSlot, formula_.c_str());
}

// In place in this window's client area, again at every size change.
void CMathEditCtrl::Activate() {
  if (!control_) return;
  RECT client{0, 0, 0, 0};
  GetClientRect(m_hWnd, &client);
  IOleClientSite* site = nullptr;
  site_.QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(&site));
  IOleObject* object = nullptr;
  if (SUCCEEDED(control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
    object->SetClientSite(site);
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, m_hWnd, &client);
    object->Release();
  }
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->SetObjectRects(&client, &client);
    inPlace->Release();
  }
}

void CMathEditCtrl::OnDestroy() {
  if (!control_) return;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->InPlaceDeactivate();
    inPlace->Release();
  }
  control_->Release();
  control_ = nullptr;
}

std::wstring CMathEditCtrl::GetFormula() {
  if (!control_) return std::wstring();
  VARIANT value;
  VariantInit(&value);
  std::wstring formula;
  if (SUCCEEDED(Platform::CallBySlot(control_, kGetFormulaSlot, &value)) && (value.vt & VT_ARRAY) && value.parray) {
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(value.parray, &data))) {
      formula = ReadReversedFormula(static_cast<const unsigned char*>(data), value.parray->rgsabound[0].cElements);
      SafeArrayUnaccessData(value.parray);
    }
  }
  VariantClear(&value);
  formula_ = formula;
  return formula;
}

LRESULT CMathEditorDialog::on_create_control(LPNMHL_CREATE_CONTROL request) {
  if (htmlayout::dom::element(request->helement).attribute("id") != kEditorId) return 0;
  RECT none{0, 0, 0, 0};
  if (editor_.Create(request->inHwndParent, none)) request->outControlHwnd = editor_.m_hWnd;
  return 0;
}

// The formula is read while the control still exists: the editor window goes with the page.
LRESULT CMathEditorDialog::on_destroy_control(LPNMHL_DESTROY_CONTROL request) {
  if (!editor_.m_hWnd || request->inoutControlHwnd != editor_.m_hWnd) return 0;
  formula_ = editor_.GetFormula();
  request->inoutControlHwnd = nullptr;
  editor_.DestroyWindow();
  return 0;
}

std::wstring EditMathFormula(HWND parent) {
  CMathEditorDialog dialog(parent);
  dialog.alignment = 2;
  return dialog.show_page(CMathEditorDialog::kPage) == 1 ? dialog.Formula() : std::wstring();
}
