// The engine's modal dialog kit: a page shown in a window of its own while the owner is disabled,
// its named form fields filled from a value map first and read back into it when a button that
// accepts ends the dialog. Buttons end it by their "name" (without regard to case): OK 1,
// CANCEL 2, ABORT 3, RETRY 4, IGNORE 5, YES 6, NO 7, CLOSE 8, HELP 9; OK, RETRY and YES collect
// the values. Enter clicks the page's [role='default-button'], Escape its [role='cancel-button'].
// Closed any other way the result stays 2. A hyperlink with an "href" is opened by open_link, which
// hands it to the shell.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/htmlayout/NotificationHandler.h"

namespace htmlayout {

struct dialog : event_handler, notification_handler<dialog> {
  explicit dialog(HWND owner, UINT style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                  UINT exStyle = 0x109 /* modal dialog frame, top-most, window edge */);
  ~dialog() override;

  // Shows the page and returns the end code. With `length` 0, `html` is the path of a file.
  unsigned show(const BYTE* html, size_t length, named_values* values = nullptr);
  // Takes the page's style sheets and pictures from the client's resource library and lays the
  // page out for the display's media type as it is now (see HTMLayoutCtrl.h).
  void use_page_library();
  // The page of that file name from the resource library ("dlgcata.htm"), shown as above; 0 when
  // the page is missing and nothing was shown.
  unsigned show_page(const std::wstring& file, named_values* values = nullptr);
  // Ends the dialog with `code`, collecting the values first when `collect`.
  void end(unsigned code, bool collect);

  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;
  BOOL handle_key(HELEMENT he, KEY_PARAMS& params) override;

  // Page resources: from `resources` by file name (the type is the extension; "html" is RT_HTML);
  // derived kits may look elsewhere.
  virtual LRESULT on_load_data(LPNMHL_LOAD_DATA request);
  // A clicked hyperlink's non-empty "href"; derived kits may open fewer.
  virtual void open_link(const std::wstring& address);
  // Child controls of the page's widgets: none by default; derived kits make and end theirs.
  virtual LRESULT on_create_control(LPNMHL_CREATE_CONTROL) { return 0; }
  virtual LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL) { return 0; }

  HWND owner;
  UINT style;
  UINT exStyle;
  POINT position{0, 0};
  // 1 centred on the screen's work area, 2 centred on the owner, anything else at `position`.
  int alignment = 1;
  std::wstring base_url;
  // The module whose resources the page's style sheets and pictures are; null: the program.
  HMODULE resources = nullptr;
  // The media type the page is laid out for ("screen", "contrast-screen"); empty: the engine's.
  std::wstring media;
  HWND hwnd = nullptr;
  unsigned result = 2;

 private:
  friend struct DialogWindow;
  void OnCreate();
  void Place();
  BOOL OpenLink(const dom::element& link);

  const BYTE* html_ = nullptr;
  size_t length_ = 0;
  named_values* values_ = nullptr;
};

}  // namespace htmlayout
