// A data object carrying one bitmap, the form in which the rich-edit input box takes a picture to
// embed. It holds the caller's bitmap without owning it: every GetData hands out a copy of its
// own, and the object never frees the bitmap it was given.
#pragma once

#include "Platform/ole/OleEmbedding.h"

class CImageDataObject : public IDataObject {
 public:
  CImageDataObject();
  virtual ~CImageDataObject();
  CImageDataObject(const CImageDataObject&) = delete;
  CImageDataObject& operator=(const CImageDataObject&) = delete;

  // Embeds the bitmap at the rich edit's selection (replacing it) as a static picture with the
  // user value. The bitmap stays the caller's.
  static void InsertBitmap(IRichEditOle* richEdit, HBITMAP bitmap, DWORD user);
  // Embeds the file at the rich edit's selection with the user value: its picture, or the file as
  // a document with its name. Nothing for a file that cannot be embedded.
  static void InsertFile(IRichEditOle* richEdit, const wchar_t* path, DWORD user);
  // The object of the file in `storage`, drawn as it shows; null when there is none.
  static IOleObject* CreateFromFile(const wchar_t* path, IStorage* storage);
  // The static picture object of the stored bitmap, living in `site` and `storage`.
  IOleObject* GetOleObject(IOleClientSite* site, IStorage* storage);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  // The count lives and dies with one insertion on the window thread: it is not interlocked.
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

 private:
  ULONG refCount_ = 0;
  BOOL releaseMedium_ = FALSE;
  STGMEDIUM medium_{};
  FORMATETC format_{};
};
