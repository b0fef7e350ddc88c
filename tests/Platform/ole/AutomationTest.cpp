#include <gtest/gtest.h>

#include <vector>

#include "Platform/ole/DispatchDriver.h"
#include "Platform/ole/DispatchObject.h"

namespace {

using Platform::VariantOf;

// Keeps what Invoke was handed, as a server written against the interface sees it.
class RawServer : public Platform::ComObject<IDispatch> {
 public:
  RawServer() : Platform::ComObject<IDispatch>(IID_IDispatch) {}
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, wchar_t**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    this->flags = flags;
    numbers.clear();
    for (UINT i = 0; i < params->cArgs; ++i) numbers.push_back(params->rgvarg[i].vt == VT_I4 ? params->rgvarg[i].lVal : -99);
    named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    return S_OK;
  }
  WORD flags = 0;
  std::vector<LONG> numbers;
  std::vector<DISPID> named;
};

// Hands its members their arguments back as it got them.
class OrderedServer : public Platform::DispatchObject {
 public:
  std::vector<LONG> numbers;

 protected:
  HRESULT Call(DISPID, WORD, const std::vector<VARIANT>& arguments, VARIANT*) override {
    numbers.clear();
    for (const VARIANT& argument : arguments) {
      LONG value = 0;
      if (!Platform::ArgumentNumber(argument, &value)) return DISP_E_TYPEMISMATCH;
      numbers.push_back(value);
    }
    return S_OK;
  }
};

// Automation hands a member's arguments over last one first, and a property put names its value;
// servers of this platform get them back in the member's order.
TEST(Automation, ArgumentsTravelLastFirstAndAPutNamesItsValue) {
  RawServer* raw = new RawServer();
  COleDispatchDriver driver;
  driver.AttachDispatch(raw);
  EXPECT_EQ(driver.InvokeHelper(7, DISPATCH_METHOD, nullptr, {VariantOf(1), VariantOf(2), VariantOf(3)}), S_OK);
  EXPECT_EQ(raw->numbers, (std::vector<LONG>{3, 2, 1}));
  EXPECT_TRUE(raw->named.empty());
  EXPECT_EQ(driver.SetProperty(8, VariantOf(5)), S_OK);
  EXPECT_EQ(raw->flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(raw->named, std::vector<DISPID>{DISPID_PROPERTYPUT});

  OrderedServer* ordered = new OrderedServer();
  driver.AttachDispatch(ordered);
  EXPECT_EQ(driver.InvokeHelper(7, DISPATCH_METHOD, nullptr, {VariantOf(1), VariantOf(2), VariantOf(3)}), S_OK);
  EXPECT_EQ(ordered->numbers, (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(driver.InvokeHelper(7, DISPATCH_METHOD, nullptr, {VariantOf(L"text")}), DISP_E_TYPEMISMATCH);
}

}  // namespace
