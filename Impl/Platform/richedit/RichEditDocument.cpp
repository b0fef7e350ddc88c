#include "Platform/richedit/RichEditDocument.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace Platform {
namespace richedit {

Embedded::Embedded(const REOBJECT& record)
    : object_(record.poleobj),
      storage_(record.pstg),
      site_(record.polesite),
      clsid_(record.clsid),
      aspect_(record.dvaspect),
      flags_(record.dwFlags),
      user_(record.dwUser) {
  if (object_) object_->AddRef();
  if (storage_) storage_->AddRef();
  if (site_) site_->AddRef();
  picture_ = ObjectPicture(object_);
  BITMAP shape{};
  if (picture_ && GetObjectW(reinterpret_cast<HGDIOBJ>(picture_), sizeof(shape), &shape) == sizeof(shape)) {
    size_ = SIZE{shape.bmWidth, shape.bmHeight};
  } else if (record.sizel.cx > 0 && record.sizel.cy > 0) {
    size_ = SIZE{record.sizel.cx, record.sizel.cy};
  } else {
    size_ = SIZE{16, 16};
  }
}

Embedded::~Embedded() {
  if (object_) object_->Release();
  if (storage_) storage_->Release();
  if (site_) site_->Release();
  if (picture_) DeleteObject(reinterpret_cast<HGDIOBJ>(picture_));
}

void Embedded::Fill(REOBJECT& out, LONG cp, DWORD flags) const {
  out.cp = cp;
  out.clsid = clsid_;
  out.poleobj = (flags & REO_GETOBJ_POLEOBJ) ? object_ : nullptr;
  out.pstg = (flags & REO_GETOBJ_PSTG) ? storage_ : nullptr;
  out.polesite = (flags & REO_GETOBJ_POLESITE) ? site_ : nullptr;
  if (out.poleobj) out.poleobj->AddRef();
  if (out.pstg) out.pstg->AddRef();
  if (out.polesite) out.polesite->AddRef();
  out.sizel = SIZEL{size_.cx, size_.cy};
  out.dvaspect = aspect_;
  out.dwFlags = flags_;
  out.dwUser = user_;
}

CHARFORMAT2W StartFormat() {
  CHARFORMAT2W format{};
  format.cbSize = sizeof(CHARFORMAT2W);
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_LINK | CFM_CHARSET | CFM_OFFSET |
                  CFM_FACE | CFM_COLOR | CFM_SIZE;
  format.dwEffects = CFE_AUTOCOLOR;
  format.yHeight = 200;
  format.bCharSet = 1;
  std::wcscpy(format.szFaceName, L"Noto Sans");
  return format;
}

void MergeFormat(CHARFORMAT2W& target, const CHARFORMATW& format) {
  const DWORD mask = format.dwMask;
  const DWORD effects = mask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK);
  target.dwEffects = (target.dwEffects & ~effects) | (format.dwEffects & effects);
  if (mask & CFM_COLOR) {
    target.crTextColor = format.crTextColor;
    target.dwEffects = (target.dwEffects & ~CFE_AUTOCOLOR) | (format.dwEffects & CFE_AUTOCOLOR);
  }
  if (mask & CFM_SIZE) target.yHeight = format.yHeight;
  if (mask & CFM_OFFSET) target.yOffset = format.yOffset;
  if (mask & CFM_CHARSET) target.bCharSet = format.bCharSet;
  if (mask & CFM_FACE) {
    // A face name of more than 31 characters is cut to the record's room.
    std::wcsncpy(target.szFaceName, format.szFaceName, 31);
    target.szFaceName[31] = L'\0';
    target.bPitchAndFamily = format.bPitchAndFamily;
  }
}

namespace {

// The mask of the members two formats share.
DWORD SharedMask(const CHARFORMAT2W& a, const CHARFORMAT2W& b) {
  DWORD mask = a.dwMask;
  const DWORD differing = a.dwEffects ^ b.dwEffects;
  mask &= ~(differing & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK));
  if (a.crTextColor != b.crTextColor || (differing & CFE_AUTOCOLOR)) mask &= ~CFM_COLOR;
  if (a.yHeight != b.yHeight) mask &= ~CFM_SIZE;
  if (a.yOffset != b.yOffset) mask &= ~CFM_OFFSET;
  if (a.bCharSet != b.bCharSet) mask &= ~CFM_CHARSET;
  if (std::wcscmp(a.szFaceName, b.szFaceName) != 0) mask &= ~CFM_FACE;
  return mask;
}

