// The meeting's start page (page type 11, "page_start.htm"): the lesson before and around the
// start of the class — title, description, time and duration, course, cover picture, the
// teacher's name and picture — and, when the window asks for it, the start button with which a
// teacher takes the chair. It fills itself from the class information (UI 8716), which it leaves
// to the pages after it (the document page's home tab holds another start page); the pictures
// are the local copies the class-information task fetched, else the page's own.
#pragma once

#include <string>

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_StartPage : public CMeetPage {
 public:
  static constexpr int kPageType = 11;
  // A description longer than this is cut to its first kShownDescription characters and "...".
  static constexpr size_t kLongestDescription = 100;
  static constexpr size_t kShownDescription = 96;

  CMeetPage_StartPage(MEET::CMeetClient& client, int startButton);
  ~CMeetPage_StartPage() override;

  std::wstring GetHtmlFile() const override { return L"page_start.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  void ShowClassInfo(const UI::ClassInfoT<UI::UiData>& info);

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  void SetText(const char* id, const std::wstring& text, const std::wstring* title = nullptr);
  void SetPicture(const char* id, const std::wstring& path, const wchar_t* fallback);
  void ShowStartButton();

  const int startButton_;
};
