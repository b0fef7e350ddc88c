#include "Platform/office/PowerPoint.h"

#include "Platform/office/Office.h"
#include "Platform/office/OfficeProcesses.h"
#include "Platform/office/PresentationDeck.h"

namespace Platform {
namespace office {
namespace {

class Application : public DispatchObject {
 public:
  Application() : session_(std::make_shared<PowerPointSession>()) {}
  ~Application() override {
    Quit();
    if (presentations_) presentations_->Release();
  }

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (session_->quit) return RPC_E_DISCONNECTED;
    switch (id) {
      case kAppVisible:
      case kAppDisplayAlerts:
        return PutNumber(flags, arguments, id == kAppVisible ? &visible_ : &alerts_);
      case kAppPresentations:
        return GetPresentations(flags, arguments, result);
      case kAppQuit: {
        const HRESULT plain = PlainMethod(flags, arguments);
        if (plain == S_OK) Quit();
        return plain;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  HRESULT GetPresentations(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) {
    return AnswerObject(flags, arguments, result, [this] {
      if (!presentations_) presentations_ = CreatePresentations(session_);
      presentations_->AddRef();
      return presentations_;
    });
  }

  // The presentations may outlive the application in a caller's hands; they fail from now on.
  void Quit() {
    session_->quit = true;
    EndStartedBy(session_.get());
    EndShows(*session_);
  }

  std::shared_ptr<PowerPointSession> session_;
  DispatchObject* presentations_ = nullptr;
  LONG visible_ = 0;
  LONG alerts_ = 0;
};

class Factory : public ComObject<IClassFactory> {
 public:
  Factory() : ComObject<IClassFactory>(IID_IClassFactory) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Without an office there is no application to start.
    if (!OfficeAvailable()) return CO_E_SERVER_EXEC_FAILURE;
    IDispatch* application = CreatePowerPointApplication();
    const HRESULT asked = application->QueryInterface(iid, object);
    application->Release();
    return asked;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IDispatch* CreatePowerPointApplication() { return new Application(); }

}  // namespace office
}  // namespace Platform

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualIID(clsid, Platform::CLSID_PowerPointApplication)) return CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = new Platform::office::Factory();
  const HRESULT asked = factory->QueryInterface(iid, object);
  factory->Release();
  return asked;
}
