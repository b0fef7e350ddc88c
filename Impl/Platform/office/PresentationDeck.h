// A deck a presentation has open, shared by the presentation's automation objects and the host
// that embeds it: the copy the office reads (in its application's folder, removed at Close), its
// slides as pictures once made (in a private folder of the deck's own), and its slide show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/office/PowerPointSession.h"
#include "Platform/office/SlideWindows.h"

namespace Platform {
namespace office {

// A running show: its window, on the screen or taken into a window of a caller's, and the slide it
// shows. Its window is ended on its own thread (DestroyWindow), from another by WM_CLOSE.
class SlideShow {
 public:
  SlideShow() = default;
  ~SlideShow() { End(); }
  SlideShow(const SlideShow&) = delete;
  SlideShow& operator=(const SlideShow&) = delete;

  // Starts on the first slide in a new window, ending the show that runs; false without a window.
  bool Start(std::shared_ptr<ShownSlides> slides, const std::wstring& title);
  // While its window exists.
  bool Running() const;
  HWND Window() const { return Running() ? window_ : nullptr; }
  LONG Position() const { return slides_ ? slides_->current.load() : 0; }
  LONG Count() const { return slides_ ? static_cast<LONG>(slides_->pictures.size()) : 0; }
  // Shows that slide (1 for the first); false for none of the deck or while no show runs.
  bool Go(LONG slide);
  void End();

 private:
  std::shared_ptr<ShownSlides> slides_;
  HWND window_ = nullptr;
};

class OpenDeck {
 public:
  // `copy` is the session's copy of the deck, `name` the file name the deck came under.
  OpenDeck(std::shared_ptr<PowerPointSession> session, std::wstring copy, std::wstring name);
  ~OpenDeck() { Close(); }
  OpenDeck(const OpenDeck&) = delete;
  OpenDeck& operator=(const OpenDeck&) = delete;

  // Whether its application quit: every member then fails with RPC_E_DISCONNECTED.
  bool Disconnected() const { return session_->quit; }
  bool IsOpen() const { return !copy_.empty(); }
  const std::wstring& Copy() const { return copy_; }
  const PowerPointSession& Session() const { return *session_; }

  // The slides, made at the first call (the office runs on the calling thread); null once the
  // deck is closed or when they cannot be made.
  std::shared_ptr<ShownSlides> Slides();
  // Starts the show; false when there are no slides or no window.
  bool Run();
  SlideShow& Show() { return show_; }

  // The settings of the show, kept as given.
  LONG showType = kShowTypeSpeaker;
  LONG showScrollbar = -1;

  // Ends the show and removes the copy and the pictures.
  void Close();

 private:
  std::shared_ptr<PowerPointSession> session_;
  std::wstring copy_;
  std::wstring name_;
  std::unique_ptr<PrivateFolder> pictures_;
  std::shared_ptr<ShownSlides> slides_;
  bool unrenderable_ = false;
  SlideShow show_;
};

// The automation objects of an open deck, each with one reference (PowerPoint.h).
DispatchObject* CreatePresentation(std::shared_ptr<OpenDeck> deck);
DispatchObject* CreateSlides(std::shared_ptr<OpenDeck> deck);
DispatchObject* CreateSlideShowSettings(std::shared_ptr<OpenDeck> deck);
DispatchObject* CreateSlideShowWindow(std::shared_ptr<OpenDeck> deck);

// A copy of the deck at `path` (a zip package or a compound file, whatever its name) opened in the
// session; null with the reason in `why` when it is none or cannot be read.
std::shared_ptr<OpenDeck> OpenDeckFile(std::shared_ptr<PowerPointSession> session, const std::wstring& path,
                                       HRESULT* why);

// Ends the shows of the decks the session opened.
void EndShows(PowerPointSession& session);

// The members' common answers: E_POINTER, DISP_E_MEMBERNOTFOUND for the wrong kind of call,
// DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH.
// A property that answers a new object (its one reference goes to the caller); without `make`,
// DISP_E_EXCEPTION: there is no such object now.
HRESULT AnswerObject(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result,
                     const std::function<DispatchObject*()>& make);
// A property that answers a number.
HRESULT AnswerNumber(WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result, LONG value);
// A property put of a number.
HRESULT PutNumber(WORD flags, const std::vector<VARIANT>& arguments, LONG* value);
// Whether the call is a method call with no arguments, or a property get with none and a place
// for the answer: S_OK, else the error to answer.
HRESULT PlainMethod(WORD flags, const std::vector<VARIANT>& arguments);
HRESULT PlainGet(WORD flags, const std::vector<VARIANT>& arguments, const VARIANT* result);

}  // namespace office
}  // namespace Platform
