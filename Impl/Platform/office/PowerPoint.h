// The presentation application's automation server ("PowerPoint.Application"), on the office
// area: the members its callers drive, by the dispatch ids of the application's object model.
//   Application   2030 Visible (put), 2001 Presentations (get), 2029 DisplayAlerts (put), 2021 Quit
//   Presentations 2005 Open(path, read-only, untitled, with window): a presentation
//   Presentation  2036 SaveAs(path, format, embed fonts), 2039 Close
// Open takes a copy of the deck, once it is seen to be one; SaveAs with format 1 (the older
// presentation format) has the office write the copy as ".ppt" and puts the result in place of
// the path, whole. Visible, alerts and embedded fonts change nothing here: the office runs
// headless, asks nothing and embeds no fonts in that format. Quit ends the office runs this
// application started that still run; after it every member fails with RPC_E_DISCONNECTED.
#pragma once

#include "Platform/ole/Automation.h"

namespace Platform {
namespace office {

enum : DISPID {
  kAppVisible = 2030,
  kAppPresentations = 2001,
  kAppDisplayAlerts = 2029,
  kAppQuit = 2021,
  kPresentationsOpen = 2005,
  kPresentationSaveAs = 2036,
  kPresentationClose = 2039,
  kPresentationSlideShowSettings = 2015,
  kPresentationSlides = 2011,
  kPresentationSlideShowWindow = 2047,
  kSlidesCount = 11,
  kSettingsShowType = 2010,
  kSettingsShowScrollbar = 2015,
  kSettingsRun = 2008,
  kShowWindowView = 2003,
  kViewCurrentShowPosition = 2027,
  kViewFirst = 2017,
  kViewLast = 2018,
  kViewNext = 2019,
  kViewPrevious = 2020,
  kViewGotoSlide = 2021,
};

// The format codes SaveAs writes.
enum : LONG { kSaveAsPresentation = 1 };
// The kinds of slide show.
enum : LONG { kShowTypeSpeaker = 1, kShowTypeWindow = 2, kShowTypeKiosk = 3 };

// The executable name of the application's processes, and the classes of its windows: the slide
// show's and an embedded document's.
inline constexpr wchar_t kPowerPointProcess[] = L"POWERPNT.EXE";
inline constexpr wchar_t kSlideShowWindowClass[] = L"screenClass";
inline constexpr wchar_t kDocumentWindowClass[] = L"mdiClass";

// A new application with one reference.
IDispatch* CreatePowerPointApplication();

}  // namespace office
}  // namespace Platform

// The server's class factory, which CoCreateInstance asks for through the installed-server table.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                              void** object);
