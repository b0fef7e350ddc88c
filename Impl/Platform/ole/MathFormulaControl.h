// The math-formula control of this platform, registered under the class id hosts know it by. It
// edits a formula as the user types it ("x^2+1") in a child window of its host and hands it out
// as formula markup: MathML tokens between "<m:math>" and "</m:math>". Its dispatch interface
// keeps the method numbers hosts call it by: 11 gives the formula, 12 loads one.
#pragma once

#include <string>

#include "Platform/ole/OleControls.h"

namespace Platform {

extern const CLSID CLSID_MathFormulaControl;  // {37131D88-E781-4BE8-A48B-D0CA462DDA6E}
extern const IID IID_IMathFormula;            // {08BC899D-2B96-44DB-9912-11430188EB1C}

class IMathFormula : public IDispatch {
 public:
  virtual HRESULT Clear() = 0;                         // 7
  virtual HRESULT GetText(BSTR* text) = 0;             // 8: the formula as typed
  virtual HRESULT SetText(const wchar_t* text) = 0;    // 9
  virtual HRESULT GetTextLength(LONG* length) = 0;     // 10
  // 11: a VT_ARRAY|VT_UI1 array: a 32-bit count n of UTF-16 units, the markup's 2n bytes in
  // reverse order end to end, then a zero unit.
  virtual HRESULT GetFormula(VARIANT* formula) = 0;
  // 12: formula markup (or a formula as typed) to edit.
  virtual HRESULT LoadFormula(const wchar_t* markup) = 0;

 protected:
  ~IMathFormula() = default;
};

// A new control with one reference.
IUnknown* CreateMathFormulaControl();

// The markup of a formula as typed: letters as identifiers, digit runs as numbers, other
// characters as operators, blanks dropped; empty for an empty formula.
std::wstring FormulaMarkup(const std::wstring& typed);
// The formula as typed back from its markup (the texts of its tokens); other text as it is.
std::wstring FormulaText(const std::wstring& markup);

}  // namespace Platform
