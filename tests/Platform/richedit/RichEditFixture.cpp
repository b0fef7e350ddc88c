#include "RichEditFixture.h"

#include <map>

namespace RichEditTest {

namespace {

std::map<HWND, Host*>& Hosts() {
  static std::map<HWND, Host*> hosts;
  return hosts;
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Hosts().find(window);
  if (message == WM_NOTIFY && it != Hosts().end()) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == EN_LINK) {
      it->second->links.push_back(*reinterpret_cast<const ENLINK*>(lParam));
      return it->second->linkAnswer;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class PictureData : public IDataObject {
 public:
  explicit PictureData(HBITMAP picture) : picture_(picture) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override {
    medium->tymed = TYMED_GDI;
    medium->hBitmap = reinterpret_cast<HBITMAP>(OleDuplicateData(reinterpret_cast<HANDLE>(picture_), CF_BITMAP, 0));
    medium->pUnkForRelease = nullptr;
    return medium->hBitmap ? S_OK : E_HANDLE;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  HBITMAP picture_;
};

}  // namespace

HBITMAP SolidBitmap(int size, COLORREF colour) {
  std::vector<DWORD> pixels(static_cast<size_t>(size * size),
                            0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
  return CreateBitmap(size, size, 1, 32, pixels.data());
}

bool InsertPicture(HWND edit, HBITMAP picture, DWORD user) {
  IRichEditOle* ole = nullptr;
  if (!SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return false;
  IOleClientSite* site = nullptr;
  ole->GetClientSite(&site);
  PictureData data(picture);
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  IOleObject* object = nullptr;
  const bool made = SUCCEEDED(OleCreateStaticFromData(&data, IID_IOleObject, OLERENDER_FORMAT, &format, site, nullptr,
                                                      reinterpret_cast<void**>(&object)));
  bool inserted = false;
  if (made) {
    REOBJECT record{};
    record.cbStruct = sizeof record;
    record.cp = REO_CP_SELECTION;
    object->GetUserClassID(&record.clsid);
    record.poleobj = object;
    record.polesite = site;
    record.dvaspect = DVASPECT_CONTENT;
    record.dwUser = user;
    inserted = SUCCEEDED(ole->InsertObject(&record));
    object->Release();
  }
  if (site) site->Release();
  ole->Release();
  return inserted;
}

std::vector<Embedded> Objects(HWND edit) {
  std::vector<Embedded> found;
  IRichEditOle* ole = nullptr;
  if (!SendMessageW(edit, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole) return found;
  for (LONG i = 0; i < ole->GetObjectCount(); ++i) {
    REOBJECT record{};
    record.cbStruct = sizeof record;
    if (SUCCEEDED(ole->GetObject(i, &record, REO_GETOBJ_NO_INTERFACES))) found.push_back(Embedded{record.cp, record.dwUser});
  }
  ole->Release();
  return found;
}

Host::Host(DWORD style) {
  Platform::LoadRichEditLibrary();
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ParentProc;
    windowClass.lpszClassName = L"RichEditTestParent";
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  parent = CreateWindowExW(0, L"RichEditTestParent", L"", WS_OVERLAPPED, 0, 0, 320, 200, nullptr, nullptr, nullptr, nullptr);
  Hosts()[parent] = this;
  edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"", style, 0, 0, 300, 120, parent, reinterpret_cast<HMENU>(1202),
                         nullptr, nullptr);
}

Host::~Host() {
  DestroyWindow(parent);
  Hosts().erase(parent);
  for (int key : {VK_CONTROL, VK_SHIFT}) Platform::SetKeyHeld(key, false);
}

void Host::Type(const std::wstring& text) const {
  for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

void Host::Key(UINT key, bool ctrl, bool shift) const {
  Platform::SetKeyHeld(VK_CONTROL, ctrl);
  Platform::SetKeyHeld(VK_SHIFT, shift);
  SendMessageW(edit, WM_KEYDOWN, key, 0);
  Platform::SetKeyHeld(VK_CONTROL, false);
  Platform::SetKeyHeld(VK_SHIFT, false);
}

CHARRANGE Host::Selection() const {
  CHARRANGE range{};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

void Host::Select(LONG from, LONG to) const {
  CHARRANGE range{from, to};
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

std::wstring Host::Text() const {
  wchar_t buffer[4096] = {};
  GetWindowTextW(edit, buffer, 4096);
  return buffer;
}

}  // namespace RichEditTest