bool IsWordChar(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; }

bool EndsAddress(wchar_t c) {
  return c <= L' ' || c == L'"' || c == L'<' || c == L'>' || c == WCH_EMBEDDING || c == 0x3000;
}

bool StartsWith(const std::wstring& text, size_t at, const wchar_t* prefix) {
  const size_t n = std::wcslen(prefix);
  if (at + n > text.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::towlower(static_cast<wint_t>(text[at + i])) != static_cast<wint_t>(prefix[i])) return false;
  return true;
}

}  // namespace

Document::Document() : default_(StartFormat()), insertion_(StartFormat()) {}

std::wstring Document::Text(LONG from, LONG to, bool crlf) const {
  from = std::max<LONG>(0, std::min(from, Length()));
  to = std::max(from, std::min(to, Length()));
  std::wstring text;
  text.reserve(static_cast<size_t>(to - from));
  for (LONG i = from; i < to; ++i) {
    text += cells_[static_cast<size_t>(i)].ch;
    if (crlf && cells_[static_cast<size_t>(i)].ch == L'\r') text += L'\n';
  }
  return text;
}

CHARRANGE Document::Selection() const { return CHARRANGE{std::min(anchor_, caret_), std::max(anchor_, caret_)}; }

void Document::Select(LONG from, LONG to) {
  const LONG end = Length();
  if (from < 0) {
    anchor_ = caret_ = end;
  } else {
    if (to < 0 || to > end) to = end;
    anchor_ = std::min(from, end);
    caret_ = to;
  }
  typing_ = false;
  const CHARRANGE selection = Selection();
  if (selection.cpMin == selection.cpMax) insertion_ = FormatOf(caret_, caret_);
}

void Document::MoveCaret(LONG to, bool extend) {
  to = std::max<LONG>(0, std::min(to, Length()));
  caret_ = to;
  if (!extend) anchor_ = to;
  typing_ = false;
  if (anchor_ == caret_) insertion_ = FormatOf(caret_, caret_);
}

int Document::SelectionType() const {
  const CHARRANGE selection = Selection();
  if (selection.cpMin == selection.cpMax) return SEL_EMPTY;
  int objects = 0;
  int text = 0;
  for (LONG i = selection.cpMin; i < selection.cpMax; ++i) {
    if (cells_[static_cast<size_t>(i)].object) ++objects;
    else ++text;
  }
  int type = 0;
  if (text > 0) type |= SEL_TEXT | (text > 1 ? SEL_MULTICHAR : 0);
  if (objects > 0) type |= SEL_OBJECT | (objects > 1 ? SEL_MULTIOBJECT : 0);
  return type;
}

void Document::Remember(bool undoable, bool typing) {
  if (!undoable) {
    ForgetUndo();
    return;
  }
  // A run of typed characters is undone as one.
  if (!(typing && typing_)) undo_.push_back(State{cells_, anchor_, caret_});
  typing_ = typing;
}

void Document::Changed() { modified_ = true; }

Cell Document::Plain(wchar_t ch) const { return Cell{ch, insertion_, nullptr}; }

void Document::ReplaceSelection(const std::wstring& text, bool undoable, bool typing) {
  Cells cells;
  cells.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    if (c == L'\n') c = L'\r';
    if (c == 0) break;
    cells.push_back(Plain(c));
  }
  const CHARFORMAT2W kept = insertion_;
  Replace(cells, undoable, typing);
  insertion_ = kept;
}

void Document::ReplaceSelection(const Cells& cells, bool undoable) { Replace(cells, undoable, false); }

