#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "Platform/kernel/OleAuto.h"
#include "Platform/media/WaveIn.h"
#include "Tessel/core/Tools.h"

namespace {

TEST(FrameworkToolsFormat, SizesAndDurations) {
  const struct {
    DWORD bytes;
    const wchar_t* text;
  } sizes[] = {{0, L"0Byte"},         {1024, L"1024Byte"},          {1025, L"1.00KB"},
               {1536, L"1.50KB"},     {1048576, L"1024.00KB"},      {1048577, L"1.00MB"},
               {5u << 20, L"5.00MB"}, {0xFFFFFFFFu, L"4096.00MB"}};
  for (const auto& c : sizes) EXPECT_EQ(CTools::FormatFileSize(c.bytes), c.text) << c.bytes;

  const struct {
    DWORD seconds;
    const wchar_t* text;
  } durations[] = {{0, L"00:00:00"},    {59, L"00:00:59"},    {60, L"00:01:00"},
                   {3599, L"00:59:59"}, {3600, L"01:00:00"}, {360000, L"100:00:00"}};
  for (const auto& c : durations) EXPECT_EQ(CTools::FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(FrameworkToolsFormat, LocalTimesGoBothWays) {
  const __time64_t time = CTools::ParseTime(L"2026-03-07 09:05:30", L"%d-%d-%d %d:%d:%d");
  ASSERT_NE(time, 0);
  EXPECT_EQ(CTools::FormatTime(time), L"2026/03/07 09:05");
  EXPECT_EQ(CTools::ParseTime(L"no time", L"%d-%d-%d %d:%d:%d"), 0);

  SYSTEMTIME st{};
  st.wYear = 2026, st.wMonth = 3, st.wDay = 7, st.wHour = 9, st.wMinute = 5, st.wSecond = 30;
  DATE date = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
  EXPECT_EQ(CTools::FormatTime(CTools::VariantTimeToTime(date)), L"2026/03/07 09:05");
  EXPECT_EQ(CTools::ParseDate(L"2026-03-07 09:05:30"), date);
  EXPECT_EQ(CTools::ParseDate(L"2026/03/07"), std::floor(date));
  EXPECT_EQ(CTools::ParseDate(L"tomorrow"), 0);
  EXPECT_EQ(CTools::ParseDate(L"2026-13-07"), 0);

  EXPECT_EQ(CTools::VariantTimeToTime(1.5), 0);  // 1899-12-31
  const __time64_t now = static_cast<__time64_t>(std::time(nullptr));
  EXPECT_LE(now, CTools::VariantTimeToTime(0));

  const struct {
    const wchar_t* text;
    int number;
  } numbers[] = {{L"0930", 9}, {L"12:45", 12}, {L"7", 7}, {L"x1", 0}, {L"", 0}};
  for (const auto& c : numbers) EXPECT_EQ(CTools::ParseLeadingNumber(c.text), c.number) << c.text;
}

TEST(FrameworkToolsChecks, AddressesAndFileNames) {
  const struct {
    const wchar_t* address;
    bool valid;
  } addresses[] = {{L"a@b.c", true},         {L"Mary.Jones@Example.COM", true}, {L"a_b-c@d-e.f.g", true},
                   {L"a@b.", false},          {L"ab@cd", false},                 {L"@bc.de", false},
                   {L"a@b@c.d", false},       {L"a@.cd", false},                 {L"a@b.c", true},
                   {L"ab c@d.ef", false},     {L"a@bc", false},                  {L"", false}};
  for (const auto& c : addresses) EXPECT_EQ(CTools::IsValidEmail(c.address), c.valid) << c.address;

  const struct {
    const wchar_t* name;
    int type;
  } images[] = {{L"photo.JPG", CTools::kImageJpg}, {L"a.b/icon.png", CTools::kImagePng},
                {L"bmp", CTools::kImageBmp},       {L"face.jpeg", 0},
                {L"notes.txt", 0},                 {L"archive.png.zip", 0}};
  for (const auto& c : images) EXPECT_EQ(CTools::IsImageFile(c.name), c.type) << c.name;
}

TEST(FrameworkToolsChecks, PresenceIconsRectanglesAndWaveFormats) {
  const struct {
    bool online;
    int status, device, index;
  } icons[] = {{false, 1, 2, 3}, {true, 0, 0, 0},  {true, 3, 1, 3},  {true, 0, 2, 18},
               {true, 3, 2, 21}, {true, 4, 0, 0},  {true, -1, 2, 0}};
  for (const auto& c : icons)
    EXPECT_EQ(CTools::GetStatusIconIndex(c.online, c.status, c.device), c.index) << c.status << "/" << c.device;

  const RECT aligned = CTools::AlignRect32(RECT{10, 20, 10 + 100, 20 + 64});
  EXPECT_EQ(aligned.left, 10);
  EXPECT_EQ(aligned.top, 20);
  EXPECT_EQ(aligned.right - aligned.left, 128);
  EXPECT_EQ(aligned.bottom - aligned.top, 96);

  const struct {
    DWORD flag, rate;
    WORD bits, channels;
  } formats[] = {{1, 11025, 8, 1}, {8, 11025, 16, 2}, {64, 22050, 16, 1}, {512, 44100, 8, 2}, {2048, 44100, 16, 2}};
  for (const auto& c : formats) {
    WAVEFORMATEX f{};
    ASSERT_TRUE(CTools::GetWaveFormat(c.flag, f)) << c.flag;
    EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f.nSamplesPerSec, c.rate);
    EXPECT_EQ(f.wBitsPerSample, c.bits);
    EXPECT_EQ(f.nChannels, c.channels);
    EXPECT_EQ(f.nBlockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(f.nAvgBytesPerSec, c.rate * f.nBlockAlign);
    EXPECT_EQ(f.cbSize, 0);
  }
  WAVEFORMATEX unknown{};
  EXPECT_FALSE(CTools::GetWaveFormat(3, unknown));
  EXPECT_EQ(unknown.nSamplesPerSec, 0u);
}

}  // namespace
