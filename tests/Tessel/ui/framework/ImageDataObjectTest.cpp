#include <gtest/gtest.h>

#include <vector>

#include "Tessel/ui/framework/CImageDataObject.h"

namespace {

const IID kOtherIid = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool IsBitmap(HBITMAP bitmap) {
  BITMAP shape{};
  return GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof(shape), &shape) == static_cast<int>(sizeof(shape));
}

// A data object holding the bitmap as the rich edit's insertion stores it, with one reference.
IDataObject* Holding(HBITMAP bitmap) {
  IDataObject* object = nullptr;
  EXPECT_EQ((new CImageDataObject())->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&object)), S_OK);
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = bitmap;
  EXPECT_EQ(object->SetData(&format, &medium, TRUE), S_OK);
  return object;
}

class ImageDataObject : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<BYTE> pixels(4 * 4 * 4, 0x5A);
    bitmap_ = CreateBitmap(4, 4, 1, 32, pixels.data());
    ASSERT_NE(bitmap_, nullptr);
  }
  void TearDown() override { DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap_)); }
  HBITMAP bitmap_ = nullptr;
};

TEST_F(ImageDataObject, AnswersOnlyForItsTwoInterfaces) {
  IDataObject* object = Holding(bitmap_);
  void* got = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, &got), S_OK);
  EXPECT_EQ(got, object);
  EXPECT_EQ(object->QueryInterface(IID_IDataObject, &got), S_OK);
  EXPECT_EQ(object->QueryInterface(kOtherIid, &got), E_NOINTERFACE);
  EXPECT_EQ(got, nullptr);
  // One reference of Holding and the two answered queries; the refused one took none.
  EXPECT_EQ(object->AddRef(), 4u);
  for (ULONG left = 3; left > 0; --left) EXPECT_EQ(object->Release(), left);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_TRUE(IsBitmap(bitmap_));
}

TEST_F(ImageDataObject, EveryGetDataIsACopyOfItsOwn) {
  IDataObject* object = Holding(bitmap_);
  FORMATETC anyFormat{};
  STGMEDIUM first{};
  STGMEDIUM second{};
  ASSERT_EQ(object->GetData(&anyFormat, &first), S_OK);
  ASSERT_EQ(object->GetData(&anyFormat, &second), S_OK);
  EXPECT_EQ(first.tymed, static_cast<DWORD>(TYMED_GDI));
  EXPECT_EQ(first.pUnkForRelease, nullptr);
  EXPECT_NE(first.hBitmap, bitmap_);
  EXPECT_NE(first.hBitmap, second.hBitmap);
  ReleaseStgMedium(&first);
  EXPECT_TRUE(IsBitmap(second.hBitmap));
  ReleaseStgMedium(&second);
  object->Release();
  // The bitmap stays the caller's, alive after the object is gone.
  EXPECT_TRUE(IsBitmap(bitmap_));
}

TEST_F(ImageDataObject, WithoutABitmapGetDataFailsAndTheRestIsNotImplemented) {
  IDataObject* object = nullptr;
  ASSERT_EQ((new CImageDataObject())->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&object)), S_OK);
  FORMATETC format{};
  STGMEDIUM medium{};
  EXPECT_EQ(object->GetData(&format, &medium), E_HANDLE);
  IEnumFORMATETC* formats = nullptr;
  IEnumSTATDATA* advises = nullptr;
  DWORD connection = 0;
  EXPECT_EQ(object->GetDataHere(&format, &medium), E_NOTIMPL);
  EXPECT_EQ(object->QueryGetData(&format), E_NOTIMPL);
  EXPECT_EQ(object->GetCanonicalFormatEtc(&format, &format), E_NOTIMPL);
  EXPECT_EQ(object->EnumFormatEtc(1, &formats), E_NOTIMPL);
  EXPECT_EQ(object->DAdvise(&format, 0, nullptr, &connection), E_NOTIMPL);
  EXPECT_EQ(object->DUnadvise(connection), E_NOTIMPL);
  EXPECT_EQ(object->EnumDAdvise(&advises), E_NOTIMPL);
  object->Release();
}

}  // namespace
