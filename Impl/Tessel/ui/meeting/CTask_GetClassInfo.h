// The class information of a meeting, fetched on an engine worker after the join: the lesson's
// description from the meeting web service ([url] meet_api), the teacher from the directory when
// the service names none, and the cover and teacher pictures copied into the meeting's cache (the
// window's engine shows no network pictures). The result goes to the owner window as UI 8716,
// its picture fields holding the local copies; an answer for another meeting, or none, posts
// nothing. Made as TaskImpl<CTask_GetClassInfo, NullOwner, NullOwnerCanceled<NullOwner>>.
#pragma once

#include <string>

#include "Platform/kernel/WinTypes.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/net/engine/SimpleTask.h"

class CTask_GetClassInfo : public Netlib::SimpleTask {
 public:
  typedef UI::ClassInfoT<UI::UiData> ClassInfo;

  CTask_GetClassInfo(HWND owner, int meetingId, std::wstring teacher)
      : owner_(owner), meetingId_(meetingId), teacher_(std::move(teacher)) {}
  void DoComplete() override;

  // Runs a task at once; nobody keeps it.
  static void Start(HWND owner, int meetingId, const std::wstring& teacher);
  // The class information of the service's XML for the meeting; false for a text that does not
  // parse, lacks "root", "row" or "meet_id", or names another meeting.
  static bool ParseClassInfo(const std::string& xml, int meetingId, ClassInfo& info);
  // The teacher's name, and picture address when [im] user_head is set, from the directory: a
  // text that reads as a number of 1 or more is a user id, any other an account.
  static void LookUpTeacher(const std::wstring& teacher, ClassInfo& info);
  // The picture at an http or https address copied as "<folder><name>.png" (".jpg", ".bmp" by
  // its content, at most kMaxDownloadBytes); the copy's path, empty when there is none.
  static std::wstring FetchPicture(const std::wstring& url, const std::wstring& folder, const wchar_t* name);

 private:
  HWND owner_;
  int meetingId_;
  std::wstring teacher_;
};
