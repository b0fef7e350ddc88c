// Cut, copy and paste through the window system's clipboard. What goes out is the selection's
// text (paragraph ends as CR LF) and, when it holds a picture, the first picture; so other
// programs take either. A control of this process pasting what one of them copied gets the
// very cells back: formats, and pictures with their user values.
#include <cstring>
#include <mutex>

#include "Platform/kernel/GlobalMemory.h"
#include "Platform/richedit/RichEditControl.h"
#include "Platform/user/Clipboard.h"

namespace Platform {
namespace richedit {

namespace {

// What a control copied last, with the text it put on the clipboard to recognise it by.
struct Copied {
  std::mutex lock;
  std::wstring text;
  Cells cells;
};

Copied& LastCopy() {
  static Copied copied;
  return copied;
}

HANDLE TextBlock(const std::wstring& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* chars = block ? static_cast<wchar_t*>(GlobalLock(block)) : nullptr;
  if (!chars) return nullptr;
  std::memcpy(chars, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  return block;
}

std::wstring TextOf(HANDLE block) {
  const auto* chars = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  if (!chars) return std::wstring();
  std::wstring text(chars, wcsnlen(chars, GlobalSize(block) / sizeof(wchar_t)));
  GlobalUnlock(block);
  return text;
}

// The text other programs get: no object characters.
std::wstring PlainText(const Document& doc, CHARRANGE range) {
  std::wstring text;
  for (wchar_t c : doc.Text(range.cpMin, range.cpMax, true))
    if (c != WCH_EMBEDDING) text += c;
  return text;
}

class PictureData : public IDataObject {
 public:
  explicit PictureData(HBITMAP picture) : picture_(picture) {}
  virtual ~PictureData() = default;
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) return E_NOINTERFACE;
    *object = static_cast<IDataObject*>(this);
    return S_OK;
  }
  // Lives on the caller's stack for one creation.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override {
    HANDLE copy = OleDuplicateData(reinterpret_cast<HANDLE>(picture_), CF_BITMAP, 0);
    if (!copy) return E_HANDLE;
    medium->tymed = TYMED_GDI;
    medium->hBitmap = reinterpret_cast<HBITMAP>(copy);
    medium->pUnkForRelease = nullptr;
    return S_OK;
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

std::shared_ptr<Embedded> PictureObject(HBITMAP picture, DWORD user, const CLSID& clsid, IRichEditOle* ole) {
  PictureData data(picture);
  IOleClientSite* site = nullptr;
  ole->GetClientSite(&site);
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  IOleObject* object = nullptr;
  if (FAILED(OleCreateStaticFromData(&data, IID_IOleObject, OLERENDER_FORMAT, &format, site, nullptr,
                                     reinterpret_cast<void**>(&object)))) {
    if (site) site->Release();
    return nullptr;
  }
  REOBJECT record{};
  record.cbStruct = sizeof record;
  record.clsid = clsid;
  record.poleobj = object;
  record.polesite = site;
  record.dvaspect = DVASPECT_CONTENT;
  record.dwUser = user;
  auto made = std::make_shared<Embedded>(record);
  object->Release();
  if (site) site->Release();
  return made;
}

}  // namespace

void Control::Copy() {
  const CHARRANGE range = doc_.Selection();
  if (range.cpMin == range.cpMax || !OpenClipboard(window_)) return;
  EmptyClipboard();
  const std::wstring text = PlainText(doc_, range);
  SetClipboardData(CF_UNICODETEXT, TextBlock(text));
  Cells cells(doc_.Content().begin() + range.cpMin, doc_.Content().begin() + range.cpMax);
  for (const Cell& cell : cells) {
    if (!cell.object || !cell.object->Picture()) continue;
    HANDLE picture = OleDuplicateData(reinterpret_cast<HANDLE>(cell.object->Picture()), CF_BITMAP, 0);
    if (picture) SetClipboardData(CF_BITMAP, picture);
    break;
  }
  CloseClipboard();
  Copied& copied = LastCopy();
  std::lock_guard<std::mutex> guard(copied.lock);
  copied.text = text;
  copied.cells = std::move(cells);
}

bool Control::CanPaste() const {
  return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_BITMAP);
}

void Control::Paste() {
  if (!OpenClipboard(window_)) return;
  const HWND owner = GetClipboardOwner();
  HANDLE textBlock = GetClipboardData(CF_UNICODETEXT);
  const bool hasText = textBlock != nullptr;
  const std::wstring text = TextOf(textBlock);
  HBITMAP picture = nullptr;
  if (HANDLE shared = GetClipboardData(CF_BITMAP))
    picture = reinterpret_cast<HBITMAP>(OleDuplicateData(shared, CF_BITMAP, 0));
  CloseClipboard();
  if (!ole_) ole_ = NewRichEditOle(this);
  Cells cells;
  {
    Copied& copied = LastCopy();
    std::lock_guard<std::mutex> guard(copied.lock);
    if (owner && ControlOf(owner) && hasText && copied.text == text) cells = copied.cells;
  }
  // Our own objects are the copying control's: this one makes its own from their pictures.
  for (Cell& cell : cells) {
    if (!cell.object) continue;
    cell.object = PictureObject(cell.object->Picture(), cell.object->User(), cell.object->Class(), AsInterface(ole_));
    if (!cell.object) cell.ch = L' ';
  }
  if (!cells.empty()) {
    doc_.ReplaceSelection(cells, true);
  } else if (hasText) {
    doc_.ReplaceSelection(text, true);
  } else if (picture) {
    std::shared_ptr<Embedded> object = PictureObject(picture, 0, CLSID_StaticDib, AsInterface(ole_));
    if (object) doc_.ReplaceSelection(Cells{Cell{WCH_EMBEDDING, doc_.FormatOf(doc_.Caret(), doc_.Caret()), object}}, true);
  }
  if (picture) DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
  Changed(true);
}

}  // namespace richedit
}  // namespace Platform
