// Loads the user's application list ("usersettings.xml" in the user's config folder, fetched from
// its address only when there is no copy) and hands every application section to a window as one
// UI::Apps event. Made as TaskImpl<CTask_LoadApps, NullOwner, NullOwnerCanceled<NullOwner>>; the
// work runs on an engine worker.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/net/engine/SimpleTask.h"

class TiXmlElement;

class CTask_LoadApps : public Netlib::SimpleTask {
 public:
  // An empty address takes [url] usersettings; the address is then expanded as a template.
  void Init(HWND target, const wchar_t* url);
  void DoComplete() override;

  // "<user data>/config/usersettings.xml" of the logged-in user.
  static std::wstring LocalCopyPath();

 private:
  bool FetchCopy(const std::wstring& path) const;
  void PostSections(const TiXmlElement* root) const;

  HWND target_ = nullptr;
  std::wstring url_;
};
