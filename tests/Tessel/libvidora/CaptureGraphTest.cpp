#include <gtest/gtest.h>

#include <vector>

#include "Platform/media/CameraSources.h"
#include "Tessel/libvidora/VideoGraph.h"
#include "support/TestSupport.h"

namespace {

using Platform::CameraFormat;

struct Cameras {
  explicit Cameras(std::vector<std::shared_ptr<Platform::CameraSource>> list) {
    Platform::SetCameraSources(std::move(list));
  }
  ~Cameras() { Platform::SetCameraSources({}); }
};

std::shared_ptr<Platform::CameraSource> Camera(const wchar_t* name, std::vector<CameraFormat> formats) {
  return Platform::MakeGeneratedCamera(name, std::move(formats));
}

TEST(CaptureGraph, DevicesAreOrderedByDisplayNameWhateverTheirOrder) {
  Cameras cameras({Camera(L"dev-b", {{160, 120, 15}}), Camera(L"dev-a", {{320, 240, 15}})});
  DeviceMap devices;
  EnumDevices(CLSID_VideoInputDeviceCategory, &devices);
  ASSERT_EQ(2u, devices.size());
  EXPECT_EQ(L"dev-a", devices.begin()->second);
  EXPECT_EQ(L"dev-b", std::next(devices.begin())->second);

  DSVideoCaptureDevice device(devices.begin()->first, 320, 240, 15);
  DSVideoGraph graph;
  EXPECT_EQ(0, graph.Create(&device));
  EXPECT_EQ(320, device.DeliveredWidth()) << "the first display name is dev-a's";
}

struct SizeCase {
  const char* name;
  std::vector<CameraFormat> formats;
  int deliveredWidth;
  int deliveredHeight;
};

class CaptureGraphSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CaptureGraphSize, RequestedSizeIsAppliedOnlyWhereTheCameraListsIt) {
  Cameras cameras({Camera(L"cam", GetParam().formats)});
  DeviceMap devices;
  EnumDevices(CLSID_VideoInputDeviceCategory, &devices);
  ASSERT_EQ(1u, devices.size());
  DSVideoCaptureDevice device(devices.begin()->first, 640, 480, 15);
  DSVideoGraph graph;
  EXPECT_EQ(0, graph.Create(&device));
  EXPECT_TRUE(graph.Built());
  EXPECT_EQ(GetParam().deliveredWidth, device.DeliveredWidth());
  EXPECT_EQ(GetParam().deliveredHeight, device.DeliveredHeight());
}

INSTANTIATE_TEST_SUITE_P(
    CaptureGraph, CaptureGraphSize,
    ::testing::Values(SizeCase{"Listed", {{320, 240, 15}, {640, 480, 15}}, 640, 480},
                      SizeCase{"NotListed", {{320, 240, 15}, {800, 600, 15}}, 320, 240}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(CaptureGraph, NoCameraBuildsNothingAndSucceeds) {
  DSVideoCaptureDevice device(L"", 640, 480, 15);
  DSVideoGraph graph;
  EXPECT_EQ(0, graph.Create(&device));
  EXPECT_FALSE(graph.Built());
  EXPECT_EQ(nullptr, graph.MediaControl());
}

TEST(CaptureGraph, ACameraThatIsGoneFailsTheBuild) {
  Cameras cameras({Camera(L"here", {{64, 48, 15}})});
  DeviceMap devices;
  EnumDevices(CLSID_VideoInputDeviceCategory, &devices);
  std::wstring gone = devices.begin()->first;
  gone.replace(gone.size() - 4, 4, L"gone");
  DSVideoCaptureDevice device(gone, 64, 48, 15);
  DSVideoGraph graph;
  EXPECT_EQ(-1, graph.Create(&device));
  EXPECT_FALSE(graph.Built());
}

TEST(CaptureGraph, BufferGrowsToTheLargestPictureAndNeverShrinks) {
  DSGrabberCallback callback;
  std::vector<uint8_t> copy;
  EXPECT_FALSE(callback.CopyFrame(&copy));
  struct Step {
    LONG length;
    size_t size;
  };
  for (const Step step : {Step{100, 100}, Step{50, 100}, Step{200, 200}}) {
    std::vector<BYTE> picture(static_cast<size_t>(step.length), static_cast<BYTE>(step.length));
    EXPECT_EQ(S_OK, callback.BufferCB(0.0, picture.data(), step.length));
    EXPECT_EQ(step.size, callback.BufferSize()) << step.length;
    ASSERT_TRUE(callback.CopyFrame(&copy));
    EXPECT_EQ(step.size, copy.size());
    EXPECT_EQ(static_cast<BYTE>(step.length), copy.front());
  }
  EXPECT_EQ(E_POINTER, callback.BufferCB(0.0, nullptr, 10));
}

TEST(CaptureGraph, RunningGraphKeepsTheCamerasLatestPicture) {
  Cameras cameras({Camera(L"cam", {{64, 48, 30}})});
  DeviceMap devices;
  EnumDevices(CLSID_VideoInputDeviceCategory, &devices);
  DSVideoCaptureDevice device(devices.begin()->first, 64, 48, 30);
  DSVideoGraph graph;
  ASSERT_EQ(0, graph.Create(&device));
  ASSERT_TRUE(graph.Built());
  ASSERT_EQ(S_OK, graph.MediaControl()->Run());
  std::vector<uint8_t> picture;
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    return graph.Grabber().CopyFrame(&picture) && Platform::ReadGeneratedFrameNumber(picture.data(), 64, 48) >= 2;
  }));
  EXPECT_EQ(64u * 48 * 3, picture.size());
  EXPECT_EQ(S_OK, graph.MediaControl()->Stop());
  LONG code = 0;
  EXPECT_EQ(S_OK, graph.MediaEvent()->WaitForCompletion(-1, &code)) << "a stopped graph has nothing to wait for";
}

}  // namespace
