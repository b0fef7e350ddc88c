// The math formula editor of the chat: a modal page dialog ("dlgmatheditor.htm") whose widget
// "CTRL_MATHEDITOR" hosts the math-formula control in place. The dialog's formula is what the
// control held when the dialog closed; a control that is not registered leaves the editor empty
// and the formula empty.
#pragma once

#include <string>

#include "Platform/htmlayout/Dialog.h"
#include "Platform/ole/OleControls.h"
#include "Platform/user/AtlWindow.h"

class CMathEditCtrl;

// The OLE site the control talks to: its window is the editor window. Lives inside the editor
// window's object, so its reference counts do nothing.
class CMathEditorSite : public IOleClientSite, public IOleInPlaceSiteEx {
 public:
  explicit CMathEditorSite(CMathEditCtrl& owner) : owner_(owner) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 0; }
  ULONG Release() override { return 0; }

  HRESULT SaveObject() override { return E_NOTIMPL; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer**) override { return E_NOTIMPL; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT CanInPlaceActivate() override { return E_NOTIMPL; }
  HRESULT OnInPlaceActivate() override { return E_NOTIMPL; }
  HRESULT OnUIActivate() override { return S_OK; }
  HRESULT GetWindowContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, RECT*, RECT*, OLEINPLACEFRAMEINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override { return E_NOTIMPL; }
  HRESULT OnInPlaceDeactivate() override { return E_NOTIMPL; }
  HRESULT DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT OnPosRectChange(const RECT*) override { return E_NOTIMPL; }
  HRESULT OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
  HRESULT OnInPlaceDeactivateEx(BOOL) override { return E_NOTIMPL; }
  HRESULT RequestUIActivate() override { return E_NOTIMPL; }

 private:
  CMathEditCtrl& owner_;
};

class CMathEditCtrl : public ATL::CWindowImpl<CMathEditCtrl, ATL::CWindow, ATL::CWinTraits<0x56000000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"MathEditCtrl", 0, COLOR_WINDOW + 1)
  // Dispatch methods of the control, by their slots.
  static const int kGetFormulaSlot = 11;
  static const int kLoadFormulaSlot = 12;

  CMathEditCtrl() : site_(*this) {}
  ~CMathEditCtrl() override;

  // Loaded into the control when it is created.
  void SetFormula(const std::wstring& formula) { formula_ = formula; }
  // The control's formula now (also kept as the formula text); empty without a control or when
  // it cannot tell.
  std::wstring GetFormula();
  bool HasControl() const { return control_ != nullptr; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void OnCreate();
  void Activate();
  void OnDestroy();

  IUnknown* control_ = nullptr;
  CMathEditorSite site_;
  std::wstring formula_;
};

class CMathEditorDialog : public htmlayout::dialog {
 public:
  static constexpr const wchar_t* kPage = L"dlgmatheditor.htm";

  explicit CMathEditorDialog(HWND parent) : htmlayout::dialog(parent, 0x80C80000, 0x109) {}
  const std::wstring& Formula() const { return formula_; }

  LRESULT on_create_control(LPNMHL_CREATE_CONTROL request) override;
  LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL request) override;

 private:
  CMathEditCtrl editor_;
  std::wstring formula_;
};

// Shows the editor over `parent`; the formula of a run that ended with OK, else empty. Nothing is
// shown when the page is missing.
std::wstring EditMathFormula(HWND parent);
