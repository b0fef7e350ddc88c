#include <gtest/gtest.h>

#include "Platform/kernel/OleAuto.h"

namespace {

TEST(KernelOleDates, DateTextsOfTheUserLocale) {
  const struct {
    const wchar_t* text;
    HRESULT result;
    DATE date;
  } cases[] = {
      {L"1899-12-30", S_OK, 0.0},
      {L"1900-01-01", S_OK, 2.0},
      {L"2000/01/01 12:00", S_OK, 36526.5},
      {L" 2000-01-01T06:00:00 ", S_OK, 36526.25},
      {L"2000-01/01", DISP_E_TYPEMISMATCH, 0},
      {L"2000-02-30", DISP_E_TYPEMISMATCH, 0},
      {L"2000-01-01 25:00", DISP_E_TYPEMISMATCH, 0},
      {L"2000-01-01 and more", DISP_E_TYPEMISMATCH, 0},
      {L"", DISP_E_TYPEMISMATCH, 0},
  };
  for (const auto& c : cases) {
    DATE date = -1;
    EXPECT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, 0, &date), c.result) << c.text;
    if (c.result == S_OK) {
      EXPECT_DOUBLE_EQ(date, c.date) << c.text;
    }
  }
  EXPECT_EQ(VarDateFromStr(nullptr, LOCALE_USER_DEFAULT, 0, nullptr), E_INVALIDARG);
}

}  // namespace
