#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/richedit/RichEditLibrary.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/CImageDataObject.h"
#include "support/TestSupport.h"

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

// A 24-bit BMP file of width x height pixels.
std::string BmpFile(int width, int height) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string file(54 + static_cast<size_t>(stride) * height, '\0');
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, static_cast<uint32_t>(file.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return file;
}

SIZE PictureSize(IOleObject* object) {
  HBITMAP picture = Platform::ObjectPicture(object);
  BITMAP shape{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(picture), sizeof shape, &shape);
  DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
  return SIZE{shape.bmWidth, shape.bmHeight};
}

// A file embedded in the send box: a picture file shows its picture, any other file a sheet with
// its name; a file that is not there embeds nothing.
TEST_F(ImageDataObject, AFileIsEmbeddedAsItsPictureOrAsADocument) {
  ASSERT_TRUE(Platform::LoadRichEditLibrary());
  HWND box = CreateWindowExW(0, L"RichEdit20W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_TRUE(box);
  IRichEditOle* ole = nullptr;
  ASSERT_TRUE(SendMessageW(box, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
  const std::string picture = TestEnv::Root() + "/drawing.bmp", notes = TestEnv::Root() + "/notes.txt";
  TestEnv::WriteFile(picture, BmpFile(6, 4));
  TestEnv::WriteFile(notes, "the notes");
  const struct {
    std::string path;
    LONG objects;
    SIZE size;
  } cases[] = {{picture, 1, {6, 4}}, {notes, 2, {120, 92}}, {TestEnv::Root() + "/missing.txt", 2, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CImageDataObject::InsertFile(ole, Platform::Utf8ToWide(c.path).c_str(), 7);
    ASSERT_EQ(ole->GetObjectCount(), c.objects);
    if (c.size.cx == 0) continue;
    REOBJECT object{};
    object.cbStruct = sizeof object;
    ASSERT_EQ(ole->GetObject(c.objects - 1, &object, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(object.dwUser, 7u);
    const SIZE shown = PictureSize(object.poleobj);
    EXPECT_EQ(shown.cx, c.size.cx);
    EXPECT_EQ(shown.cy, c.size.cy);
    object.poleobj->Release();
  }
  ole->Release();
  DestroyWindow(box);
}

}  // namespace
