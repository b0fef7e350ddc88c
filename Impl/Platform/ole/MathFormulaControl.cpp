#include "Platform/ole/MathFormulaControl.h"

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <utility>

#include "Platform/kernel/CodePages.h"
#include "Platform/ole/ComObject.h"
#include "Platform/user/User.h"

namespace Platform {

const CLSID CLSID_MathFormulaControl = {0x37131D88, 0xE781, 0x4BE8, {0xA4, 0x8B, 0xD0, 0xCA, 0x46, 0x2D, 0xDA, 0x6E}};
const IID IID_IMathFormula = {0x08BC899D, 0x2B96, 0x44DB, {0x99, 0x12, 0x11, 0x43, 0x01, 0x88, 0xEB, 0x1C}};

namespace {

const wchar_t kEditClass[] = L"TesselMathFormulaEdit";

std::wstring Escaped(wchar_t c) {
  switch (c) {
    case L'&': return L"&amp;";
    case L'<': return L"&lt;";
    case L'>': return L"&gt;";
    default: return std::wstring(1, c);
  }
}

std::wstring Token(const wchar_t* tag, const std::wstring& text) {
  return std::wstring(L"<") + tag + L">" + text + L"</" + tag + L">";
}

class MathFormulaControl final : public IMathFormula, public IOleObject, public IOleInPlaceObject {
 public:
  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override {
    IMathFormula* formula = this;
    IOleInPlaceObject* inPlace = this;
    return ComLookup(iid, object, {{&IID_IMathFormula, formula}, {&IID_IDispatch, formula},
                                   {&IID_IOleObject, static_cast<IOleObject*>(this)},
                                   {&IID_IOleInPlaceObject, inPlace}, {&IID_IOleWindow, inPlace}});
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    const ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: the methods are called by their slots only.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, wchar_t**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

  // IMathFormula
  HRESULT Clear() override { return SetText(L""); }
  HRESULT GetText(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = SysAllocString(typed_.c_str());
    return S_OK;
  }
  HRESULT SetText(const wchar_t* text) override {
    typed_ = text ? text : L"";
    return S_OK;
  }
  HRESULT GetTextLength(LONG* length) override {
    if (!length) return E_POINTER;
    *length = static_cast<LONG>(typed_.size());
    return S_OK;
  }
  HRESULT GetFormula(VARIANT* formula) override {
    if (!formula) return E_POINTER;
    const std::u16string units = WideToUtf16(FormulaMarkup(typed_));
    const ULONG bytes = static_cast<ULONG>(units.size() * 2);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4 + bytes + 2);
    if (!array) return E_FAIL;
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    auto* out = static_cast<unsigned char*>(data);
    const uint32_t count = static_cast<uint32_t>(units.size());
    std::memcpy(out, &count, 4);
    for (size_t i = 0; i < units.size(); ++i) {
      out[4 + 2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
      out[4 + 2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    // Handed out reversed end to end, as hosts of this control undo it.
    for (ULONG i = 0; i < bytes / 2; ++i) std::swap(out[4 + i], out[4 + bytes - 1 - i]);
    SafeArrayUnaccessData(array);
    VariantClear(formula);
    formula->vt = VT_ARRAY | VT_UI1;
    formula->parray = array;
    return S_OK;
  }
  HRESULT LoadFormula(const wchar_t* markup) override { return SetText(FormulaText(markup ? markup : L"").c_str()); }

  // IOleObject: in-place activation in the host's window.
  HRESULT SetClientSite(IOleClientSite* site) override {
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(const wchar_t*, const wchar_t*) override { return S_OK; }
  HRESULT Close(DWORD) override { return InPlaceDeactivate(); }
  HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND parent, const RECT* position) override {
    if (verb != OLEIVERB_INPLACEACTIVATE) return E_NOTIMPL;
    if (site) site_ = site;
    if (!window_) {
      if (!parent) return E_INVALIDARG;
      RegisterEditClass();
      window_ = CreateWindowExW(0, kEditClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, nullptr, this);
      if (!window_) return E_FAIL;
      SetFocus(window_);
    }
    return SetObjectRects(position, position);
  }
  HRESULT EnumVerbs(void**) override { return E_NOTIMPL; }
  HRESULT Update() override { return S_OK; }
  HRESULT IsUpToDate() override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_MathFormulaControl;
    return S_OK;
  }
  HRESULT GetUserType(DWORD, wchar_t**) override { return E_NOTIMPL; }
  HRESULT SetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
  HRESULT GetExtent(DWORD, SIZE*) override { return E_NOTIMPL; }
  HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    if (status) *status = 0;
    return S_OK;
  }
  HRESULT SetColorScheme(void*) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  HRESULT GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    return S_OK;
  }
  HRESULT UIDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(const RECT* position, const RECT*) override {
    if (!window_) return E_FAIL;
    if (position) {
      MoveWindow(window_, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, FALSE);
    }
    return S_OK;
  }
  HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }

 private:
  ~MathFormulaControl() { InPlaceDeactivate(); }

  static void RegisterEditClass() {
    static const bool registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = &EditProc;
      windowClass.lpszClassName = kEditClass;
      return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
  }

  // The editor: typed characters extend the formula, Backspace takes the last one back.
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<MathFormulaControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_CHAR) {
      const wchar_t c = static_cast<wchar_t>(wParam);
      if (c == VK_BACK) {
        if (!self->typed_.empty()) self->typed_.pop_back();
      } else if (c >= L' ') {
        self->typed_ += c;
      }
      return 0;
    }
    if (self && message == WM_NCDESTROY) self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  ComReferences references_;
  IOleClientSite* site_ = nullptr;  // not held: the site outlives the activation
  HWND window_ = nullptr;
  std::wstring typed_;
};

}  // namespace

IUnknown* CreateMathFormulaControl() { return static_cast<IMathFormula*>(new MathFormulaControl); }

std::wstring FormulaMarkup(const std::wstring& typed) {
  std::wstring tokens;
  for (size_t i = 0; i < typed.size();) {
    const wchar_t c = typed[i];
    if (std::iswspace(c)) {
      ++i;
    } else if (std::iswdigit(c)) {
      size_t end = i;
      while (end < typed.size() && (std::iswdigit(typed[end]) || typed[end] == L'.')) ++end;
      tokens += Token(L"mn", typed.substr(i, end - i));
      i = end;
    } else {
      tokens += Token(std::iswalpha(c) ? L"mi" : L"mo", Escaped(c));
      ++i;
    }
  }
  return tokens.empty() ? std::wstring() : L"<m:math><mrow>" + tokens + L"</mrow></m:math>";
}

std::wstring FormulaText(const std::wstring& markup) {
  if (markup.compare(0, 8, L"<m:math>") != 0) return markup;
  std::wstring text;
  bool inTag = false;
  for (size_t i = 0; i < markup.size(); ++i) {
    const wchar_t c = markup[i];
    if (c == L'<') {
      inTag = true;
    } else if (c == L'>') {
      inTag = false;
    } else if (!inTag && c == L'&') {
      const size_t end = markup.find(L';', i);
      const std::wstring entity = end == std::wstring::npos ? std::wstring() : markup.substr(i, end - i + 1);
      text += entity == L"&lt;" ? L"<" : entity == L"&gt;" ? L">" : L"&";
      if (!entity.empty()) i = end;
    } else if (!inTag) {
      text += c;
    }
  }
  return text;
}

}  // namespace Platform
