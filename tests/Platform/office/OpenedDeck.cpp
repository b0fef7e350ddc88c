#include "OpenedDeck.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/office/PowerPoint.h"
#include "support/TestSupport.h"

using Platform::VariantOf;
using namespace Platform::office;

std::string FakeDeck(const std::string& name) {
  const std::string path = TestEnv::Root() + "/decks/" + name;
  TestEnv::WriteFile(path, std::string("PK\x03\x04", 4) + "slides");
  return path;
}

Opened::Opened(const std::string& deck) {
  application.AttachDispatch(CreatePowerPointApplication());
  VARIANT result;
  VariantInit(&result);
  if (application.GetProperty(kAppPresentations, &result) != S_OK) return;
  presentations.AttachDispatch(result.pdispVal);
  VariantInit(&result);
  opened = presentations.InvokeHelper(
      kPresentationsOpen, DISPATCH_METHOD, &result,
      {VariantOf(Platform::Utf8ToWide(deck).c_str()), VariantOf(0), VariantOf(-1), VariantOf(-1)});
  if (opened == S_OK) presentation.AttachDispatch(result.pdispVal);
}

HRESULT Opened::SaveAs(const std::string& target, LONG format) {
  return presentation.InvokeHelper(kPresentationSaveAs, DISPATCH_METHOD, nullptr,
                                   {VariantOf(Platform::Utf8ToWide(target).c_str()), VariantOf(format), VariantOf(1)});
}

HRESULT Opened::Quit() { return application.InvokeHelper(kAppQuit, DISPATCH_METHOD, nullptr); }