void Document::Replace(const Cells& cells, bool undoable, bool typing) {
  const CHARRANGE selection = Selection();
  Remember(undoable, typing);
  cells_.erase(cells_.begin() + selection.cpMin, cells_.begin() + selection.cpMax);
  cells_.insert(cells_.begin() + selection.cpMin, cells.begin(), cells.end());
  anchor_ = caret_ = selection.cpMin + static_cast<LONG>(cells.size());
  Changed();
}

void Document::ReplaceAll(const std::wstring& text) {
  cells_.clear();
  anchor_ = caret_ = 0;
  insertion_ = default_;
  ReplaceSelection(text, false);
  ForgetUndo();
}

void Document::SetDefaultFormat(const CHARFORMATW& format) {
  MergeFormat(default_, format);
  if (cells_.empty()) insertion_ = default_;
}

void Document::ApplyFormat(LONG from, LONG to, const CHARFORMATW& format) {
  from = std::max<LONG>(0, std::min(from, Length()));
  to = std::max(from, std::min(to, Length()));
  for (LONG i = from; i < to; ++i) MergeFormat(cells_[static_cast<size_t>(i)].format, format);
  if (from == to) MergeFormat(insertion_, format);
  Changed();
}

void Document::SetInsertionFormat(const CHARFORMATW& format) { MergeFormat(insertion_, format); }

CHARFORMAT2W Document::FormatOf(LONG from, LONG to) const {
  if (cells_.empty()) return default_;
  if (from >= to) {
    // What typing here would get: the format of the character before, else of the one after.
    const LONG at = from > 0 ? from - 1 : 0;
    return cells_[static_cast<size_t>(std::min(at, Length() - 1))].format;
  }
  CHARFORMAT2W result = cells_[static_cast<size_t>(from)].format;
  for (LONG i = from + 1; i < to; ++i) result.dwMask = SharedMask(result, cells_[static_cast<size_t>(i)].format);
  return result;
}

CHARRANGE Document::WordAt(LONG cp) const {
  if (cells_.empty()) return CHARRANGE{0, 0};
  cp = std::max<LONG>(0, std::min(cp, Length() - 1));
  const wchar_t at = cells_[static_cast<size_t>(cp)].ch;
  if (!IsWordChar(at)) return CHARRANGE{cp, cp + 1};
  LONG from = cp;
  LONG to = cp + 1;
  while (from > 0 && IsWordChar(cells_[static_cast<size_t>(from - 1)].ch)) --from;
  while (to < Length() && IsWordChar(cells_[static_cast<size_t>(to)].ch)) ++to;
  return CHARRANGE{from, to};
}

bool Document::Undo() {
  if (undo_.empty()) return false;
  State state = std::move(undo_.back());
  undo_.pop_back();
  cells_ = std::move(state.cells);
  anchor_ = state.anchor;
  caret_ = state.caret;
  typing_ = false;
  insertion_ = FormatOf(caret_, caret_);
  Changed();
  return true;
}

std::vector<LONG> Document::ObjectPositions() const {
  std::vector<LONG> positions;
  for (LONG i = 0; i < Length(); ++i)
    if (cells_[static_cast<size_t>(i)].object) positions.push_back(i);
  return positions;
}

std::vector<CHARRANGE> Document::Links() const {
  static const wchar_t* const kStarts[] = {L"http://", L"https://", L"ftp://", L"file:", L"mailto:", L"www."};
  const std::wstring text = Text(0, Length(), false);
  std::vector<CHARRANGE> links;
  size_t i = 0;
  while (i < text.size()) {
    const bool boundary = i == 0 || !IsWordChar(text[i - 1]);
    const wchar_t* const* start = std::find_if(std::begin(kStarts), std::end(kStarts),
                                               [&](const wchar_t* s) { return StartsWith(text, i, s); });
    if (!boundary || start == std::end(kStarts)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !EndsAddress(text[end])) ++end;
    while (end > i && std::wcschr(L".,;:!?)]}'", text[end - 1])) --end;
    if (end > i + std::wcslen(*start)) links.push_back(CHARRANGE{static_cast<LONG>(i), static_cast<LONG>(end)});
    i = std::max(end, i + 1);
  }
  return links;
}

}  // namespace richedit
}  // namespace Platform
