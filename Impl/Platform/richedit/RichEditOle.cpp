// The control's OLE interface: its embedded objects by index, inserting one, and the client site
// objects live in. It outlives the control when a caller still holds it; it then answers
// nothing.
#include "Platform/ole/ComObject.h"
#include "Platform/richedit/RichEditControl.h"

namespace Platform {
namespace richedit {

namespace {

class ClientSite : public ComObject<IOleClientSite> {
 public:
  ClientSite() : ComObject<IOleClientSite>(IID_IOleClientSite) {}
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
};

}  // namespace

class RichEditOle : public ComObject<IRichEditOle> {
 public:
  explicit RichEditOle(Control* control) : ComObject<IRichEditOle>(IID_IRichEditOle), control_(control) {}

  void Detach() {
    control_ = nullptr;
    Release();
  }

  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = control_ ? new ClientSite() : nullptr;
    return control_ ? S_OK : E_FAIL;
  }
  LONG GetObjectCount() override {
    return control_ ? static_cast<LONG>(control_->Doc().ObjectPositions().size()) : 0;
  }
  LONG GetLinkCount() override { return 0; }
  HRESULT GetObject(LONG index, REOBJECT* object, DWORD flags) override {
    if (!control_ || !object) return E_INVALIDARG;
    const std::vector<LONG> positions = control_->Doc().ObjectPositions();
    LONG cp = -1;
    if (index == REO_IOB_USE_CP) {
      cp = object->cp;
    } else if (index == REO_IOB_SELECTION) {
      cp = control_->Doc().Selection().cpMin;
    } else if (index >= 0 && index < static_cast<LONG>(positions.size())) {
      cp = positions[static_cast<size_t>(index)];
    }
    if (cp < 0 || cp >= control_->Doc().Length()) return E_INVALIDARG;
    const Cell& cell = control_->Doc().Content()[static_cast<size_t>(cp)];
    if (!cell.object) return E_INVALIDARG;
    cell.object->Fill(*object, cp, flags);
    return S_OK;
  }
  HRESULT InsertObject(REOBJECT* object) override {
    if (!control_ || !object || !object->poleobj) return E_INVALIDARG;
    control_->InsertObject(*object);
    return S_OK;
  }
  HRESULT ConvertObject(LONG, REFCLSID, const char*) override { return E_NOTIMPL; }
  HRESULT ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
  HRESULT SetHostNames(const char*, const char*) override { return S_OK; }
  HRESULT SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }
  HRESULT SetDvaspect(LONG, DWORD) override { return E_NOTIMPL; }
  HRESULT HandsOffStorage(LONG) override { return E_NOTIMPL; }
  HRESULT SaveCompleted(LONG, IStorage*) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT ImportDataObject(IDataObject*, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

 private:
  Control* control_;
};

RichEditOle* NewRichEditOle(Control* control) { return new RichEditOle(control); }
void DetachRichEditOle(RichEditOle* ole) { ole->Detach(); }
IRichEditOle* AsInterface(RichEditOle* ole) { return ole; }

}  // namespace richedit
}  // namespace Platform
