// The content of a rich-edit control: characters, each with its character format, embedded
// objects standing in the text as one character each, the selection, the undo history and the
// web addresses found in the text. No window here: the control (RichEditWindow) drives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ole/OleEmbedding.h"

namespace Platform {
namespace richedit {

// An object embedded in the text, with the references the control holds on it.
class Embedded {
 public:
  explicit Embedded(const REOBJECT& record);
  ~Embedded();
  Embedded(const Embedded&) = delete;
  Embedded& operator=(const Embedded&) = delete;

  // The record at `cp`, with a reference on each interface `flags` asks for.
  void Fill(REOBJECT& out, LONG cp, DWORD flags) const;
  DWORD User() const { return user_; }
  const CLSID& Class() const { return clsid_; }
  // What it shows (the control's own copy), and its size in pixels.
  HBITMAP Picture() const { return picture_; }
  SIZE Size() const { return size_; }

 private:
  IOleObject* object_;
  IStorage* storage_;
  IOleClientSite* site_;
  CLSID clsid_;
  DWORD aspect_;
  DWORD flags_;
  DWORD user_;
  HBITMAP picture_ = nullptr;
  SIZE size_{0, 0};
};

struct Cell {
  wchar_t ch;  // '\r' ends a paragraph; WCH_EMBEDDING stands for `object`
  CHARFORMAT2W format;
  std::shared_ptr<Embedded> object;
};

using Cells = std::vector<Cell>;

class Document {
 public:
  Document();

  LONG Length() const { return static_cast<LONG>(cells_.size()); }
  const Cells& Content() const { return cells_; }
  // The text of [from, to): paragraph ends as "\r\n" when `crlf`, else "\r"; objects as
  // WCH_EMBEDDING.
  std::wstring Text(LONG from, LONG to, bool crlf) const;
  std::wstring Text() const { return Text(0, Length(), true); }

  // The selection; its anchor stays where it began, the caret moves.
  CHARRANGE Selection() const;
  LONG Caret() const { return caret_; }
  // Clamps to the text; a negative start collapses to the end, an end of -1 means the end.
  void Select(LONG from, LONG to);
  void MoveCaret(LONG to, bool extend);
  int SelectionType() const;

  // Replaces the selection with text in the insertion format ("\r\n" and "\n" become one
  // paragraph end); the caret ends behind it. Not undoable empties the undo history.
  void ReplaceSelection(const std::wstring& text, bool undoable, bool typing = false);
  // Replaces the selection with cells as they are (pasting what a control copied).
  void ReplaceSelection(const Cells& cells, bool undoable);
  void ReplaceAll(const std::wstring& text);

  // Formats. The default is what new text of an empty box gets; the insertion format what
  // typing at a collapsed selection gets.
  const CHARFORMAT2W& DefaultFormat() const { return default_; }
  void SetDefaultFormat(const CHARFORMATW& format);
  void ApplyFormat(LONG from, LONG to, const CHARFORMATW& format);
  // The format of [from, to) (of the insertion point when empty); the mask names the members
  // the whole range shares.
  CHARFORMAT2W FormatOf(LONG from, LONG to) const;
  void SetInsertionFormat(const CHARFORMATW& format);
  // The word around `cp`: letters and digits, or a run of one other character.
  CHARRANGE WordAt(LONG cp) const;

  bool CanUndo() const { return !undo_.empty(); }
  bool Undo();
  void ForgetUndo() { undo_.clear(); typing_ = false; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Embedded objects in text order.
  std::vector<LONG> ObjectPositions() const;

  // Web addresses in the text: http, https, ftp, file and mailto addresses and "www." names,
  // each to the first space, control character or quote, without a trailing punctuation mark.
  std::vector<CHARRANGE> Links() const;

 private:
  struct State {
    Cells cells;
    LONG anchor;
    LONG caret;
  };
  void Replace(const Cells& cells, bool undoable, bool typing);
  void Remember(bool undoable, bool typing);
  void Changed();
  Cell Plain(wchar_t ch) const;

  Cells cells_;
  LONG anchor_ = 0;
  LONG caret_ = 0;
  CHARFORMAT2W default_{};
  CHARFORMAT2W insertion_{};
  std::vector<State> undo_;
  bool typing_ = false;
  bool modified_ = false;
};

// Merges the members `format` names into `target`.
void MergeFormat(CHARFORMAT2W& target, const CHARFORMATW& format);
// A format with every member valid: the control's own starting format.
CHARFORMAT2W StartFormat();

}  // namespace richedit
}  // namespace Platform
