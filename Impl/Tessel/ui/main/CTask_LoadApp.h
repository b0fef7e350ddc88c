// Starts one of the user's companion programs with a "kivo:" launch command, or opens the
// program's download page when it is not installed. Made as
// TaskImpl<CTask_LoadApp, NullOwner, NullOwnerCanceled<NullOwner>>; the work runs on an engine
// worker.
//
// The program is a bare file name found in the program folder, else the existing file named by
// the value "path" of HKEY_CURRENT_USER\Software\Quarne\<name>. It gets the launch text as its one
// argument without any "password" parameter (a command line is visible to every local process),
// and the whole text, password included, once on its standard input.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/core/events/UiEvents.h"

class CTask_LoadApp : public Netlib::SimpleTask {
 public:
  typedef UI::UrlCommandT<UI::UiData> Command;

  // An empty download address takes [im] download.
  void Init(const wchar_t* program, const wchar_t* download, const boost::shared_ptr<Command>& command);
  void DoComplete() override;

  // "kivo:<command>?<name>=<value>&..." with names and values percent-encoded; `withSecrets`
  // false leaves out the parameters named "password".
  static std::wstring LaunchText(const Command& command, bool withSecrets);
  // The program's path: empty when the name is no listed companion program (CompanionPrograms.h)
  // or the program is neither in the program folder nor at the registry path.
  static std::wstring ProgramPath(const std::wstring& name);

 private:
  std::wstring program_;
  std::wstring download_;
  boost::shared_ptr<Command> command_;
};
