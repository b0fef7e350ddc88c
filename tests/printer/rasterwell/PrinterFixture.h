// A printer of its own for each test: fresh Windows, system and image folders, an empty INI file,
// fresh user and machine registry hives, and receiver windows of the classroom client's classes
// that record what they are told. Programs the test starts inherit the folders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"
#include "printer/DumpGenerator.h"

class PrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test's own folder.
  const std::string& Folder() const { return folder_; }
  std::string WindowsFolder() const { return folder_ + "/windows"; }
  std::string SystemFolder() const { return folder_ + "/windows/system32"; }
  // Where the pages go when no folder is configured: the user's temporary folder's "vaneprint".
  std::string ImagesFolder() const { return folder_ + "/data/Temp/vaneprint/"; }
  std::string IniPath() const { return WindowsFolder() + "/vaneprint.ini"; }

  void SetIni(const std::wstring& key, const std::wstring& value, const std::wstring& section = L"Image_Output");
  void RemoveIni(const std::wstring& key, const std::wstring& section = L"Image_Output");
  std::wstring Ini(const std::wstring& key, const std::wstring& section = L"Image_Output");
  void SetRegistry(bool machine, const std::wstring& section, const std::wstring& name, const std::wstring& value);
  std::wstring UserRegistry(const std::wstring& section, const std::wstring& name);

  std::string SaveDump(const TestDump::Dump& dump, const std::string& name = "job.tmp");

  // A window of `className` titled `title` that records the paths it is sent.
  HWND Receiver(const wchar_t* className, const wchar_t* title = L"");
  // What reached each receiver: "<dwData>|<cbData>|<text>".
  std::vector<std::string> Received(HWND receiver) const;

 private:
  std::string folder_;
  std::vector<HWND> receivers_;
};

// A print job of `pages` A4 pages at 300, each with ink in a few rows of its own.
TestDump::Dump PagesDump(int pages);

// Runs a program while this thread serves its windows; the program's exit code.
unsigned RunServing(const std::wstring& program, const std::vector<std::wstring>& arguments);
