// The host control of whiteboard pages (share type 1), documents (2), images (4) and every type
// without a control of its own: the whiteboard plug-in draws the page inside it, and its page
// ("page_wb.htm", "page_doc.htm", "page_doc_private.htm" in a private class) carries the tool
// bar: drawing tools, colours and widths, zoom, grid and axes, the page selector, clear, undo and
// delete.
//
// A tool, colour or width chosen in one control is chosen in every control of the share page: the
// choice goes as UI::ProfileChanged to the container, which hands it to each control in turn
// (SetProfile, OnProfileChanged). Only the page's host sends what the plug-in reports into the
// meeting. The chosen colour and width are kept in [config] color and weight.
#pragma once

#include <memory>
#include <string>

#include "Tessel/kivoshare_draw/KivoShare_Draw.h"
#include "Tessel/ui/meeting/MeetSharePluginCtrl.h"

struct HtmlCommandRecord;

class CMeetShareDocCtrl : public CMeetSharePluginCtrl, public KivoShare_Draw::Handler {
 public:
  // The plug-in's tools.
  enum Tool {
    kPen = 1,
    kSolidLine = 16,
    kDashLine = 17,
    kCircle = 18,
    kRect = 19,
    kEllipse = 20,
    kMask = 33,
    kPointer = 35,
    kCursor = 36,
    kMath = 37,
  };
  // The zoom a step or the slider may give.
  static constexpr float kLeastZoom = 0.25f;
  static constexpr float kMostZoom = 2.0f;
  static constexpr float kZoomStep = 0.25f;

  explicit CMeetShareDocCtrl(CMeetShareContainer* owner);
  ~CMeetShareDocCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override;
  int OnButtonStateChanged(HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;
  BOOL OnElementKeyDown(HELEMENT target, UINT keyCode) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDocumentComplete() override;

  HWND CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                  const std::wstring& fileUrl) override;
  void ClosePage() override;
  void SetPen(bool on) override;
  int GetPageCount() override;
  int GetCurrentPosition() override;

  // KivoShare_Draw::Handler.
  void OnPageAction(const char* text, int length) override;
  void OnPagesChanged(bool wholePage, int page, int objectId) override;
  void OnPageClosing() override {}
  void OnToolReset() override { SetCursorMode(); }

  // The tool bar's state, shared by the share page's controls.
  void SetProfile(const std::wstring& key, const std::wstring& value);
  void OnProfileChanged(const std::wstring& key, const std::wstring& value);
  void SelectLine(int tool);
  void SelectShape(int shape);
  void SelectColor(COLORREF colour, bool save);
  void SelectWeight(int weight, bool save);
  void SetPenStyle(bool pen, COLORREF colour, int weight, bool save);
  void SetMaskMode() { SetMode("mask", kMask); }
  void SetPointerMode() { SetMode("pointer", kPointer); }
  void SetCursorMode() { SetMode("cursor", kCursor); }
  void SetTextMode();
  void SetTipsMode();
  void SetZoom(float factor);
  void StepZoom(float step);
  void SyncZoomSlider(const htmlayout::dom::element& under);
  // A 1-based position within the pages; any other changes nothing.
  void GoToPosition(int position);
  // The name of a tool in the body attribute "line" and in profile keys; empty for others.
  static const wchar_t* ToolName(int tool);

  KivoShare_Draw* Plugin() const { return plugin_.get(); }
  COLORREF Colour() const { return colour_; }
  int Weight() const { return weight_; }
  int LineTool() const { return lineTool_; }
  bool Grid() const { return grid_; }

 private:
  struct Command;
  static const Command* FindCommand(int kind, const std::wstring& id);
  BOOL OnHtmlCommand(int kind, const HtmlCommandRecord& command);
  void OnColourOrWidth(const htmlayout::dom::element& clicked);
  void SetMode(const char* mode, int tool);
  // Sets the one mode of "line", "pointer", "cursor" and "mask" that `keep` names to `value`
  // and the other three to "false".
  void SetModes(const char* keep, const wchar_t* value);
  void Toggle(bool& flag, const char* attribute, void (KivoShare_Draw::*apply)(bool));
  void ShowLook(bool& flag, bool on, const char* attribute, void (KivoShare_Draw::*apply)(bool));
  void SaveStyle();
  void ClearAll();
  // The plug-in's fit: 1 to the width, 2 to the height.
  void FitTo(int mode);

  bool penOn_ = false;
  std::unique_ptr<KivoShare_Draw> plugin_;
  COLORREF colour_ = 0;
  int weight_ = 3;
  int lineTool_ = -1;
  int shape_ = 1;
  bool grid_ = false;
  bool xAxis_ = false;
  bool yAxis_ = false;
};
